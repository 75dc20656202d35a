// SPDX-License-Identifier: GPL-3.0-or-later
// MD2 loading against Assimp's MD2 importer on the same generated files, and pose
// interpolation per vertex against a copy.
//
//   cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release && cmake --build build-bench --target bench_md2
//   build-bench/bench/bench_md2            (pairs BM_Md2Load/<file>, BM_AssimpMd2Load/<file>)
//
// A load with the log off (BM_Md2LoadNoLog) is the file read (BM_Md2FileRead, the kernel's
// part) plus the decoding and mesh build (BM_Md2Decode).
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "assets/MD2Loader.h"
#include "md2writer/MD2Writer.h"

namespace {
struct BenchFile {
    std::string name;
    int triangles;  // approximate: a grid with two triangles per cell
    int frames;
    std::string path;
    bool seamEverywhere = false;
    // Triangles in a fixed random order: a model's corners then reach its vertices without the
    // grid's locality and regular pattern.
    bool shuffled = false;
};

// A wavy grid of (columns + 1) × (rows + 1) vertices, one texture coordinate per vertex and a
// seam column with a second coordinate, animated over `frames` key frames in sets of 20. With
// `seamEverywhere` the second triangle of each cell takes its coordinates from a shifted copy,
// so that nearly every vertex becomes two mesh vertices (more mesh vertices than an MD2 file
// can number).
MD2Description GridModel(int triangles, int frames, bool seamEverywhere = false) {
    const int columns = static_cast<int>(std::sqrt(triangles / 2.0)) + 1;
    const int rows = std::max(1, triangles / (2 * columns));
    MD2Description model;
    model.skinWidth = 256;
    model.skinHeight = 256;
    const int vertexColumns = columns + 1;
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= columns; ++i)
            model.texCoords.push_back({static_cast<std::int16_t>(i * 256 / columns),
                                       static_cast<std::int16_t>(j * 256 / rows)});
    const int gridCoordinates = static_cast<int>(model.texCoords.size());
    for (int k = 0; seamEverywhere && k < gridCoordinates; ++k)
        model.texCoords.push_back({static_cast<std::int16_t>(model.texCoords[k].s + 1),
                                   model.texCoords[k].t});
    const int shift = seamEverywhere ? gridCoordinates : 0;
    const int seamBase = static_cast<int>(model.texCoords.size());
    for (int j = 0; j <= rows; ++j)
        model.texCoords.push_back({static_cast<std::int16_t>(300), static_cast<std::int16_t>(j)});
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < columns; ++i) {
            const int a = j * vertexColumns + i;
            const int b = a + 1;
            const int c = a + vertexColumns;
            const int d = c + 1;
            // The first column uses the seam coordinates: its vertices get two mesh vertices.
            const int sa = i == 0 ? seamBase + j : a;
            const int sc = i == 0 ? seamBase + j + 1 : c;
            MD2Triangle first;
            const int firstV[3] = {a, c, b}, firstS[3] = {sa, sc, b};
            MD2Triangle second;
            const int secondV[3] = {b, c, d},
                      secondS[3] = {b + shift, i == 0 ? sc : c + shift, d + shift};
            for (int k = 0; k < 3; ++k) {
                first.vertex[k] = static_cast<std::uint16_t>(firstV[k]);
                first.st[k] = static_cast<std::uint16_t>(firstS[k]);
                second.vertex[k] = static_cast<std::uint16_t>(secondV[k]);
                second.st[k] = static_cast<std::uint16_t>(secondS[k]);
            }
            model.triangles.push_back(first);
            model.triangles.push_back(second);
        }
    }
    const int vertexCount = vertexColumns * (rows + 1);
    for (int f = 0; f < frames; ++f) {
        MD2Description::Frame frame;
        char name[16];
        std::snprintf(name, sizeof name, "set%d%03d", f / 20, f % 20 + 1);
        frame.name = name;
        frame.scale[0] = frame.scale[1] = frame.scale[2] = 0.1f;
        frame.translate[2] = -12.0f;
        for (int v = 0; v < vertexCount; ++v) {
            const int i = v % vertexColumns;
            const int j = v / vertexColumns;
            const double wave = std::sin(0.3 * i + 0.2 * j + 0.1 * f);
            frame.vertices.push_back({static_cast<std::uint8_t>(i * 255 / columns),
                                      static_cast<std::uint8_t>(j * 255 / rows),
                                      static_cast<std::uint8_t>(128 + 100 * wave),
                                      static_cast<std::uint8_t>((i + j + f) % 162)});
        }
        model.frames.push_back(frame);
    }
    model.glCommands = {0};  // Assimp refuses files whose frames end at the end of the file
    return model;
}

