// SPDX-License-Identifier: GPL-3.0-or-later
// The exact tests between one triangle and a point, a ray or another triangle, used by the
// collision models' leaves. Computed in double precision from float input; degenerate triangles
// (zero area) behave as the segments or points they are, and nothing divides by zero.
#pragma once

namespace collision {

struct Vec {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

inline Vec MakeVec(const float* p) { return {p[0], p[1], p[2]}; }
inline Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec operator*(Vec a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec CrossProduct(Vec a, Vec b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The point of triangle (a, b, c) nearest to p.
Vec ClosestPointOnTriangle(Vec p, Vec a, Vec b, Vec c);

// Ray origin + t * direction against triangle (a, b, c), edges included. On a hit with t in
// [tMin, tMax], stores t and returns true. A ray lying in a triangle's plane does not hit it;
// a degenerate triangle is hit where the ray crosses or runs along its segment or point, which
// only exactly placed input does.
bool RayHitsTriangle(Vec origin, Vec direction, Vec a, Vec b, Vec c, double tMin, double tMax,
                     double& t);

// Do triangles a[0..2] and b[0..2] share a point? Stores one common point. Coplanar triangles,
// triangles touching at an edge or a vertex, and degenerate triangles are handled.
bool TrianglesIntersect(const Vec a[3], const Vec b[3], Vec& point);

}  // namespace collision
