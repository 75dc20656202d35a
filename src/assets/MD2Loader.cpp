// SPDX-License-Identifier: GPL-3.0-or-later
// Loading an MD2 model: file, log, animation sets, mesh and bounding boxes.
#include "assets/MD2Loader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <memory>
#include <vector>

MD2Loader::MD2Loader() = default;

namespace {
enum class FileRead { kRead, kNotOpened, kFailed };

// Reads the file as long as it was when opened (a file that shrinks meanwhile gives fewer
// bytes, which the parser refuses). Plain descriptors: a stream's locale set-up and seeks cost
// more than the read of a small model.
FileRead ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    // Not blocking, so that opening a FIFO returns at once; anything but a regular file (a
    // folder, a device, a FIFO) counts as missing.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) return FileRead::kNotOpened;
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return FileRead::kNotOpened;
    }
    if (status.st_size < 0) {
        ::close(descriptor);
        return FileRead::kFailed;
    }
    bytes.assign(static_cast<std::size_t>(status.st_size), 0);
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t part = ::read(descriptor, bytes.data() + got, bytes.size() - got);
        if (part == 0) break;
        if (part < 0 && errno == EINTR) continue;
        if (part < 0) {
            ::close(descriptor);
            return FileRead::kFailed;
        }
        got += static_cast<std::size_t>(part);
    }
    ::close(descriptor);
    bytes.resize(got);
    return FileRead::kRead;
}
}  // namespace

void MD2Loader::LogLine(const std::string& text) {
    if (!log) return;
    // Lines are collected and written with one file open per load.
    if (log->buffer.tellp() > 0) log->buffer << "\n";
    log->buffer << text;
}

void MD2Loader::FlushLog() {
    if (log) log->Flush(false);
}

bool MD2Loader::Load(const std::string& path, bool glCommands) {
    modelPath = path;
    useGlCommands = glCommands;
    log.reset();
    if (writeLog) {
        log = std::make_unique<ComponentLog>(kComponentName, 1.0f);
        log->Open(path + ".txt", kComponentName, 1.0f, true);
        LogLine("Model: " + path);
    }

    {
        std::vector<std::uint8_t> bytes;
        const FileRead read = ReadWholeFile(path, bytes);
        if (read != FileRead::kRead) {
            if (read == FileRead::kFailed) LogLine("Not loaded: the file could not be read");
            FlushLog();
            return false;
        }
        std::string error;
        if (!Decode(bytes.data(), bytes.size(), error)) {
            LogLine("Not loaded: " + error);
            FlushLog();
            return false;
        }
    }
    // The file's bytes are freed before the mesh is built, so that its arrays can reuse that
    // memory instead of touching fresh pages.
    BuildMesh();
    if (log) LogSummary();
    if (drawMode == 2) mesh.CreateBuffers();
    return true;
}

void MD2Loader::LogSummary() {
    const MD2Header& h = file.header;
    LogLine("Number texture coordinates: " + std::to_string(h.numST));
    LogLine("Number frames: " + std::to_string(h.numFrames));
    LogLine("Number triangles: " + std::to_string(h.numTris));
    LogLine("Number vertices: " + std::to_string(h.numVertices));
    LogLine("Number glCommands: " + std::to_string(h.numGlCommands));
    LogLine("Number skins: " + std::to_string(h.numSkins));
    LogLine("\nANIMATION SETS(name, firstframe, endframe):");
    for (const AnimationSet& set : animationSets)
        LogLine(set.name + ": " + std::to_string(set.start) + " - " + std::to_string(set.end));
    for (const std::string& note : file.notes) LogLine("Accepted: " + note);
    FlushLog();
}

bool MD2Loader::LoadFromMemory(const std::uint8_t* data, std::size_t size, std::string& error) {
    if (!Decode(data, size, error)) return false;
    BuildMesh();
    return true;
}

bool MD2Loader::Decode(const std::uint8_t* data, std::size_t size, std::string& error) {
    loaded = false;
    mesh.DeleteBuffers();
    boxes.clear();
    animationSets.clear();
    if (!ParseMD2(data, size, file, error)) return false;
    animationSets = GroupAnimationSets(file.frameNames, defaultSetSpeed);
    return true;
}

void MD2Loader::BuildMesh() {
    mesh.Build(file, isStatic);
    loaded = true;
}

void MD2Loader::SetStatic(bool staticModel) {
    isStatic = staticModel;
    mesh.SetStatic(staticModel);
}

const Vector3* MD2Loader::Frame(int frame) const {
    if (!loaded) return nullptr;
    return file.Frame(std::clamp(frame, 0, file.header.numFrames - 1));
}

namespace {
BoundingBox EmptyBox() {
    BoundingBox box;
    for (int k = 0; k < 3; ++k) {
        box.max[k] = std::numeric_limits<float>::lowest();
        box.min[k] = std::numeric_limits<float>::max();
    }
    return box;
}

void Widen(BoundingBox& box, const Vector3* vertices, int count) {
    for (int i = 0; i < count; ++i) {
        // The box lives in the y-up frame the draw turns the model into.
        const float values[3] = {vertices[i].y, vertices[i].z, vertices[i].x};
        for (int k = 0; k < 3; ++k) {
            box.max[k] = std::max(box.max[k], values[k]);
            box.min[k] = std::min(box.min[k], values[k]);
        }
    }
}
}  // namespace

void MD2Loader::ComputeBoundingBoxes(bool perFrame) {
    boxes.clear();
    if (!loaded) return;
    const int vertexCount = file.header.numVertices;
    if (perFrame) {
        for (int f = 0; f < file.header.numFrames; ++f) boxes.push_back(FrameBox(f));
        return;
    }
    BoundingBox box = EmptyBox();
    for (int f = 0; f < file.header.numFrames; ++f) Widen(box, file.Frame(f), vertexCount);
    boxes.push_back(box);
}

const BoundingBox& MD2Loader::Box(int index) const {
    static const BoundingBox kNoBox;
    if (index < 0 || index >= static_cast<int>(boxes.size())) return kNoBox;
    return boxes[static_cast<std::size_t>(index)];
}

BoundingBox MD2Loader::FrameBox(int frame) const {
    if (!loaded || frame < 0 || frame >= file.header.numFrames) return BoundingBox();
    BoundingBox box = EmptyBox();
    Widen(box, file.Frame(frame), file.header.numVertices);
    return box;
}
