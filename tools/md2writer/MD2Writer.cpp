// SPDX-License-Identifier: GPL-3.0-or-later
// MD2 file bytes from a description.
#include "md2writer/MD2Writer.h"

#include <algorithm>
#include <cstring>

namespace {
// memcpy keeps the two's-complement bit pattern of negative values; bytes go out lowest first.
void PutInt32(std::string& out, std::int32_t value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
}

void PutUint16(std::string& out, std::uint16_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

// The float's raw IEEE bits are written as a little-endian int32.
void PutFloat(std::string& out, float value) {
    std::int32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    PutInt32(out, bits);
}

// The array order is the on-disk field order: 17 fields of 4 bytes, 68 in all.
void PutHeader(std::string& out, const MD2Header& h) {
    const std::int32_t fields[] = {h.magic,         h.version,      h.skinWidth,   h.skinHeight,
                                   h.frameSize,     h.numSkins,     h.numVertices, h.numST,
                                   h.numTris,       h.numGlCommands, h.numFrames,  h.offsetSkins,
                                   h.offsetST,      h.offsetTris,   h.offsetFrames,
                                   h.offsetGlCommands, h.offsetEnd};
    for (std::int32_t field : fields) PutInt32(out, field);
}
}  // namespace

std::string WriteMD2(const MD2Description& model) {
    // The vertex count comes from frame 0 only. Every other frame must have the same count, or
    // frameSize and the later offsets would not match the bytes written.
    const std::int32_t vertexCount =
        model.frames.empty() ? 0 : static_cast<std::int32_t>(model.frames[0].vertices.size());
    MD2Header h;
    h.magic = kMD2Magic;
    h.version = kMD2Version;
    h.skinWidth = model.skinWidth;
    h.skinHeight = model.skinHeight;
    // Each vertex takes 4 bytes (x, y, z, normal index) after the fixed frame header.
    h.frameSize = static_cast<std::int32_t>(kMD2FrameHeaderSize) + 4 * vertexCount;
    h.numVertices = vertexCount;
    h.numST = static_cast<std::int32_t>(model.texCoords.size());
    h.numTris = static_cast<std::int32_t>(model.triangles.size());
    h.numGlCommands = static_cast<std::int32_t>(model.glCommands.size());
    h.numFrames = static_cast<std::int32_t>(model.frames.size());
    h.offsetSkins = static_cast<std::int32_t>(kMD2HeaderSize);
    // No skins are written, so texture coordinates start where the skins would.
    h.offsetST = h.offsetSkins;
    // 4 bytes per texture coordinate (two uint16) and 12 per triangle (six uint16). Example: 10
    // triangles advance the frame offset by 120.
    h.offsetTris = h.offsetST + 4 * h.numST;
    h.offsetFrames = h.offsetTris + 12 * h.numTris;
    h.offsetGlCommands = h.offsetFrames + h.frameSize * h.numFrames;
    h.offsetEnd = h.offsetGlCommands + 4 * h.numGlCommands;

    std::string out;
    // offsetEnd is the exact file size, so the string never reallocates.
    out.reserve(static_cast<std::size_t>(h.offsetEnd));
    PutHeader(out, h);
    for (const MD2TexCoord& st : model.texCoords) {
        PutUint16(out, static_cast<std::uint16_t>(st.s));
        PutUint16(out, static_cast<std::uint16_t>(st.t));
    }
    for (const MD2Triangle& triangle : model.triangles) {
        for (std::uint16_t v : triangle.vertex) PutUint16(out, v);
        for (std::uint16_t st : triangle.st) PutUint16(out, st);
    }
    for (const MD2Description::Frame& frame : model.frames) {
        for (float s : frame.scale) PutFloat(out, s);
        for (float t : frame.translate) PutFloat(out, t);
        // The buffer is zero-filled and at most 15 characters are copied, so the stored name
        // always ends with a zero byte.
        char name[kMD2FrameNameSize] = {};
        std::memcpy(name, frame.name.data(), std::min(frame.name.size(), kMD2FrameNameSize - 1));
        out.append(name, kMD2FrameNameSize);
        for (const auto& vertex : frame.vertices)
            out.append(reinterpret_cast<const char*>(vertex.data()), 4);
    }
    for (std::int32_t word : model.glCommands) PutInt32(out, word);
    return out;
}

void PatchMD2Header(std::string& bytes, const MD2Header& header) {
    std::string encoded;
    PutHeader(encoded, header);
    // Overwrites only the header bytes in place and recomputes nothing, so a test can store counts
    // and offsets that disagree with the body.
    bytes.replace(0, encoded.size(), encoded);
}
