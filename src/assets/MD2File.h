// SPDX-License-Identifier: GPL-3.0-or-later
// The parts of a Quake II MD2 file the game uses, checked and decoded from bytes in memory.
// Plain C++: no GL, no files, so tests and the fuzz target run it directly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/Vector3.h"

constexpr std::int32_t kMD2Magic = 0x32504449;  // "IDP2" read as a little-endian int
constexpr std::int32_t kMD2Version = 8;
constexpr std::size_t kMD2HeaderSize = 68;
constexpr std::size_t kMD2FrameHeaderSize = 40;  // scale, translate, 16-byte name
constexpr std::size_t kMD2FrameNameSize = 16;
constexpr int kMD2MaxNormalIndex = 161;

// The 68-byte header, field by field as stored.
struct MD2Header {
    std::int32_t magic = 0;
    std::int32_t version = 0;
    std::int32_t skinWidth = 0;
    std::int32_t skinHeight = 0;
    std::int32_t frameSize = 0;
    std::int32_t numSkins = 0;
    std::int32_t numVertices = 0;
    std::int32_t numST = 0;
    std::int32_t numTris = 0;
    std::int32_t numGlCommands = 0;
    std::int32_t numFrames = 0;
    std::int32_t offsetSkins = 0;
    std::int32_t offsetST = 0;
    std::int32_t offsetTris = 0;
    std::int32_t offsetFrames = 0;
    std::int32_t offsetGlCommands = 0;
    std::int32_t offsetEnd = 0;
};

struct MD2TexCoord {
    std::int16_t s = 0;
    std::int16_t t = 0;
};

struct MD2Triangle {
    std::uint16_t vertex[3] = {0, 0, 0};
    std::uint16_t st[3] = {0, 0, 0};
};

// A decoded model. Frame f's vertices are vertices[f * header.numVertices ...]; each vertex's
// `extra` slot holds its normal index (0-161).
struct MD2File {
    MD2Header header;
    std::vector<MD2TexCoord> texCoords;
    std::vector<MD2Triangle> triangles;
    std::vector<Vector3> vertices;
    std::vector<std::string> frameNames;
    // What was accepted although not as the format wants it, one line each, for the log.
    std::vector<std::string> notes;

    const Vector3* Frame(int frame) const {
        return vertices.data() + static_cast<std::size_t>(frame) * header.numVertices;
    }
};

// Reads only the header. False when the bytes are fewer than a header.
bool ReadMD2Header(const std::uint8_t* data, std::size_t size, MD2Header& header);

// Checks the header against the byte count before anything is allocated: magic and version,
// every count (not negative, at least one frame and one vertex), skin size above 0, frame size
// equal to its 40 bytes plus 4 per vertex, and every block read (texture coordinates,
// triangles, frames) lying inside the file without overlapping the header or one another.
// The skin and glCommands blocks are never read, so where they lie does not matter here.
// Sizes are computed in 64 bits, so no product overflows. Returns "" when sound, else one line
// saying what is wrong.
std::string CheckMD2Header(const MD2Header& header, std::size_t size);

// Decodes the whole file into `file`. On failure returns false with one line in `error`, and
// `file` holds nothing usable. Beyond the header check it rejects triangle indices outside the
// vertex or texture-coordinate count and non-finite frame scale or translate values. What other
// tools write and the game can live with is accepted with a line in `file.notes`: skin or
// glCommands blocks outside the file, frame names using all 16 bytes, normal indices above 161
// (the normal lookup gives those entry 0). Allocates at most a small multiple of `size`.
bool ParseMD2(const std::uint8_t* data, std::size_t size, MD2File& file, std::string& error);
