// SPDX-License-Identifier: GPL-3.0-or-later
// Checking and decoding of MD2 bytes.
#include "assets/MD2File.h"

#include <cmath>
#include <cstring>

namespace {
// Values are assembled byte by byte from the little-endian file, so the host's byte order never
// matters.
std::int32_t ReadInt32(const std::uint8_t* p) {
    // Bits are assembled unsigned, so no shift reaches a sign bit, and then copied into the signed
    // type: bytes FF FF FF FF give 0xFFFFFFFF, read back as -1.
    const std::uint32_t value = static_cast<std::uint32_t>(p[0]) |
                                (static_cast<std::uint32_t>(p[1]) << 8) |
                                (static_cast<std::uint32_t>(p[2]) << 16) |
                                (static_cast<std::uint32_t>(p[3]) << 24);
    std::int32_t result;
    std::memcpy(&result, &value, sizeof result);
    return result;
}

std::uint16_t ReadUint16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// The float's bit pattern is taken as is, so NaN and infinities get through; DecodeFrame rejects
// them where they matter.
float ReadFloat(const std::uint8_t* p) {
    const std::int32_t bits = ReadInt32(p);
    float result;
    std::memcpy(&result, &bits, sizeof result);
    return result;
}

// A byte range of the file; 64 bits hold a count of up to 2^31 - 1 times a per-element size
// without overflow.
struct Block {
    const char* name;
    std::int64_t offset;
    std::int64_t bytes;
};

// A negative offset fails even for an empty block, while any other empty block passes. Offset 100
// with 50 bytes needs a size of at least 150.
std::string CheckBlock(const Block& block, std::size_t size) {
    if (block.offset < 0) return std::string(block.name) + " offset is negative";
    if (block.bytes == 0) return "";
    if (block.offset + block.bytes > static_cast<std::int64_t>(size))
        return std::string(block.name) + " block runs past the end of the file";
    return "";
}

// Ranges are half-open: a block ending at byte 108 and one starting there do not overlap, and an
// empty block overlaps nothing.
bool Overlap(const Block& a, const Block& b) {
    if (a.bytes == 0 || b.bytes == 0) return false;
    return a.offset < b.offset + b.bytes && b.offset < a.offset + a.bytes;
}

// The skin and glCommands blocks are never read: where they lie is only worth a note.
std::vector<std::string> UnreadBlockNotes(const MD2Header& h, std::size_t size) {
    // Sizes are 64 bytes per skin and 4 per glCommand entry, though neither block is decoded.
    const Block unread[] = {
        {"skin", h.offsetSkins, 64 * static_cast<std::int64_t>(h.numSkins)},
        {"glCommands", h.offsetGlCommands, 4 * static_cast<std::int64_t>(h.numGlCommands)}};
    std::vector<std::string> notes;
    for (const Block& block : unread) {
        const std::string problem = CheckBlock(block, size);
        if (!problem.empty()) notes.push_back(problem + " (never read)");
    }
    return notes;
}

// Reads the triangles; false at the first one naming a vertex or texture coordinate that does
// not exist, with `error` naming it.
bool ReadTriangles(const std::uint8_t* data, const MD2Header& h, std::vector<MD2Triangle>& out,
                   std::string& error) {
    // Relies on CheckMD2Header having put all 12 * numTris bytes inside the data; each triangle is
    // three vertex indices, then three texture coordinate indices.
    out.resize(static_cast<std::size_t>(h.numTris));
    const std::uint8_t* p = data + h.offsetTris;
    for (std::size_t i = 0; i < out.size(); ++i, p += 12) {
        MD2Triangle& triangle = out[i];
        for (int corner = 0; corner < 3; ++corner) {
            triangle.vertex[corner] = ReadUint16(p + 2 * corner);
            triangle.st[corner] = ReadUint16(p + 6 + 2 * corner);
            // With numST of 0 the first triangle fails, so a model with triangles needs texture
            // coordinates; with no triangles the loop never runs.
            if (triangle.vertex[corner] >= h.numVertices || triangle.st[corner] >= h.numST) {
                error = "triangle " + std::to_string(i) +
                        " names a vertex or texture coordinate that does not exist";
                // The triangles read so far stay in out; ParseMD2 clears the whole file on this
                // failure.
                return false;
            }
        }
    }
    return true;
}

// Decodes frame `f` into `out` (numVertices entries); false with `error` when its scale or
// translation is not finite. Counts the vertices whose normal index lies past the table.
bool DecodeFrame(const std::uint8_t* frame, int f, int vertexCount, Vector3* out,
                 std::size_t& normalsOutsideTable, std::string& error) {
    // Scale sits at frame bytes 0..11, translation at 12..23, the name at 24, and the packed
    // vertices follow after kMD2FrameHeaderSize bytes.
    float scale[3];
    float translate[3];
    for (int k = 0; k < 3; ++k) {
        scale[k] = ReadFloat(frame + 4 * k);
        translate[k] = ReadFloat(frame + 12 + 4 * k);
        // The largest decoded value must stay finite too, or boxes and poses turn to inf.
        const float largest = 255.0f * std::fabs(scale[k]) + std::fabs(translate[k]);
        if (!std::isfinite(scale[k]) || !std::isfinite(translate[k]) || !std::isfinite(largest)) {
            error = "frame " + std::to_string(f) + " has a non-finite scale or translation";
            return false;
        }
    }
    const std::uint8_t* packed = frame + kMD2FrameHeaderSize;
    // The header check fixed frameSize at kMD2FrameHeaderSize plus 4 bytes per vertex, so these
    // 4-byte records end within the frame.
    for (int v = 0; v < vertexCount; ++v, packed += 4) {
        out[v].x = packed[0] * scale[0] + translate[0];
        out[v].y = packed[1] * scale[1] + translate[1];
        out[v].z = packed[2] * scale[2] + translate[2];
        out[v].extra = packed[3];
        // The raw index is stored either way; only the count of those past the table is kept here.
        if (packed[3] > kMD2MaxNormalIndex) ++normalsOutsideTable;
    }
    return true;
}

// The frame's name: up to its terminating zero, or all 16 bytes when some tool filled them.
std::string FrameName(const std::uint8_t* frame, bool& terminated) {
    const char* name = reinterpret_cast<const char*>(frame + 24);
    std::size_t length = 0;
    while (length < kMD2FrameNameSize && name[length] != '\0') ++length;
    terminated = length < kMD2FrameNameSize;
    return std::string(name, length);
}
}  // namespace

