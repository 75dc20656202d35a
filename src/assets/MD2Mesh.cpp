// Building and posing the indexed mesh of an MD2 model.
#include "assets/MD2Mesh.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "assets/MD2Normals.h"

namespace {
std::uint32_t FloatBits(float value) {
    value += 0.0f;  // -0 and +0 compare equal, so they must hash equal too
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

std::uint64_t HashCorner(std::uint32_t vertex, std::uint32_t uBits, std::uint32_t wBits) {
    std::uint64_t h = (static_cast<std::uint64_t>(uBits) << 32) | wBits;
    h ^= static_cast<std::uint64_t>(vertex) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return h;
}
}  // namespace

namespace {
// Mesh vertices that are not the first made from their MD2 vertex (seams), found by a hash of
// the vertex and the exact bits of its texture coordinate. Open addressing, at most half full.
class SeamTable {
public:
    // `matches(index)` tells whether mesh vertex `index` is the one sought.
    template <typename Matches>
    std::int32_t Find(std::uint64_t hash, Matches matches) const {
        if (slots.empty()) return -1;
        for (std::size_t slot = hash & mask; slots[slot] >= 0; slot = (slot + 1) & mask)
            if (matches(slots[slot])) return slots[slot];
        return -1;
    }

    template <typename HashOf>
    void Insert(std::uint64_t hash, std::int32_t index, HashOf hashOf) {
        if (2 * (count + 1) > slots.size()) Grow(hashOf);
        std::size_t slot = hash & mask;
        while (slots[slot] >= 0) slot = (slot + 1) & mask;
        slots[slot] = index;
        ++count;
    }

private:
    template <typename HashOf>
    void Grow(HashOf hashOf) {
        std::vector<std::int32_t> old = std::move(slots);
        slots.assign(old.empty() ? 64 : old.size() * 2, -1);
        mask = slots.size() - 1;
        for (std::int32_t index : old) {
            if (index < 0) continue;
            std::size_t slot = hashOf(index) & mask;
            while (slots[slot] >= 0) slot = (slot + 1) & mask;
            slots[slot] = index;
        }
    }

    std::vector<std::int32_t> slots;
    std::size_t mask = 0;
    std::size_t count = 0;
};
}  // namespace

void MD2Mesh::Build(const MD2File& source, bool staticModel) {
    file = &source;
    isStatic = staticModel;
    sourceVertices.clear();
    positions.clear();
    texCoords.clear();
    normals.clear();
    indices.clear();

    const std::size_t corners = source.triangles.size() * 3;
    indices.resize(corners);
    std::uint32_t* cornerIndex = indices.data();
    sourceVertices.reserve(static_cast<std::size_t>(source.header.numVertices));
    texCoords.reserve(2 * static_cast<std::size_t>(source.header.numVertices));

    // Each texture coordinate divided once, not once per corner.
    const float skinWidth = static_cast<float>(source.header.skinWidth);
    const float skinHeight = static_cast<float>(source.header.skinHeight);
    std::vector<float> coordU(source.texCoords.size());
    std::vector<float> coordW(source.texCoords.size());
    for (std::size_t i = 0; i < source.texCoords.size(); ++i) {
        coordU[i] = static_cast<float>(source.texCoords[i].s) / skinWidth;
        coordW[i] = static_cast<float>(source.texCoords[i].t) / skinHeight;
    }

    // Equal to the linear search over all mesh vertices made so far: a corner becomes the mesh
    // vertex with its MD2 vertex and exactly its texture coordinate, or a new one at the end.
    // Most corners find theirs as the first mesh vertex of their MD2 vertex; the others (seams)
    // are hashed.
    // First mesh vertex of each MD2 vertex with the texture coordinate index it was made from:
    // a corner naming the same index matches without looking at the coordinates.
    struct FirstMeshVertex {
        std::int32_t index = -1;
        std::int32_t st = -1;
    };
    std::vector<FirstMeshVertex> firstOf(static_cast<std::size_t>(source.header.numVertices));
    SeamTable seams;
    auto hashOf = [this](std::int32_t index) {
        return HashCorner(static_cast<std::uint32_t>(sourceVertices[index]),
                          FloatBits(texCoords[2 * index]), FloatBits(texCoords[2 * index + 1]));
    };
    for (const MD2Triangle& triangle : source.triangles) {
        for (int corner = 0; corner < 3; ++corner) {
            const int vertex = triangle.vertex[corner];
            const int st = triangle.st[corner];
            FirstMeshVertex& first = firstOf[static_cast<std::size_t>(vertex)];
            std::int32_t found = first.index;
            if (first.st != st) {
                const float u = coordU[static_cast<std::size_t>(st)];
                const float w = coordW[static_cast<std::size_t>(st)];
                if (found < 0 || texCoords[2 * found] != u || texCoords[2 * found + 1] != w) {
                    const std::uint64_t hash =
                        HashCorner(static_cast<std::uint32_t>(vertex), FloatBits(u), FloatBits(w));
                    const bool isFirst = found < 0;
                    found = isFirst ? -1 : seams.Find(hash, [&](std::int32_t candidate) {
                        return sourceVertices[candidate] == vertex &&
                               texCoords[2 * candidate] == u && texCoords[2 * candidate + 1] == w;
                    });
                    if (found < 0) {
                        found = static_cast<std::int32_t>(sourceVertices.size());
                        sourceVertices.push_back(vertex);
                        texCoords.push_back(u);
                        texCoords.push_back(w);
                        if (isFirst) first = {found, st};
                        else seams.Insert(hash, found, hashOf);
                    }
                }
            }
            *cornerIndex++ = static_cast<std::uint32_t>(found);
        }
    }

    positions.resize(sourceVertices.size() * 3);
    normals.resize(sourceVertices.size() * 3);
    poseA = poseB = -1;  // force the first pose
    SetPose(0, 0, 0.0, false);
    built = true;
}

void MD2Mesh::SetPose(int frameA, int frameB, double blend, bool upload) {
    if (file == nullptr || file->header.numFrames < 1) return;
    const int last = file->header.numFrames - 1;
    frameA = std::clamp(frameA, 0, last);
    frameB = std::clamp(frameB, 0, last);
    if (frameA != poseA || frameB != poseB || blend != poseBlend) {
        poseA = frameA;
        poseB = frameB;
        poseBlend = blend;
        const Vector3* a = file->Frame(frameA);
        const Vector3* b = file->Frame(frameB);
        const std::size_t count = sourceVertices.size();
        float* position = positions.data();
        float* normal = normals.data();
        buffersHoldPose = false;
        if (blend == 0.0) {
            // Frame a alone: copy instead of mixing (the same numbers: x × 1 + y × 0 = x).
            for (std::size_t i = 0; i < count; ++i, position += 3, normal += 3) {
                const Vector3& v = a[sourceVertices[i]];
                const Vector3& n = MD2Normal(v.extra);
                position[0] = v.x;
                position[1] = v.y;
                position[2] = v.z;
                normal[0] = n.x;
                normal[1] = n.y;
                normal[2] = n.z;
            }
        } else {
            for (std::size_t i = 0; i < count; ++i, position += 3, normal += 3) {
                const int s = sourceVertices[i];
                const Vector3 p = Blend(a[s], b[s], blend);
                const Vector3 n = Blend(MD2Normal(a[s].extra), MD2Normal(b[s].extra), blend);
                position[0] = p.x;
                position[1] = p.y;
                position[2] = p.z;
                normal[0] = n.x;
                normal[1] = n.y;
                normal[2] = n.z;
            }
        }
    }
    if (upload && buffersCreated && !buffersHoldPose) Upload();
}
