// Building and posing the indexed mesh of an MD2 model.
#include "assets/MD2Mesh.h"

#include <algorithm>
#include <cstring>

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

void MD2Mesh::Build(const MD2File& source, bool staticModel) {
    file = &source;
    isStatic = staticModel;
    sourceVertices.clear();
    positions.clear();
    texCoords.clear();
    normals.clear();
    indices.clear();

    const std::size_t corners = source.triangles.size() * 3;
    indices.reserve(corners);
    sourceVertices.reserve(corners);
    texCoords.reserve(corners * 2);

    // Open addressing over mesh vertex numbers; at most half full, so probes stay short.
    std::size_t capacity = 16;
    while (capacity < corners * 2) capacity *= 2;
    std::vector<std::int32_t> slots(capacity, -1);
    const std::size_t mask = capacity - 1;

    const float skinWidth = static_cast<float>(source.header.skinWidth);
    const float skinHeight = static_cast<float>(source.header.skinHeight);
    for (const MD2Triangle& triangle : source.triangles) {
        for (int corner = 0; corner < 3; ++corner) {
            const int vertex = triangle.vertex[corner];
            const MD2TexCoord& st = source.texCoords[triangle.st[corner]];
            const float u = static_cast<float>(st.s) / skinWidth;
            const float w = static_cast<float>(st.t) / skinHeight;
            std::size_t slot = HashCorner(static_cast<std::uint32_t>(vertex), FloatBits(u),
                                          FloatBits(w)) & mask;
            std::int32_t found = -1;
            while (slots[slot] >= 0) {
                const std::int32_t candidate = slots[slot];
                if (sourceVertices[candidate] == vertex && texCoords[2 * candidate] == u &&
                    texCoords[2 * candidate + 1] == w) {
                    found = candidate;
                    break;
                }
                slot = (slot + 1) & mask;
            }
            if (found < 0) {
                found = static_cast<std::int32_t>(sourceVertices.size());
                slots[slot] = found;
                sourceVertices.push_back(vertex);
                texCoords.push_back(u);
                texCoords.push_back(w);
            }
            indices.push_back(static_cast<std::uint32_t>(found));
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