std::vector<BenchFile>& Files() {
    static std::vector<BenchFile> files = {{"anim2000x200", 2000, 200, ""},
                                           {"tris1000", 1000, 1, ""},
                                           {"tris10000", 10000, 1, ""},
                                           {"shuffled10000", 10000, 1, "", false, true},
                                           {"tris100000", 100000, 1, ""},
                                           {"verts100000", 100000, 5, "", true}};
    return files;
}

void WriteFiles(const std::filesystem::path& directory) {
    std::filesystem::create_directories(directory);
    for (BenchFile& file : Files()) {
        file.path = (directory / (file.name + ".md2")).string();
        MD2Description model = GridModel(file.triangles, file.frames, file.seamEverywhere);
        if (file.shuffled) {
            std::mt19937 random(7);
            std::shuffle(model.triangles.begin(), model.triangles.end(), random);
        }
        std::ofstream(file.path, std::ios::binary) << WriteMD2(model);
    }
}

void LoadOurs(const BenchFile& file, MD2Loader& model) {
    model.SetDrawMode(1);  // no GL context here: the buffer upload is not part of loading
    if (!model.Load(file.path, false)) std::abort();
}

void BM_Md2Load(benchmark::State& state, const BenchFile* file) {
    int meshVertices = 0;
    for (auto _ : state) {
        MD2Loader model;
        LoadOurs(*file, model);
        meshVertices = model.Mesh().VertexCount();
        benchmark::DoNotOptimize(model.Mesh().indices.data());
    }
    state.counters["triangles"] = static_cast<double>(file->triangles);
    state.counters["meshVertices"] = meshVertices;
    state.counters["ns_per_tri_frame"] = benchmark::Counter(
        static_cast<double>(file->triangles) * file->frames,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The same load with the model's log switched off.
void BM_Md2LoadNoLog(benchmark::State& state, const BenchFile* file) {
    for (auto _ : state) {
        MD2Loader model;
        model.writeLog = false;
        LoadOurs(*file, model);
        benchmark::DoNotOptimize(model.Mesh().indices.data());
    }
}

// What the kernel charges for the file alone: open, size, read into fresh memory, close, with
// the plain descriptors the loader uses.
void BM_Md2FileRead(benchmark::State& state, const BenchFile* file) {
    for (auto _ : state) {
        const int descriptor = ::open(file->path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        struct stat status {};
        if (descriptor < 0 || ::fstat(descriptor, &status) != 0) std::abort();
        const std::size_t size = static_cast<std::size_t>(status.st_size);
        std::unique_ptr<char[]> bytes(new char[size]);
        if (::read(descriptor, bytes.get(), size) != status.st_size) std::abort();
        ::close(descriptor);
        benchmark::DoNotOptimize(bytes.get());
    }
}

// Assimp reads one key frame per import: every key frame is a full import.
void BM_AssimpMd2Load(benchmark::State& state, const BenchFile* file) {
    int meshVertices = 0;
    for (auto _ : state) {
        for (int frame = 0; frame < file->frames; ++frame) {
            Assimp::Importer importer;
            importer.SetPropertyInteger(AI_CONFIG_IMPORT_MD2_KEYFRAME, frame);
            const aiScene* scene = importer.ReadFile(file->path, aiProcess_JoinIdenticalVertices);
            if (scene == nullptr || scene->mNumMeshes == 0) {
                state.SkipWithError(importer.GetErrorString());
                return;
            }
            meshVertices = static_cast<int>(scene->mMeshes[0]->mNumVertices);
            benchmark::DoNotOptimize(scene->mMeshes[0]->mVertices);
        }
    }
    state.counters["triangles"] = static_cast<double>(file->triangles);
    state.counters["meshVertices"] = meshVertices;
    state.counters["ns_per_tri_frame"] = benchmark::Counter(
        static_cast<double>(file->triangles) * file->frames,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Our load without the file and its log: decoding bytes already in memory.
void BM_Md2Decode(benchmark::State& state, const BenchFile* file) {
    std::ifstream in(file->path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (auto _ : state) {
        MD2Loader model;
        model.SetDrawMode(1);
        std::string error;
        if (!model.LoadFromMemory(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                                  error))
            std::abort();
        benchmark::DoNotOptimize(model.Mesh().indices.data());
    }
}

// Pose of every mesh vertex between two key frames, per vertex.
void BM_PoseInterpolation(benchmark::State& state, const BenchFile* file) {
    MD2Loader model;
    LoadOurs(*file, model);
    MD2Mesh& mesh = model.Mesh();
    double blend = 0.1;
    for (auto _ : state) {
        blend = blend > 0.9 ? 0.1 : blend + 0.01;  // a new pose every time
        mesh.SetPose(3, 4, blend, false);
        benchmark::DoNotOptimize(mesh.positions.data());
    }
    state.SetItemsProcessed(state.iterations() * mesh.VertexCount());
    state.counters["meshVertices"] = mesh.VertexCount();
}

// The same bytes (positions and normals) copied instead of computed.
void BM_PoseMemcpy(benchmark::State& state, const BenchFile* file) {
    MD2Loader model;
    LoadOurs(*file, model);
    MD2Mesh& mesh = model.Mesh();
    const std::vector<float> positions(mesh.positions.begin(), mesh.positions.end());
    const std::vector<float> normals(mesh.normals.begin(), mesh.normals.end());
    for (auto _ : state) {
        std::memcpy(mesh.positions.data(), positions.data(), positions.size() * sizeof(float));
        std::memcpy(mesh.normals.data(), normals.data(), normals.size() * sizeof(float));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * mesh.VertexCount());
    state.counters["meshVertices"] = mesh.VertexCount();
}

// What the mix must read: two key frames' positions and normals, copied (twice the pose bytes).
// At a thousand vertices these 50 KB with the 25 KB pose no longer fit the first-level cache
// that a copy of the pose alone stays in.
void BM_PoseKeyFramesMemcpy(benchmark::State& state, const BenchFile* file) {
    MD2Loader model;
    LoadOurs(*file, model);
    MD2Mesh& mesh = model.Mesh();
    const std::size_t bytes = 2 * (mesh.positions.size() + mesh.normals.size()) * sizeof(float);
    const std::vector<char> source(bytes, 1);
    std::vector<char> target(bytes);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), bytes);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * mesh.VertexCount());
}
void AddKeyFrames(const float* __restrict a, const float* __restrict b, float* __restrict out,
                  std::size_t count) {
    for (std::size_t k = 0; k < count; ++k) out[k] = a[k] + b[k];
}

// The traffic of the mix without its arithmetic: the two key frames' positions and normals,
// taken from arrays of every key frame laid out as the mesh keeps them, added into the pose.
// With the same bytes read and written as BM_PoseInterpolation, it is the floor the cache
// hierarchy sets for any pose computed from two key frames.
void BM_PoseKeyFramesAdd(benchmark::State& state, const BenchFile* file) {
    MD2Loader model;
    LoadOurs(*file, model);
    MD2Mesh& mesh = model.Mesh();
    const std::size_t floats = mesh.positions.size();
    const std::size_t frames = static_cast<std::size_t>(file->frames);
    const std::vector<float> keyPositions(frames * floats, 1.0f);
    const std::vector<float> keyNormals(frames * floats, 0.5f);
    const float* positionA = keyPositions.data() + 3 * floats;
    const float* positionB = keyPositions.data() + 4 * floats;
    const float* normalA = keyNormals.data() + 3 * floats;
    const float* normalB = keyNormals.data() + 4 * floats;
    float* position = mesh.positions.data();
    float* normal = mesh.normals.data();
    for (auto _ : state) {
        AddKeyFrames(positionA, positionB, position, floats);
        AddKeyFrames(normalA, normalB, normal, floats);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * mesh.VertexCount());
}
}  // namespace

int main(int argc, char** argv) {
    const auto directory = std::filesystem::temp_directory_path() / "zumbrel-bench-md2";
    WriteFiles(directory);
    for (const BenchFile& file : Files()) {
        if (file.seamEverywhere) continue;
        benchmark::RegisterBenchmark(("BM_Md2Load/" + file.name).c_str(), BM_Md2Load, &file)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_AssimpMd2Load/" + file.name).c_str(), BM_AssimpMd2Load,
                                     &file)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_Md2LoadNoLog/" + file.name).c_str(), BM_Md2LoadNoLog,
                                     &file)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_Md2FileRead/" + file.name).c_str(), BM_Md2FileRead,
                                     &file)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_Md2Decode/" + file.name).c_str(), BM_Md2Decode, &file)
            ->Unit(benchmark::kMicrosecond);
    }
    for (const BenchFile& file : Files()) {
        if (file.name != "anim2000x200" && file.name != "verts100000") continue;
        benchmark::RegisterBenchmark(("BM_PoseInterpolation/" + file.name).c_str(),
                                     BM_PoseInterpolation, &file);
        benchmark::RegisterBenchmark(("BM_PoseMemcpy/" + file.name).c_str(), BM_PoseMemcpy, &file);
        benchmark::RegisterBenchmark(("BM_PoseKeyFramesMemcpy/" + file.name).c_str(),
                                     BM_PoseKeyFramesMemcpy, &file);
        benchmark::RegisterBenchmark(("BM_PoseKeyFramesAdd/" + file.name).c_str(),
                                     BM_PoseKeyFramesAdd, &file);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(directory);
    return 0;
}
