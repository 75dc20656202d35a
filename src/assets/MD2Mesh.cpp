// SPDX-License-Identifier: GPL-3.0-or-later
// Building and posing the indexed mesh of an MD2 model.
#include "assets/MD2Mesh.h"

#include <algorithm>
#include <unordered_map>

#include "assets/MD2Normals.h"

namespace {
// The key frames are kept in mesh order unless that takes more than three times the memory of
// the decoded frames (24 bytes per mesh vertex against 16 per MD2 vertex): a model of nothing
// but seams could otherwise turn a small file into a huge allocation.
constexpr std::size_t kMaxMeshVerticesPerVertex = 2;

// One key for a corner's MD2 vertex and texture coordinate. Keying by (s, t) rather than by the
// floats s / skin width, t / skin height merges the same corners: two int16 values over one
// width lie at least 1 / width apart, while rounding either to a float moves it by less than
// 2^-8 / width, so distinct values never round to the same float.
std::uint64_t CornerKey(std::uint16_t vertex, const MD2TexCoord& st) {
    return (static_cast<std::uint64_t>(vertex) << 32) |
           (static_cast<std::uint64_t>(static_cast<std::uint16_t>(st.s)) << 16) |
           static_cast<std::uint64_t>(static_cast<std::uint16_t>(st.t));
}
}  // namespace

void MD2Mesh::Build(const MD2File& source, bool staticModel) {
    file = &source;
    isStatic = staticModel;
    sourceVertices.clear();
    texCoords.clear();
    indices.clear();
    indices.reserve(3 * source.triangles.size());

    // Mesh vertex made for each (MD2 vertex, texture coordinate) so far: the same answer as
    // searching every mesh vertex made so far, without the search.
    std::unordered_map<std::uint64_t, std::uint32_t> made;
    made.reserve(static_cast<std::size_t>(source.header.numVertices));
    const float width = static_cast<float>(source.header.skinWidth);
    const float height = static_cast<float>(source.header.skinHeight);
    for (const MD2Triangle& triangle : source.triangles) {
        for (int corner = 0; corner < 3; ++corner) {
            const std::uint16_t vertex = triangle.vertex[corner];
            const MD2TexCoord& st = source.texCoords[triangle.st[corner]];
            const auto [entry, isNew] = made.try_emplace(
                CornerKey(vertex, st), static_cast<std::uint32_t>(sourceVertices.size()));
            if (isNew) {
                sourceVertices.push_back(vertex);
                texCoords.push_back(static_cast<float>(st.s) / width);
                texCoords.push_back(static_cast<float>(st.t) / height);
            }
            indices.push_back(entry->second);
        }
    }

    positions.assign(3 * sourceVertices.size(), 0.0f);
    normals.assign(3 * sourceVertices.size(), 0.0f);
    BuildKeyFrames();
    poseA = poseB = -1;  // force the first pose
    SetPose(0, 0, 0.0, false);
    built = true;
}

namespace {
// One key frame's positions and normals in mesh order.
void CopyFrameInMeshOrder(const Vector3* frame, const std::vector<int>& sourceVertices,
                          float* position, float* normal) {
    for (const int source : sourceVertices) {
        const Vector3& v = frame[source];
        const Vector3& n = MD2Normal(v.extra);
        position[0] = v.x;
        position[1] = v.y;
        position[2] = v.z;
        normal[0] = n.x;
        normal[1] = n.y;
        normal[2] = n.z;
        position += 3;
        normal += 3;
    }
}
}  // namespace

void MD2Mesh::BuildKeyFrames() {
    keyPositions.clear();
    keyNormals.clear();
    const std::size_t count = sourceVertices.size();
    // A model of one frame has nothing to mix; its pose is the mesh as built.
    if (file->header.numFrames < 2 ||
        count > kMaxMeshVerticesPerVertex * static_cast<std::size_t>(file->header.numVertices))
        return;
    const std::size_t frames = static_cast<std::size_t>(file->header.numFrames);
    keyPositions.resize(frames * count * 3);
    keyNormals.resize(frames * count * 3);
    for (std::size_t f = 0; f < frames; ++f) {
        const std::size_t offset = f * count * 3;
        CopyFrameInMeshOrder(file->Frame(static_cast<int>(f)), sourceVertices,
                             keyPositions.data() + offset, keyNormals.data() + offset);
    }
}

namespace {
// position = a × keep + b × take, and the same for the normals; each written once. Every result
// rounds as Blend's does, so all drawing paths see the same numbers.
void MixKeyFrames(const float* __restrict positionA, const float* __restrict positionB,
                  const float* __restrict normalA, const float* __restrict normalB, float keep,
                  float take, float* __restrict position, float* __restrict normal,
                  std::size_t count) {
    // Two loops rather than one: three streams each instead of six keeps the prefetch simple,
    // and measures faster.
    for (std::size_t k = 0; k < count; ++k)
        position[k] = positionA[k] * keep + positionB[k] * take;
    for (std::size_t k = 0; k < count; ++k) normal[k] = normalA[k] * keep + normalB[k] * take;
}

// The same pose read through each mesh vertex's MD2 vertex, for models without key frames in
// mesh order.
void MixMD2Frames(const Vector3* a, const Vector3* b, double blend,
                  const std::vector<int>& sourceVertices, float* position, float* normal) {
    if (blend == 0.0) {
        // Frame a alone is a copy (x × 1 + y × 0 = x).
        CopyFrameInMeshOrder(a, sourceVertices, position, normal);
        return;
    }
    const std::size_t count = sourceVertices.size();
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
}  // namespace

void MD2Mesh::SetPose(int frameA, int frameB, double blend, bool upload) {
    if (file == nullptr || file->header.numFrames < 1) return;
    const int last = file->header.numFrames - 1;
    frameA = std::clamp(frameA, 0, last);
    frameB = std::clamp(frameB, 0, last);
    if (frameA != poseA || frameB != poseB || blend != poseBlend) {
        poseA = frameA;
        poseB = frameB;
        poseBlend = blend;
        buffersHoldPose = false;
        if (keyPositions.empty()) {
            MixMD2Frames(file->Frame(frameA), file->Frame(frameB), blend, sourceVertices,
                         positions.data(), normals.data());
        } else {
            const std::size_t floats = positions.size();
            const std::size_t offsetA = static_cast<std::size_t>(frameA) * floats;
            const std::size_t offsetB = static_cast<std::size_t>(frameB) * floats;
            if (blend == 0.0) {
                // Frame a alone is a copy (x × 1 + y × 0 = x).
                std::copy_n(keyPositions.data() + offsetA, floats, positions.data());
                std::copy_n(keyNormals.data() + offsetA, floats, normals.data());
            } else {
                MixKeyFrames(keyPositions.data() + offsetA, keyPositions.data() + offsetB,
                             keyNormals.data() + offsetA, keyNormals.data() + offsetB,
                             static_cast<float>(1.0 - blend), static_cast<float>(blend),
                             positions.data(), normals.data(), floats);
            }
        }
    }
    if (upload && buffersCreated && !buffersHoldPose) Upload();
}
