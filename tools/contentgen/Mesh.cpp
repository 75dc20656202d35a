// SPDX-License-Identifier: GPL-3.0-or-later
// Mesh editing helpers.
#include "Mesh.h"

#include <utility>

namespace contentgen {

int Mesh::AddVertex(Vec3 position, Vec3 normal) {
    Vertex vertex;
    vertex.position = position;
    vertex.normal = Normalized(normal);
    vertices.push_back(vertex);
    return static_cast<int>(vertices.size()) - 1;
}

void Mesh::AddTriangle(Corner a, Corner b, Corner c) { triangles.push_back({{a, b, c}}); }

// Splits the quad along the a–c diagonal. Both halves keep the winding of a, b, c, d.
void Mesh::AddQuad(Corner a, Corner b, Corner c, Corner d) {
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

void Mesh::Append(const Mesh& other) {
    // Corners of the appended mesh are shifted by the old vertex count. For example, with 10
    // existing vertices, index 0 of other becomes 10.
    int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    for (Triangle triangle : other.triangles) {
        for (Corner& corner : triangle.corners) corner.vertex += base;
        triangles.push_back(triangle);
    }
}

void Mesh::Apply(const Transform& transform) {
    for (Vertex& vertex : vertices) {
        vertex.position = transform.Apply(vertex.position);
        // Normals go through the direction transform without translation and are normalised again.
        vertex.normal = Normalized(transform.ApplyToDirection(vertex.normal));
    }
}

void Mesh::ScaleBy(Vec3 factors) {
    for (Vertex& vertex : vertices) {
        vertex.position = Scale(vertex.position, factors);
        // Dividing a normal by the scale keeps it perpendicular to the stretched surface. Scaling
        // (2, 1, 1) turns the normal (1, 1, 0) into (0.5, 1, 0) before normalising.
        vertex.normal = Normalized(
            {vertex.normal.x / factors.x, vertex.normal.y / factors.y, vertex.normal.z / factors.z});
    }
    // A mirroring scale turns the faces inside out; keep them facing outwards.
    if (factors.x * factors.y * factors.z < 0.0)
        for (Triangle& triangle : triangles) std::swap(triangle.corners[1], triangle.corners[2]);
}

void Mesh::BindTo(int bone) {
    for (Vertex& vertex : vertices) {
        // Binds the vertex entirely to one bone: the second slot repeats the bone with zero
        // weight.
        vertex.bones[0] = bone;
        vertex.bones[1] = bone;
        vertex.weights[0] = 1.0;
        vertex.weights[1] = 0.0;
    }
}

void Mesh::FlipFaces() {
    // Negating the normals and reversing the winding together keep the light and the culling in
    // agreement.
    for (Vertex& vertex : vertices) vertex.normal = -vertex.normal;
    for (Triangle& triangle : triangles) std::swap(triangle.corners[1], triangle.corners[2]);
}

void Mesh::MakeDoubleSided() {
    // The back faces are a copy with their own vertices, so the front and back normals stay
    // separate.
    Mesh back = *this;
    back.FlipFaces();
    Append(back);
}

}  // namespace contentgen