bool ReadMD2Header(const std::uint8_t* data, std::size_t size, MD2Header& header) {
    // Only null or short data fails; CheckMD2Header judges the field values.
    if (data == nullptr || size < kMD2HeaderSize) return false;
    // The i-th pointer takes bytes 4i to 4i + 3, so this order must match the file's field order.
    std::int32_t* fields[] = {
        &header.magic,        &header.version,       &header.skinWidth,    &header.skinHeight,
        &header.frameSize,    &header.numSkins,      &header.numVertices,  &header.numST,
        &header.numTris,      &header.numGlCommands, &header.numFrames,    &header.offsetSkins,
        &header.offsetST,     &header.offsetTris,    &header.offsetFrames, &header.offsetGlCommands,
        &header.offsetEnd};
    for (std::size_t i = 0; i < sizeof fields / sizeof fields[0]; ++i)
        *fields[i] = ReadInt32(data + 4 * i);
    return true;
}

std::string CheckMD2Header(const MD2Header& h, std::size_t size) {
    if (h.magic != kMD2Magic) return "not an MD2 file (magic is not IDP2)";
    if (h.version != kMD2Version) return "unsupported MD2 version " + std::to_string(h.version);
    if (h.skinWidth <= 0 || h.skinHeight <= 0) return "skin size is 0 or negative";
    // Counts are proven non-negative here, before any block size is multiplied from them, so no
    // block gets a negative byte count.
    if (h.numSkins < 0 || h.numVertices < 0 || h.numST < 0 || h.numTris < 0 ||
        h.numGlCommands < 0 || h.numFrames < 0)
        return "a count in the header is negative";
    if (h.numFrames == 0) return "the model has no frames";
    if (h.numVertices == 0) return "the model has no vertices";
    const std::int64_t expectedFrameSize =
        static_cast<std::int64_t>(kMD2FrameHeaderSize) + 4 * static_cast<std::int64_t>(h.numVertices);
    // An exact match is required: ParseMD2 places frame f at offsetFrames + f * frameSize, and
    // DecodeFrame reads numVertices records after each frame's header.
    if (h.frameSize != expectedFrameSize)
        return "frame size " + std::to_string(h.frameSize) + " does not match " +
               std::to_string(h.numVertices) + " vertices";

    const Block header{"header", 0, static_cast<std::int64_t>(kMD2HeaderSize)};
    const Block read[] = {
        {"texture coordinate", h.offsetST, 4 * static_cast<std::int64_t>(h.numST)},
        {"triangle", h.offsetTris, 12 * static_cast<std::int64_t>(h.numTris)},
        {"frame", h.offsetFrames, static_cast<std::int64_t>(h.frameSize) * h.numFrames}};

    for (const Block& block : read) {
        const std::string problem = CheckBlock(block, size);
        if (!problem.empty()) return problem;
    }
    // Each of the three decoded blocks is tested against the header and every later block; the
    // unread skin and glCommands blocks may overlap anything.
    for (std::size_t i = 0; i < 3; ++i) {
        if (Overlap(read[i], header))
            return std::string(read[i].name) + " block overlaps the header";
        for (std::size_t j = i + 1; j < 3; ++j)
            if (Overlap(read[i], read[j]))
                return std::string(read[i].name) + " block overlaps the " + read[j].name + " block";
    }
    return "";
}

