// SPDX-License-Identifier: GPL-3.0-or-later
// Encodes a model as a Quake II MD2 file: magic "IDP2", version 8, one skin name, texture
// coordinates, triangles, every key frame and a glCommands block of single triangles, so that
// other MD2 tools read the files too.
#pragma once

#include <string>
#include <vector>

#include "Mesh.h"

namespace contentgen {

// One key frame: a position and a normal per vertex, in the game's y-up world units.
struct ModelFrame {
    std::string name;  // set name + three digits, at most 15 characters
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
};

struct ModelData {
    int skinWidth = 256;
    int skinHeight = 256;
    std::string skinName;  // the texture the model is drawn with
    std::vector<Triangle> triangles;  // counter-clockwise from outside; u, v in texture repeats
    std::vector<ModelFrame> frames;
};

constexpr int kMaxMD2Vertices = 2048;
constexpr int kMaxMD2Triangles = 4096;
constexpr int kMaxMD2Frames = 200;  // the collision code keeps a table of 200 frames per model

// The file's bytes. Vertices that agree in every frame are merged first. Throws
// std::runtime_error when the model breaks a limit of the format.
std::string EncodeMD2(const ModelData& model);

// The entry of the MD2 normal table closest to a unit normal given in the game's y-up frame.
int NearestNormalIndex(Vec3 worldNormal);

// A single-frame model of a static mesh.
ModelData StaticModel(const Mesh& mesh, int skinWidth, int skinHeight, const std::string& skinName,
                      const std::string& frameName);

}  // namespace contentgen
