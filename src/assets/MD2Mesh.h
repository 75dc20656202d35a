// SPDX-License-Identifier: GPL-3.0-or-later
// The indexed mesh of an MD2 model for the vertex-array and buffer-object drawing paths: one
// mesh vertex per distinct (MD2 vertex, texture coordinate) pair, with the current pose.
// Building and posing are plain C++; only the buffer functions need a GL context.
#pragma once

#include <cstdint>
#include <vector>

#include "assets/MD2File.h"

class MD2Mesh {
public:
    MD2Mesh() = default;
    ~MD2Mesh();
    MD2Mesh(const MD2Mesh&) = delete;
    MD2Mesh& operator=(const MD2Mesh&) = delete;

    // Builds the mesh from a decoded file (which must outlive the mesh). Mesh vertices appear in
    // the order their first corner appears, triangle by triangle, corner by corner; positions and
    // normals start at frame 0. The result is that of searching all mesh vertices made so far
    // for each corner, in expected time linear in the corner count: the mesh vertices made so
    // far are found by a hash keyed by the MD2 vertex and its texture coordinate.
    void Build(const MD2File& file, bool isStatic);

    // Poses every mesh vertex at frame a × (1 − blend) + frame b × blend, normals likewise (not
    // renormalised). Frame numbers outside the model are clamped into it. Asking again for the
    // pose the mesh already holds costs nothing, so objects sharing a model at the same frame
    // and time pose it once; with `upload` a pose the buffers do not hold yet goes into the
    // position and normal buffers, when they exist. The cost is that of streaming two key frames
    // into the pose: the key frames are kept in mesh order (see KeyFrameBytes), except for a
    // model of one frame or with more than two mesh vertices per MD2 vertex, which is posed
    // vertex by vertex.
    void SetPose(int frameA, int frameB, double blend, bool upload);

    // Buffer objects (GL context needed): texture coordinates, normals, positions, indices.
    // CreateBuffers does nothing when they exist; DeleteBuffers nothing when they do not.
    void CreateBuffers();
    void DeleteBuffers();
    bool HasBuffers() const { return buffersCreated; }
    // Buffer names in the order texture coordinates, positions, normals, indices.
    const unsigned int* BufferNames() const { return bufferNames; }

    // Static meshes (world geometry) use static instead of stream buffers for their pose.
    void SetStatic(bool staticMesh) { isStatic = staticMesh; }

    bool IsBuilt() const { return built; }
    int VertexCount() const { return static_cast<int>(sourceVertices.size()); }
    int IndexCount() const { return static_cast<int>(indices.size()); }
    // Memory held by the key frames in mesh order: 24 bytes per mesh vertex and frame, or 0
    // when the model is posed from the MD2 vertices directly.
    std::size_t KeyFrameBytes() const {
        return (keyPositions.size() + keyNormals.size()) * sizeof(float);
    }

    std::vector<int> sourceVertices;      // MD2 vertex each mesh vertex was made from
    std::vector<float> positions;         // 3 per mesh vertex, the current pose
    std::vector<float> texCoords;         // 2 per mesh vertex: s / skin width, t / skin height
    std::vector<float> normals;           // 3 per mesh vertex, the current pose
    std::vector<std::uint32_t> indices;   // 3 per triangle

private:
    void BuildKeyFrames();
    void Upload();

    const MD2File* file = nullptr;
    bool isStatic = false;
    bool built = false;
    bool buffersCreated = false;
    bool buffersHoldPose = false;  // the position and normal buffers match the arrays
    unsigned int bufferNames[4] = {0, 0, 0, 0};
    // Pose the arrays hold: frames and blend.
    int poseA = 0;
    int poseB = 0;
    double poseBlend = 0.0;
    // Every key frame's positions and normals laid out like `positions` and `normals`, frame
    // after frame, so that posing streams through memory without gathers or lookups.
    std::vector<float> keyPositions;
    std::vector<float> keyNormals;
};

// Interpolated position and normal of one MD2 vertex, shared by all drawing paths so that they
// produce the same numbers.
inline Vector3 Blend(const Vector3& a, const Vector3& b, double blend) {
    const float keep = static_cast<float>(1.0 - blend);
    const float take = static_cast<float>(blend);
    return a * keep + b * take;
}
