// SPDX-License-Identifier: GPL-3.0-or-later
// Triangle-model collision: sphere, ray and model-against-model tests on a triangle soup.
//
// A model collects triangles (setTriangleNumber, addTriangle), is made ready once by finalize
// (which keeps one of each set of triangles with the same corners and builds a bounding-volume
// hierarchy; triangles added afterwards are ignored) and is then placed in the world by
// setTransform. Queries take world coordinates and bring them into the model's own frame, so a
// model moved every frame costs nothing but the new matrix. The transform must be rigid
// (rotation and translation): a scale would change the distances the queries measure. Queries
// allocate nothing; a query on a model that is not finalized, or that has no triangles, reports
// no contact.
//
// Touching counts: a sphere whose centre is exactly `radius` from a triangle hits it, a ray that
// grazes an edge hits it, two triangles that share only a point collide. Degenerate triangles
// (zero area) are kept as the segments or points they are.
//
// After a query that reported a contact, getCollidingTriangles and getCollisionPoint describe
// it: in world coordinates, or in the model's own coordinates when asked. A query that found no
// contact leaves the previous report as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CollisionModel3D {
public:
    // `isStatic` is kept for the callers that state it; every model may be moved.
    explicit CollisionModel3D(bool isStatic);

    // A hint of how many triangles follow, so that they are stored without regrowing.
    void setTriangleNumber(int count);
    void addTriangle(float x1, float y1, float z1, float x2, float y2, float z2, float x3,
                     float y3, float z3);
    void addTriangle(const float v1[3], const float v2[3], const float v3[3]);
    // Builds the hierarchy. Calling it again does nothing.
    void finalize();

    // Column-major 4x4 matrix as OpenGL keeps it (element 12..14 is the translation).
    void setTransform(const float matrix[16]);

    // True when some triangle of this model and some triangle of `other` intersect.
    // `accuracyDepth` is accepted for the callers that pass it; the test is always exact. With
    // `maxProcessingTime` above 0 (milliseconds) a test that has found nothing by then gives up
    // and reports no contact; 0 tests completely. `otherTransform`, when given, places `other`
    // instead of its own transform. Reports the pair found (this model's triangle first) and a
    // point common to both.
    bool collision(CollisionModel3D* other, int accuracyDepth = -1, int maxProcessingTime = 0,
                   const float* otherTransform = nullptr);

    // Does the segment origin + t * direction, t in [segmentMin, segmentMax], hit a triangle?
    // t is measured in lengths of `direction`. With `closest` the nearest hit is reported,
    // otherwise the first one found. A zero direction hits nothing.
    bool rayCollision(const float origin[3], const float direction[3], bool closest = false,
                      float segmentMin = 0.0f, float segmentMax = 3.4e38f);

    // Is some triangle within `radius` of `centre`? Reports the nearest triangle and its point
    // nearest to the centre.
    bool sphereCollision(const float centre[3], float radius);

    // The triangles of the last contact: this model's into `triangle1`, the other model's into
    // `triangle2` (after a ray or sphere test it repeats the first). Nine floats each. False
    // when there has been no contact yet.
    bool getCollidingTriangles(float triangle1[9], float triangle2[9], bool modelCoordinates = true);
    bool getCollisionPoint(float point[3], bool modelCoordinates = true);

    // The triangles kept by finalize (before it, those added).
    int TriangleCount() const { return static_cast<int>(triangles.size() / 9); }
    // Bytes this model keeps for its triangles and hierarchy (not counting the object itself).
    std::size_t MemoryBytes() const;

    // One node of the flattened hierarchy: an inner node's children are at `offset` and
    // `offset` + 1; a leaf holds `count` triangles from triangle `offset` in leaf order.
    struct Node {
        float min[3];
        std::uint32_t offset;
        float max[3];
        std::uint32_t count;  // 0 for an inner node
    };

private:
    void ToModel(const float world[3], double model[3]) const;
    void RotateToModel(const float world[3], double model[3]) const;
    // Records a contact with own triangle `triangle` at `point` (model coordinates); `other`
    // is the other model's triangle in its own coordinates and `otherPlacement` its matrix,
    // or null after a ray or sphere test.
    void Report(std::uint32_t triangle, const double point[3], const float* other,
                const float* otherPlacement);

    bool finalized = false;
    // Triangles, nine floats each: in addTriangle order until finalize, in leaf order after.
    std::vector<float> triangles;
    std::vector<Node> nodes;
    float transform[16];
    // The last contact in model coordinates, with the placements it was found in.
    bool hasContact = false;
    float triangleModel[9] = {};
    float otherModel[9] = {};
    double pointModel[3] = {};
    float contactTransform[16] = {};
    float otherTransform[16] = {};
};

// The library's factory; the caller deletes the model.
CollisionModel3D* newCollisionModel3D(bool isStatic = false);
