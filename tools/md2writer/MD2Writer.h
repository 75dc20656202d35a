// SPDX-License-Identifier: GPL-3.0-or-later
// Builds MD2 file bytes from a plain description: test models, fuzz seeds and benchmark
// files (the content generator has a writer of its own). The layout is header, texture
// coordinates, triangles, frames, then the glCommands block (no skins).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "assets/MD2File.h"

struct MD2Description {
    struct Frame {
        std::string name;  // at most 15 characters are stored
        float scale[3] = {1.0f, 1.0f, 1.0f};
        float translate[3] = {0.0f, 0.0f, 0.0f};
        std::vector<std::array<std::uint8_t, 4>> vertices;  // x, y, z bytes and normal index
    };
    int skinWidth = 64;
    int skinHeight = 64;
    std::vector<MD2TexCoord> texCoords;
    std::vector<MD2Triangle> triangles;
    std::vector<Frame> frames;  // every frame has the same vertex count
    // Words of the glCommands block; a single 0 is an empty command list. Some readers
    // refuse files whose frames end exactly at the end of the file.
    std::vector<std::int32_t> glCommands;
};

// The file bytes. The header's counts and offsets follow from the description.
std::string WriteMD2(const MD2Description& model);

// The header's fields as stored at the start of `bytes` (68 bytes or more), for tests that
// damage them.
void PatchMD2Header(std::string& bytes, const MD2Header& header);
