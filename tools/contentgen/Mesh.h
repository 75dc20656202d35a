// SPDX-License-Identifier: GPL-3.0-or-later
// Triangle meshes as the generator builds them: positions and normals in world units (y up,
// the model's front towards -z), texture coordinates per triangle corner, and up to two bones
// per vertex for posing. Triangles are counter-clockwise seen from outside; the MD2 writer
// turns them into the clockwise order the game treats as front.
#pragma once

#include <vector>

#include "Vec3.h"

namespace contentgen {

struct Vertex {
    Vec3 position;
    Vec3 normal;
    int bones[2] = {0, 0};
    double weights[2] = {1.0, 0.0};
};

// u, v: before texture mapping in metres across the surface; afterwards in texture repeats
// (v counted from the bottom edge of the image, as the game uploads images).
struct Corner {
    int vertex = 0;
    double u = 0.0;
    double v = 0.0;
};

struct Triangle {
    Corner corners[3];
};

class Mesh {
public:
    std::vector<Vertex> vertices;
    std::vector<Triangle> triangles;

    int AddVertex(Vec3 position, Vec3 normal);
    void AddTriangle(Corner a, Corner b, Corner c);
    // Two triangles a-b-c and a-c-d.
    void AddQuad(Corner a, Corner b, Corner c, Corner d);
    void Append(const Mesh& other);

    void Apply(const Transform& transform);
    void Translate(Vec3 offset) { Apply(Translation(offset)); }
    void Rotate(const Mat3& rotation) { Apply(Rotation(rotation)); }
    // Non-uniform scale about the origin; normals follow the inverse transpose.
    void ScaleBy(Vec3 factors);
    // Every vertex follows `bone` alone.
    void BindTo(int bone);
    // Reverses every triangle and normal (the inside of a shell).
    void FlipFaces();
    // A copy of every triangle facing the other way, so thin sheets show from both sides.
    void MakeDoubleSided();
};

}  // namespace contentgen
