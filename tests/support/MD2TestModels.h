// SPDX-License-Identifier: GPL-3.0-or-later
// Small MD2 models for tests, described in code and turned into file bytes by WriteMD2.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "assets/MD2Normals.h"
#include "md2writer/MD2Writer.h"

namespace md2test {

// Normal index whose table entry points closest to (x, y, z) in MD2 axes.
inline int NearestNormal(float x, float y, float z) {
    int best = 0;
    double bestDot = -2.0;
    for (int i = 0; i < kMD2NormalCount; ++i) {
        const double dot = MD2Normal(i).Dot(Vector3(x, y, z));
        if (dot > bestDot) {
            bestDot = dot;
            best = i;
        }
    }
    return best;
}

// A square of side 2 facing the viewer once drawn (world x and y in [-1, 1] at frame 0, normal
// +z; vertices 0-3 at the corners (-1, -1), (1, -1), (1, 1), (-1, 1)), in MD2 axes: world x = MD2 y, world y = MD2 z. Frame f is shifted by f × `step` along
// world x, so frames can be told apart by where they land. Texture coordinates span the skin.
inline MD2Description Square(const std::vector<std::string>& frameNames, float step = 0.0f) {
    MD2Description model;
    model.skinWidth = 64;
    model.skinHeight = 64;
    model.texCoords = {{0, 0}, {64, 0}, {64, 64}, {0, 64}};
    // Clockwise seen from the front, as MD2 models are wound and the game's front faces are.
    MD2Triangle first;
    first.vertex[0] = 0; first.vertex[1] = 3; first.vertex[2] = 2;
    first.st[0] = 0; first.st[1] = 3; first.st[2] = 2;
    MD2Triangle second;
    second.vertex[0] = 0; second.vertex[1] = 2; second.vertex[2] = 1;
    second.st[0] = 0; second.st[1] = 2; second.st[2] = 1;
    model.triangles = {first, second};
    const auto normal = static_cast<std::uint8_t>(NearestNormal(1.0f, 0.0f, 0.0f));
    for (std::size_t f = 0; f < frameNames.size(); ++f) {
        MD2Description::Frame frame;
        frame.name = frameNames[f];
        frame.scale[0] = 1.0f;
        frame.scale[1] = 2.0f / 255.0f;
        frame.scale[2] = 2.0f / 255.0f;
        frame.translate[0] = 0.0f;
        frame.translate[1] = -1.0f + step * static_cast<float>(f);
        frame.translate[2] = -1.0f;
        frame.vertices = {{0, 0, 0, normal}, {0, 255, 0, normal}, {0, 255, 255, normal},
                          {0, 0, 255, normal}};
        model.frames.push_back(frame);
    }
    model.glCommands = {0};
    return model;
}

// Names "<set>001" ... for `count` frames of each set, in order.
inline std::vector<std::string> FrameNames(
    const std::vector<std::pair<std::string, int>>& sets) {
    std::vector<std::string> names;
    for (const auto& [set, count] : sets) {
        for (int i = 1; i <= count; ++i) {
            char number[16];
            std::snprintf(number, sizeof number, "%03d", i);
            names.push_back(set + number);
        }
    }
    return names;
}

}  // namespace md2test