bool ParseMD2(const std::uint8_t* data, std::size_t size, MD2File& file, std::string& error) {
    // Cleared first, so every failure returns an empty file; the later failures clear it again
    // after partial filling.
    file = MD2File();
    MD2Header h;
    if (!ReadMD2Header(data, size, h)) {
        error = "file is shorter than an MD2 header";
        return false;
    }
    error = CheckMD2Header(h, size);
    if (!error.empty()) return false;

    file.texCoords.resize(static_cast<std::size_t>(h.numST));
    const std::uint8_t* st = data + h.offsetST;
    for (MD2TexCoord& coord : file.texCoords) {
        // The 16 bits are kept as stored but read as signed: 0xFFFF becomes -1.
        coord.s = static_cast<std::int16_t>(ReadUint16(st));
        coord.t = static_cast<std::int16_t>(ReadUint16(st + 2));
        st += 4;
    }

    if (!ReadTriangles(data, h, file.triangles, error)) {
        file = MD2File();
        return false;
    }

    const std::size_t vertexCount = static_cast<std::size_t>(h.numVertices);
    // Frame-major: vertex v of frame f sits at index f * numVertices + v.
    file.vertices.resize(vertexCount * static_cast<std::size_t>(h.numFrames));
    file.frameNames.resize(static_cast<std::size_t>(h.numFrames));
    int unterminatedNames = 0;
    std::size_t normalsOutsideTable = 0;
    for (int f = 0; f < h.numFrames; ++f) {
        const std::uint8_t* frame = data + h.offsetFrames + static_cast<std::size_t>(f) * h.frameSize;
        Vector3* decoded = file.vertices.data() + static_cast<std::size_t>(f) * vertexCount;
        if (!DecodeFrame(frame, f, h.numVertices, decoded, normalsOutsideTable, error)) {
            file = MD2File();
            return false;
        }
        bool terminated = true;
        file.frameNames[f] = FrameName(frame, terminated);
        if (!terminated) ++unterminatedNames;
    }

    file.header = h;
    file.notes = UnreadBlockNotes(h, size);
    if (unterminatedNames > 0)
        file.notes.push_back(std::to_string(unterminatedNames) +
                             " frame names fill all 16 bytes without a terminating zero");
    if (normalsOutsideTable > 0)
        file.notes.push_back(std::to_string(normalsOutsideTable) +
                             " vertices have a normal index above 161 and use normal 0");
    return true;
}
