// Loading an MD2 model: file, log, animation sets, mesh and bounding boxes.
#include "assets/MD2Loader.h"

#include <algorithm>
#include <fstream>
#include <limits>

#include "app/LogSwitches.h"

MD2Loader::MD2Loader() = default;

void MD2Loader::LogLine(const std::string& text) {
    if (!logOpen) return;
    // Lines are collected and written with one file open per load.
    if (log.buffer.tellp() > 0) log.buffer << "\n";
    log.buffer << text;
}

void MD2Loader::FlushLog() {
    if (logOpen) log.Flush(false);
}

bool MD2Loader::Load(const std::string& path, bool glCommands) {
    modelPath = path;
    useGlCommands = glCommands;
    if (logswitch::kMD2Loader) {
        log.Open(path + ".txt", kComponentName, 1.0f, true);
        logOpen = true;
    }
    LogLine("Model: " + path);

    std::ifstream in(path, std::ios::binary);
    if (!in) {
        FlushLog();
        return false;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    std::vector<std::uint8_t> bytes(size > 0 ? static_cast<std::size_t>(size) : 0);
    if (size < 0 || !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        LogLine("Not loaded: the file could not be read");
        FlushLog();
        return false;
    }
    in.close();

    std::string error;
    const bool ok = LoadFromMemory(bytes.data(), bytes.size(), error);
    if (!ok) {
        LogLine("Not loaded: " + error);
        FlushLog();
        return false;
    }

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
    FlushLog();

    if (drawMode == 2) mesh.CreateBuffers();
    return true;
}

bool MD2Loader::LoadFromMemory(const std::uint8_t* data, std::size_t size, std::string& error) {
    loaded = false;
    mesh.DeleteBuffers();
    boxes.clear();
    animationSets.clear();
    if (!ParseMD2(data, size, file, error)) return false;
    animationSets = GroupAnimationSets(file.frameNames, defaultSetSpeed);
    mesh.Build(file, isStatic);
    loaded = true;
    return true;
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
