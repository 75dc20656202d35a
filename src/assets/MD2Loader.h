// SPDX-License-Identifier: GPL-3.0-or-later
// One MD2 model file, shared by every object that shows it: triangles, texture coordinates,
// key frames decoded to floats, the animation sets found by frame name, the indexed mesh for
// the array drawing paths, bounding boxes, draw mode and material.
//
// Load writes the model's own log beside the file ("x.md2" logs to "x.md2.txt"). A damaged
// file makes Load return false with one line in that log saying why; nothing is read beyond
// the file and nothing is allocated beyond a small multiple of its size. Draw mode 2 (the
// default) keeps GL buffer objects: loading or switching into mode 2 needs a GL context, so
// code without one sets mode 0 or 1 before Load.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "assets/AnimationSet.h"
#include "assets/MD2File.h"
#include "assets/MD2Mesh.h"
#include "assets/Material.h"
#include "base/ComponentLog.h"
#include "base/LogSwitches.h"

// Axis-aligned box in the model's y-up frame (box x = MD2 y, box y = MD2 z, box z = MD2 x),
// not scaled.
struct BoundingBox {
    float max[3] = {0.0f, 0.0f, 0.0f};
    float min[3] = {0.0f, 0.0f, 0.0f};
};

class MD2Loader {
public:
    MD2Loader();
    ~MD2Loader();
    MD2Loader(const MD2Loader&) = delete;
    MD2Loader& operator=(const MD2Loader&) = delete;

    // Reads the file, groups the sets, builds the mesh and, in mode 2, the buffer objects.
    // False when the file cannot be opened or is not a sound MD2 file of version 8.
    // `useGlCommands` is only stored: the glCommands block is never read.
    bool Load(const std::string& path, bool useGlCommands);
    // The same from bytes already in memory; writes no log and creates no GL objects (the fuzz
    // target and the benchmark use it). On failure `error` says why.
    bool LoadFromMemory(const std::uint8_t* data, std::size_t size, std::string& error);
    bool IsLoaded() const { return loaded; }

    // 0 immediate mode, 1 vertex arrays, 2 buffer objects. Setting the mode the model has, or
    // any mode while the model is at 3 or more, does nothing; leaving 2 deletes the buffer
    // objects, entering 2 creates them from the current mesh.
    void SetDrawMode(int mode);
    int DrawMode() const { return drawMode; }

    // Compiles and/or applies the material (GL context needed). With `compileList` a new display
    // list is made (replacing the model's earlier one) that holds the material calls; with
    // `useList` the list is called instead of issuing the calls.
    void ApplyMaterial(bool useList, bool compileList);

    // Boxes over the key frames: with `perFrame` one box per frame, else one box over all.
    void ComputeBoundingBoxes(bool perFrame);
    // Box i of the last computation; box 0 is "the first box". A zero box when none exists.
    const BoundingBox& Box(int index) const;
    int BoxCount() const { return static_cast<int>(boxes.size()); }
    // The box of one key frame, computed now (a zero box for a frame the model lacks).
    BoundingBox FrameBox(int frame) const;

    // The model's sets, in file order; objects copy them. FPS= pairs change them here first.
    std::vector<AnimationSet>& AnimationSets() { return animationSets; }
    const std::vector<AnimationSet>& AnimationSets() const { return animationSets; }

    // World geometry: its pose buffers use static instead of stream usage.
    void SetStatic(bool staticModel);
    bool IsStatic() const { return isStatic; }

    const std::string& Path() const { return modelPath; }
    const MD2Header& Header() const { return file.header; }
    const MD2File& File() const { return file; }
    int FrameCount() const { return file.header.numFrames; }
    // Frame f's vertices (f clamped into the model's frames); null before a successful load.
    const Vector3* Frame(int frame) const;
    MD2Mesh& Mesh() { return mesh; }
    const MD2Mesh& Mesh() const { return mesh; }
    unsigned int MaterialList() const { return materialList; }

    // Whether Load writes the model's log file: the build-time switch, which a caller measuring
    // the load alone may turn off.
    bool writeLog = logswitch::kMD2Loader;
    int defaultSetSpeed = 6;
    bool modelRotation = false;
    float modelRotationAngle = -90.0f;
    bool useGlCommands = false;
    Material material;

    static constexpr const char* kComponentName = "MD2Loader";

private:
    // The two halves of a load: checking and decoding the bytes (false with `error` when they
    // are not a sound model), then building the mesh, which marks the model loaded.
    bool Decode(const std::uint8_t* data, std::size_t size, std::string& error);
    void BuildMesh();
    void LogLine(const std::string& text);
    // The counts, sets and notes of a loaded model, then the log written out.
    void LogSummary();
    void FlushLog();

    std::string modelPath;
    // Made only for a load that writes the log: its text stream costs more to set up than the
    // rest of a small model's load with the log off.
    std::unique_ptr<ComponentLog> log;
    std::vector<AnimationSet> animationSets;
    unsigned int materialList = 0;
    int drawMode = 2;
    bool isStatic = false;
    bool loaded = false;
    MD2File file;
    MD2Mesh mesh;
    std::vector<BoundingBox> boxes;
};
