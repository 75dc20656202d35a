// SPDX-License-Identifier: GPL-3.0-or-later
// MD2 encoding. MD2 stores z up: a world point (x, y, z) is the MD2 vertex (z, x, y), which the
// game's draw turns back with its two fixed rotations.
#include "MD2Writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <stdexcept>

#include "assets/MD2Normals.h"

namespace contentgen {

namespace {

// Rotates the axes as the file's header describes. World y-up (1, 2, 3) becomes MD2 (3, 1, 2).
Vec3 ToMD2(Vec3 world) { return {world.z, world.x, world.y}; }

// Appends little-endian values to one growing byte string. EncodeMD2's final size check depends on
// each call adding exactly its fixed number of bytes.
class ByteWriter {
public:
    std::string bytes;

    void Int32(std::int32_t value) {
        std::uint32_t u = static_cast<std::uint32_t>(value);
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
    }
    void Int16(int value) {
        // Values outside -32768..32767 wrap to 16 bits. EncodeMD2 range-checks its texture
        // coordinates before writing them.
        std::uint16_t u = static_cast<std::uint16_t>(static_cast<std::int16_t>(value));
        bytes.push_back(static_cast<char>(u & 0xFF));
        bytes.push_back(static_cast<char>(u >> 8));
    }
    void Float(float value) {
        std::uint32_t u;
        // Copies the float's bit pattern, so it is stored as an IEEE single in little-endian
        // order.
        std::memcpy(&u, &value, 4);
        Int32(static_cast<std::int32_t>(u));
    }
    void Byte(int value) { bytes.push_back(static_cast<char>(value)); }
    void FixedText(const std::string& text, std::size_t size) {
        // Keeps at most size - 1 characters and pads the rest with zeros, so the field always ends
        // in a NUL. A 20-character name in 16 bytes keeps 15 characters.
        std::string padded = text.substr(0, size - 1);
        padded.resize(size, '\0');
        bytes += padded;
    }
};

struct PackedFrame {
    float scale[3];
    float translate[3];
    std::vector<std::uint8_t> packed;  // x, y, z, normal index per vertex
};

PackedFrame Pack(const ModelFrame& frame) {
    PackedFrame out{};
    std::vector<Vec3> points;
    for (Vec3 p : frame.positions) points.push_back(ToMD2(p));
    double lo[3] = {1e30, 1e30, 1e30}, hi[3] = {-1e30, -1e30, -1e30};
    for (Vec3 p : points) {
        double c[3] = {p.x, p.y, p.z};
        for (int i = 0; i < 3; ++i) {
            lo[i] = std::min(lo[i], c[i]);
            hi[i] = std::max(hi[i], c[i]);
        }
    }
    for (int i = 0; i < 3; ++i) {
        out.translate[i] = static_cast<float>(lo[i]);
        out.scale[i] = static_cast<float>((hi[i] - lo[i]) / 255.0);
    }
    for (std::size_t v = 0; v < points.size(); ++v) {
        double c[3] = {points[v].x, points[v].y, points[v].z};
        for (int i = 0; i < 3; ++i) {
            double step = out.scale[i];
            // A flat axis, where every vertex has the same coordinate, gets scale 0 and packs as
            // 0. The clamp absorbs rounding from the float conversion of translate and scale.
            long q = step > 0 ? std::lround((c[i] - out.translate[i]) / step) : 0;
            out.packed.push_back(static_cast<std::uint8_t>(std::clamp(q, 0L, 255L)));
        }
        // The fourth byte of each vertex is its normal's index in the MD2 normal table.
        out.packed.push_back(static_cast<std::uint8_t>(NearestNormalIndex(frame.normals[v])));
    }
    return out;
}

}  // namespace

// Picks the table entry with the largest dot product, which is the smallest angle to the normal.
// Starting below -1 makes sure an entry is always chosen, and on ties the lower index wins.
int NearestNormalIndex(Vec3 worldNormal) {
    Vec3 n = Normalized(ToMD2(worldNormal));
    int best = 0;
    double bestDot = -2.0;
    for (int i = 0; i < kMD2NormalCount; ++i) {
        const Vector3& entry = MD2Normal(i);
        double d = n.x * entry.x + n.y * entry.y + n.z * entry.z;
        if (d > bestDot) {
            bestDot = d;
            best = i;
        }
    }
    return best;
}

std::string EncodeMD2(const ModelData& model) {
    // The frame count limit is checked before any packing work.
    if (model.frames.empty()) throw std::runtime_error("model without frames");
    if (static_cast<int>(model.frames.size()) > kMaxMD2Frames) throw std::runtime_error("too many frames");
    // Frame 0 fixes the vertex count that every other frame must match.
    std::size_t sourceCount = model.frames[0].positions.size();
    std::vector<PackedFrame> frames;
    for (const ModelFrame& frame : model.frames) {
        if (frame.positions.size() != sourceCount || frame.normals.size() != sourceCount)
            throw std::runtime_error("frames differ in vertex count");
        if (frame.name.size() > 15) throw std::runtime_error("frame name too long: " + frame.name);
        frames.push_back(Pack(frame));
    }

    // Merge vertices that are the same in every frame.
    std::map<std::string, int> known;
    std::vector<int> mergedIndex(sourceCount);
    std::vector<std::size_t> keptSources;
    for (std::size_t v = 0; v < sourceCount; ++v) {
        std::string key;
        // The key concatenates the four packed bytes of this vertex from every frame. Two source
        // vertices therefore merge only when position and normal index agree in all frames after
        // quantisation.
        for (const PackedFrame& frame : frames) key.append(reinterpret_cast<const char*>(&frame.packed[v * 4]), 4);
        auto found = known.find(key);
        if (found == known.end()) {
            found = known.emplace(key, static_cast<int>(keptSources.size())).first;
            keptSources.push_back(v);
        }
        // Maps each source vertex to the index of its first identical vertex. keptSources records
        // which source supplies the bytes of each merged vertex.
        mergedIndex[v] = found->second;
    }
    if (keptSources.size() > static_cast<std::size_t>(kMaxMD2Vertices))
        throw std::runtime_error("too many vertices: " + std::to_string(keptSources.size()));

    // Texture coordinates in skin pixels, shared between corners; corners clockwise as the
    // game's front faces.
    std::map<std::pair<int, int>, int> stIndex;
    std::vector<std::pair<int, int>> st;
    struct PackedTriangle {
        int vertex[3];
        int st[3];
    };
    std::vector<PackedTriangle> triangles;
    for (const Triangle& triangle : model.triangles) {
        PackedTriangle packed{};
        // Reading the corners as 0, 2, 1 reverses the counter-clockwise input into the clockwise
        // order the file uses.
        const int order[3] = {0, 2, 1};
        for (int k = 0; k < 3; ++k) {
            const Corner& corner = triangle.corners[order[k]];
            // Converts texture repeats to skin pixels. u = 0.5 on a 256-wide skin gives s = 128.
            long s = std::lround(corner.u * model.skinWidth), t = std::lround(corner.v * model.skinHeight);
            if (s < -32768 || s > 32767 || t < -32768 || t > 32767)
                throw std::runtime_error("texture coordinate out of range");
            auto key = std::make_pair(static_cast<int>(s), static_cast<int>(t));
            auto found = stIndex.find(key);
            if (found == stIndex.end()) {
                found = stIndex.emplace(key, static_cast<int>(st.size())).first;
                st.push_back(key);
            }
            // at() throws std::out_of_range when a corner names a vertex the frames do not have.
            packed.vertex[k] = mergedIndex.at(corner.vertex);
            packed.st[k] = found->second;
        }
        // Merging can fold two corners onto the same vertex. Such triangles have no area, so they
        // are dropped before the limit check and before counting.
        if (packed.vertex[0] == packed.vertex[1] || packed.vertex[1] == packed.vertex[2] ||
            packed.vertex[0] == packed.vertex[2])
            continue;
        triangles.push_back(packed);
    }
    if (triangles.size() > static_cast<std::size_t>(kMaxMD2Triangles))
        throw std::runtime_error("too many triangles: " + std::to_string(triangles.size()));

    // The header is 17 int32 fields. The skin slot is one 64-byte name.
    const int headerSize = 68, skinSize = 64;
    int vertexCount = static_cast<int>(keptSources.size());
    // Each frame is scale and translate (6 floats, 24 bytes) plus a 16-byte name, then 4 bytes per
    // vertex.
    int frameSize = 40 + 4 * vertexCount;
    // Each triangle takes 10 ints: a count, then s, t and a vertex index for each of 3 corners.
    // The extra 1 is the terminating zero.
    int glCommandCount = static_cast<int>(triangles.size()) * 10 + 1;
    int ofsSkins = headerSize;
    int ofsSt = ofsSkins + skinSize;
    int ofsTris = ofsSt + 4 * static_cast<int>(st.size());
    int ofsFrames = ofsTris + 12 * static_cast<int>(triangles.size());
    int ofsGlCommands = ofsFrames + frameSize * static_cast<int>(frames.size());
    int ofsEnd = ofsGlCommands + 4 * glCommandCount;

    ByteWriter out;
    out.Int32(0x32504449);  // "IDP2"
    out.Int32(8);
    out.Int32(model.skinWidth);
    out.Int32(model.skinHeight);
    out.Int32(frameSize);
    // One skin.
    out.Int32(1);
    out.Int32(vertexCount);
    out.Int32(static_cast<int>(st.size()));
    out.Int32(static_cast<int>(triangles.size()));
    out.Int32(glCommandCount);
    out.Int32(static_cast<int>(frames.size()));
    out.Int32(ofsSkins);
    out.Int32(ofsSt);
    out.Int32(ofsTris);
    out.Int32(ofsFrames);
    out.Int32(ofsGlCommands);
    out.Int32(ofsEnd);
    out.FixedText(model.skinName, skinSize);
    // The texture coordinate table is written in the order it was first used. The triangles' st
    // indices point into it.
    for (auto [s, t] : st) {
        out.Int16(s);
        out.Int16(t);
    }
    for (const PackedTriangle& triangle : triangles) {
        for (int v : triangle.vertex) out.Int16(v);
        for (int s : triangle.st) out.Int16(s);
    }
    for (std::size_t f = 0; f < frames.size(); ++f) {
        for (float s : frames[f].scale) out.Float(s);
        for (float t : frames[f].translate) out.Float(t);
        out.FixedText(model.frames[f].name, 16);
        // Only the kept vertices are written, in keptSources order, which is the numbering that
        // mergedIndex gave the triangles.
        for (std::size_t kept : keptSources)
            for (int i = 0; i < 4; ++i) out.Byte(frames[f].packed[kept * 4 + i]);
    }
    for (const PackedTriangle& triangle : triangles) {
        out.Int32(3);  // a strip of one triangle
        for (int k = 0; k < 3; ++k) {
            // glCommands store texture coordinates as fractions of the skin, not as pixels. s =
            // 128 on a 256-wide skin is written as 0.5.
            out.Float(static_cast<float>(st[triangle.st[k]].first) / model.skinWidth);
            out.Float(static_cast<float>(st[triangle.st[k]].second) / model.skinHeight);
            out.Int32(triangle.vertex[k]);
        }
    }
    out.Int32(0);
    // Checks that the bytes written agree with the offsets promised in the header.
    if (static_cast<int>(out.bytes.size()) != ofsEnd) throw std::logic_error("MD2 size mismatch");
    return out.bytes;
}

ModelData StaticModel(const Mesh& mesh, int skinWidth, int skinHeight, const std::string& skinName,
                      const std::string& frameName) {
    ModelData model;
    model.skinWidth = skinWidth;
    model.skinHeight = skinHeight;
    model.skinName = skinName;
    model.triangles = mesh.triangles;
    ModelFrame frame;
    // The "001" suffix uses three of the 15 characters EncodeMD2 allows, so frameName must be at
    // most 12 characters long.
    frame.name = frameName + "001";
    for (const Vertex& vertex : mesh.vertices) {
        frame.positions.push_back(vertex.position);
        frame.normals.push_back(vertex.normal);
    }
    model.frames.push_back(frame);
    return model;
}

}  // namespace contentgen
