// SPDX-License-Identifier: GPL-3.0-or-later
// Collision models: triangle storage, placement and the hierarchy walks of the three queries.
#include "platform/CollisionModel3D.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <numeric>

#include "platform/CollisionGeometry.h"
#include "platform/CollisionHierarchy.h"

using collision::Vec;

namespace {

// A walk visits at most one pending sibling per level; pairs of two walks add their depths.
constexpr int kStackSize = 2 * collision::kMaxDepth + 8;
constexpr int kMaxLeafCorners = 3 * collision::kMaxLeafTriangles;
constexpr float kBoxSlack = 1e-5f;
// Leaf pairs between two looks at the clock of a time-limited model test.
constexpr int kLeafPairsPerClockCheck = 8;

const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// In float: the boxes only steer the walk, and a box a rounding away from touching is entered
// anyway through the slack the callers add.
float BoxDistance2(const CollisionModel3D::Node& node, const float p[3]) {
    float sum = 0.0f;
    for (int k = 0; k < 3; ++k) {
        const float below = node.min[k] - p[k], above = p[k] - node.max[k];
        const float outside = below > 0.0f ? below : (above > 0.0f ? above : 0.0f);
        sum += outside * outside;
    }
    return sum;
}

float TriangleBoxDistance2(const float* t, const float p[3]) {
    float sum = 0.0f;
    for (int k = 0; k < 3; ++k) {
        const float low = std::min(t[k], std::min(t[3 + k], t[6 + k]));
        const float high = std::max(t[k], std::max(t[3 + k], t[6 + k]));
        const float below = low - p[k], above = p[k] - high;
        const float outside = below > 0.0f ? below : (above > 0.0f ? above : 0.0f);
        sum += outside * outside;
    }
    return sum;
}

// The ray's entry parameter of a box, clipped to [low, high]; false when it misses. Axes along
// which the ray does not move test the origin against the slab instead.
struct Ray {
    float origin[3];
    float inverse[3];
    bool moves[3];

    bool Enters(const CollisionModel3D::Node& node, float low, float high, float& entry) const {
        for (int k = 0; k < 3; ++k) {
            if (!moves[k]) {
                if (origin[k] < node.min[k] || origin[k] > node.max[k]) return false;
                continue;
            }
            float near = (node.min[k] - origin[k]) * inverse[k];
            float far = (node.max[k] - origin[k]) * inverse[k];
            if (near > far) std::swap(near, far);
            low = std::max(low, near);
            high = std::min(high, far);
        }
        // Rounding slack, so that a grazing ray still reaches the exact triangle test.
        if (low > high + kBoxSlack * (std::fabs(high) + 1.0f)) return false;
        entry = low;
        return true;
    }
};

double Volume(const CollisionModel3D::Node& node) {
    return (double(node.max[0]) - node.min[0]) * (double(node.max[1]) - node.min[1]) *
           (double(node.max[2]) - node.min[2]);
}

Vec Corner(const float* triangle, int corner) { return collision::MakeVec(triangle + corner * 3); }

bool Finite(const float* values, int count) {
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(values[i])) return false;
    }
    return true;
}

// A triangle's corners in a fixed order, so that one surface given twice (in any corner order)
// compares equal.
std::array<float, 9> SortedCorners(const float* t) {
    std::array<const float*, 3> c = {t, t + 3, t + 6};
    std::sort(c.begin(), c.end(), [](const float* a, const float* b) { return std::lexicographical_compare(a, a + 3, b, b + 3); });
    std::array<float, 9> key;
    for (int v = 0; v < 3; ++v) std::copy_n(c[v], 3, key.begin() + v * 3);
    return key;
}

// Keeps the first of each set of triangles covering the same corners. Copies add nothing to
// any answer, and many copies on top of each other would make every pair test between two
// models quadratic in them.
void DropRepeatedTriangles(std::vector<float>& triangles) {
    const std::size_t count = triangles.size() / 9;
    std::vector<std::array<float, 9>> keys(count);
    for (std::size_t i = 0; i < count; ++i) keys[i] = SortedCorners(&triangles[i * 9]);
    std::vector<std::uint32_t> order(count);
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return keys[a] < keys[b]; });
    std::vector<char> keep(count, 1);
    for (std::size_t i = 1; i < count; ++i) {
        if (keys[order[i]] == keys[order[i - 1]]) keep[order[i]] = 0;
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (!keep[i]) continue;
        if (kept != i) std::copy_n(&triangles[i * 9], 9, &triangles[kept * 9]);
        ++kept;
    }
    triangles.resize(kept * 9);
}

// Rigid placement: world = R * model + t, R and t taken from a column-major matrix.
void Apply(const float* m, const double in[3], double out[3]) {
    for (int i = 0; i < 3; ++i) {
        out[i] = m[i] * in[0] + m[4 + i] * in[1] + m[8 + i] * in[2] + m[12 + i];
    }
}

void ApplyToTriangle(const float* m, const float* in, float* out) {
    for (int v = 0; v < 3; ++v) {
        const double p[3] = {in[v * 3], in[v * 3 + 1], in[v * 3 + 2]};
        double q[3];
        Apply(m, p, q);
        for (int k = 0; k < 3; ++k) out[v * 3 + k] = static_cast<float>(q[k]);
    }
}

}  // namespace

CollisionModel3D::CollisionModel3D(bool /*isStatic*/) {
    std::copy_n(kIdentity, 16, transform);
}

CollisionModel3D* newCollisionModel3D(bool isStatic) { return new CollisionModel3D(isStatic); }

void CollisionModel3D::setTriangleNumber(int count) {
    if (!finalized && count > 0) triangles.reserve(static_cast<std::size_t>(count) * 9);
}

void CollisionModel3D::addTriangle(float x1, float y1, float z1, float x2, float y2, float z2,
                                   float x3, float y3, float z3) {
    if (finalized) return;
    const float corners[9] = {x1, y1, z1, x2, y2, z2, x3, y3, z3};
    triangles.insert(triangles.end(), corners, corners + 9);
}

void CollisionModel3D::addTriangle(const float v1[3], const float v2[3], const float v3[3]) {
    addTriangle(v1[0], v1[1], v1[2], v2[0], v2[1], v2[2], v3[0], v3[1], v3[2]);
}

void CollisionModel3D::finalize() {
    if (finalized) return;
    finalized = true;
    // A corner at infinity or not a number has no place in space; such triangles are dropped.
    std::vector<float> kept;
    kept.reserve(triangles.size());
    for (std::size_t i = 0; i + 9 <= triangles.size(); i += 9) {
        if (Finite(&triangles[i], 9)) kept.insert(kept.end(), &triangles[i], &triangles[i] + 9);
    }
    triangles.swap(kept);
    DropRepeatedTriangles(triangles);
    collision::BuildHierarchy(triangles, nodes);
    triangles.shrink_to_fit();
}

std::size_t CollisionModel3D::MemoryBytes() const {
    return triangles.capacity() * sizeof(float) + nodes.capacity() * sizeof(Node);
}

void CollisionModel3D::setTransform(const float matrix[16]) {
    // Queries undo it with the transposed rotation, which is its inverse for a rigid one.
    std::copy_n(matrix, 16, transform);
}

void CollisionModel3D::ToModel(const float world[3], double model[3]) const {
    const double d[3] = {double(world[0]) - transform[12], double(world[1]) - transform[13],
                         double(world[2]) - transform[14]};
    for (int i = 0; i < 3; ++i) {
        model[i] = transform[i * 4] * d[0] + transform[i * 4 + 1] * d[1] + transform[i * 4 + 2] * d[2];
    }
}

void CollisionModel3D::RotateToModel(const float world[3], double model[3]) const {
    for (int i = 0; i < 3; ++i) {
        model[i] = transform[i * 4] * double(world[0]) + transform[i * 4 + 1] * double(world[1]) +
                   transform[i * 4 + 2] * double(world[2]);
    }
}

void CollisionModel3D::Report(std::uint32_t triangle, const double point[3], const float* other,
                              const float* otherPlacement) {
    // Only copies: the world coordinates are worked out when asked for, from the placements
    // as they were now.
    hasContact = true;
    std::copy_n(&triangles[static_cast<std::size_t>(triangle) * 9], 9, triangleModel);
    std::copy_n(transform, 16, contactTransform);
    const bool twoModels = other != nullptr;
    std::copy_n(twoModels ? other : triangleModel, 9, otherModel);
    std::copy_n(twoModels ? otherPlacement : transform, 16, otherTransform);
    for (int k = 0; k < 3; ++k) pointModel[k] = point[k];
}

bool CollisionModel3D::sphereCollision(const float centre[3], float radius) {
    if (nodes.empty() || !(radius >= 0.0f) || !Finite(centre, 3)) return false;
    double c[3];
    ToModel(centre, c);
    const Vec p{c[0], c[1], c[2]};
    const float boxCentre[3] = {static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2])};
    // The search radius shrinks to the nearest triangle found so far.
    double best2 = double(radius) * double(radius);
    std::int64_t found = -1;
    Vec bestPoint;
    std::uint32_t stack[kStackSize];
    int top = 0;
    if (BoxDistance2(nodes[0], boxCentre) <= static_cast<float>(best2) * (1.0f + kBoxSlack) + kBoxSlack) {
        stack[top++] = 0;
    }
    while (top > 0) {
        const Node& node = nodes[stack[--top]];
        const float reach = static_cast<float>(best2) * (1.0f + kBoxSlack) + kBoxSlack;
        if (node.count == 0) {
            // Children are tested here, so that only those within reach are pushed.
            const float a = BoxDistance2(nodes[node.offset], boxCentre);
            const float b = BoxDistance2(nodes[node.offset + 1], boxCentre);
            // The nearer on top: the nearest triangle found early shrinks the reach.
            const std::uint32_t nearer = a <= b ? node.offset : node.offset + 1;
            const std::uint32_t farther = a <= b ? node.offset + 1 : node.offset;
            if (std::max(a, b) <= reach) stack[top++] = farther;
            if (std::min(a, b) <= reach) stack[top++] = nearer;
            continue;
        }
        if (BoxDistance2(node, boxCentre) > reach) continue;
        for (std::uint32_t i = node.offset; i < node.offset + node.count; ++i) {
            const float* t = &triangles[static_cast<std::size_t>(i) * 9];
            if (TriangleBoxDistance2(t, boxCentre) > static_cast<float>(best2) * (1.0f + kBoxSlack) + kBoxSlack) {
                continue;
            }
            const Vec q = collision::ClosestPointOnTriangle(p, Corner(t, 0), Corner(t, 1), Corner(t, 2));
            const Vec d = q - p;
            const double distance2 = collision::Dot(d, d);
            if (distance2 <= best2) {
                best2 = distance2;
                found = i;
                bestPoint = q;
            }
        }
    }
    if (found < 0) return false;
    const double point[3] = {bestPoint.x, bestPoint.y, bestPoint.z};
    Report(static_cast<std::uint32_t>(found), point, nullptr, nullptr);
    return true;
}

bool CollisionModel3D::rayCollision(const float origin[3], const float direction[3], bool closest,
                                    float segmentMin, float segmentMax) {
    if (nodes.empty() || !Finite(origin, 3) || !Finite(direction, 3)) return false;
    if (!(segmentMin <= segmentMax)) return false;
    double o[3], d[3];
    ToModel(origin, o);
    RotateToModel(direction, d);
    if (d[0] == 0.0 && d[1] == 0.0 && d[2] == 0.0) return false;
    Ray ray;
    for (int k = 0; k < 3; ++k) {
        ray.origin[k] = static_cast<float>(o[k]);
        ray.moves[k] = static_cast<float>(d[k]) != 0.0f;
        ray.inverse[k] = ray.moves[k] ? 1.0f / static_cast<float>(d[k]) : 0.0f;
    }
    const Vec rayOrigin{o[0], o[1], o[2]};
    const Vec rayDirection{d[0], d[1], d[2]};
    const double low = segmentMin;
    double high = segmentMax;
    std::int64_t found = -1;
    std::uint32_t stack[kStackSize];
    int top = 0;
    float entry = 0.0f;
    if (ray.Enters(nodes[0], segmentMin, segmentMax, entry)) stack[top++] = 0;
    while (top > 0) {
        const Node& node = nodes[stack[--top]];
        if (node.count == 0) {
            // Nearer child on top, so that a closest search shrinks its segment early.
            float entryA = 0.0f, entryB = 0.0f;
            const float clipHigh = static_cast<float>(high);
            const bool a = ray.Enters(nodes[node.offset], segmentMin, clipHigh, entryA);
            const bool b = ray.Enters(nodes[node.offset + 1], segmentMin, clipHigh, entryB);
            if (a && b) {
                const bool aFirst = entryA <= entryB;
                stack[top++] = aFirst ? node.offset + 1 : node.offset;
                stack[top++] = aFirst ? node.offset : node.offset + 1;
            } else if (a) {
                stack[top++] = node.offset;
            } else if (b) {
                stack[top++] = node.offset + 1;
            }
            continue;
        }
        for (std::uint32_t i = node.offset; i < node.offset + node.count; ++i) {
            const float* t = &triangles[static_cast<std::size_t>(i) * 9];
            double hit = 0.0;
            if (collision::RayHitsTriangle(rayOrigin, rayDirection, Corner(t, 0), Corner(t, 1), Corner(t, 2), low, high,
                                           hit)) {
                found = i;
                high = hit;
                if (!closest) break;
            }
        }
        if (found >= 0 && !closest) break;
    }
    if (found < 0) return false;
    const double point[3] = {o[0] + d[0] * high, o[1] + d[1] * high, o[2] + d[2] * high};
    Report(static_cast<std::uint32_t>(found), point, nullptr, nullptr);
    return true;
}

bool CollisionModel3D::collision(CollisionModel3D* other, int /*accuracyDepth*/,
                                 int maxProcessingTime, const float* otherTransform) {
    if (other == nullptr || nodes.empty() || other->nodes.empty()) return false;
    using Clock = std::chrono::steady_clock;
    const bool limited = maxProcessingTime > 0;
    const Clock::time_point deadline = limited ? Clock::now() + std::chrono::milliseconds(maxProcessingTime)
                                               : Clock::time_point();
    int leafPairsUntilCheck = kLeafPairsPerClockCheck;
    const float* placement = otherTransform != nullptr ? otherTransform : other->transform;
    // The other model's frame expressed in this one's: relative = inverse(this) * other.
    double rotation[3][3], translation[3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            rotation[i][j] = 0.0;
            for (int k = 0; k < 3; ++k) rotation[i][j] += double(transform[i * 4 + k]) * placement[j * 4 + k];
        }
        translation[i] = 0.0;
        for (int k = 0; k < 3; ++k) {
            translation[i] += double(transform[i * 4 + k]) * (double(placement[12 + k]) - transform[12 + k]);
        }
    }
    auto toHere = [&](const float* p) {
        return Vec{rotation[0][0] * p[0] + rotation[0][1] * p[1] + rotation[0][2] * p[2] + translation[0],
                   rotation[1][0] * p[0] + rotation[1][1] * p[1] + rotation[1][2] * p[2] + translation[1],
                   rotation[2][0] * p[0] + rotation[2][1] * p[1] + rotation[2][2] * p[2] + translation[2]};
    };
    // The other node's box, turned into this frame, as the box around it.
    auto overlaps = [&](const Node& mine, const Node& theirs) {
        for (int i = 0; i < 3; ++i) {
            double centre = translation[i], extent = 0.0;
            for (int j = 0; j < 3; ++j) {
                const double c = 0.5 * (double(theirs.min[j]) + theirs.max[j]);
                const double e = 0.5 * (double(theirs.max[j]) - theirs.min[j]);
                centre += rotation[i][j] * c;
                extent += std::fabs(rotation[i][j]) * e;
            }
            // A little slack for the rounding of the turn: touching boxes must not be missed.
            extent += 1e-9 * (std::fabs(centre) + extent);
            if (centre - extent > mine.max[i] || centre + extent < mine.min[i]) return false;
        }
        return true;
    };
    std::uint32_t stack[2 * kStackSize][2];
    int top = 0;
    stack[top][0] = 0;
    stack[top][1] = 0;
    ++top;
    while (top > 0) {
        --top;
        const Node& mine = nodes[stack[top][0]];
        const Node& theirs = other->nodes[stack[top][1]];
        const std::uint32_t mineIndex = stack[top][0], theirIndex = stack[top][1];
        if (!overlaps(mine, theirs)) continue;
        if (mine.count != 0 && theirs.count != 0) {
            if (limited && --leafPairsUntilCheck == 0) {
                if (Clock::now() >= deadline) return false;
                leafPairsUntilCheck = kLeafPairsPerClockCheck;
            }
            Vec moved[kMaxLeafCorners];
            for (std::uint32_t j = 0; j < theirs.count; ++j) {
                const float* t = &other->triangles[static_cast<std::size_t>(theirs.offset + j) * 9];
                for (int v = 0; v < 3; ++v) moved[j * 3 + v] = toHere(t + v * 3);
            }
            for (std::uint32_t i = mine.offset; i < mine.offset + mine.count; ++i) {
                const float* t = &triangles[static_cast<std::size_t>(i) * 9];
                const Vec a[3] = {Corner(t, 0), Corner(t, 1), Corner(t, 2)};
                for (std::uint32_t j = 0; j < theirs.count; ++j) {
                    Vec point;
                    if (!collision::TrianglesIntersect(a, &moved[j * 3], point)) continue;
                    const double p[3] = {point.x, point.y, point.z};
                    Report(i, p, &other->triangles[static_cast<std::size_t>(theirs.offset + j) * 9],
                           placement);
                    return true;
                }
            }
            continue;
        }
        // Descend the side that is not a leaf, the larger one when both are inner nodes.
        const bool splitMine = theirs.count != 0 ||
                               (mine.count == 0 && Volume(mine) >= Volume(theirs));
        if (splitMine) {
            stack[top][0] = mine.offset;
            stack[top][1] = theirIndex;
            ++top;
            stack[top][0] = mine.offset + 1;
            stack[top][1] = theirIndex;
            ++top;
        } else {
            stack[top][0] = mineIndex;
            stack[top][1] = theirs.offset;
            ++top;
            stack[top][0] = mineIndex;
            stack[top][1] = theirs.offset + 1;
            ++top;
        }
    }
    return false;
}

bool CollisionModel3D::getCollidingTriangles(float triangle1[9], float triangle2[9],
                                             bool modelCoordinates) {
    if (!hasContact) return false;
    if (modelCoordinates) {
        std::copy_n(triangleModel, 9, triangle1);
        std::copy_n(otherModel, 9, triangle2);
    } else {
        ApplyToTriangle(contactTransform, triangleModel, triangle1);
        ApplyToTriangle(otherTransform, otherModel, triangle2);
    }
    return true;
}

bool CollisionModel3D::getCollisionPoint(float point[3], bool modelCoordinates) {
    if (!hasContact) return false;
    double world[3];
    if (!modelCoordinates) Apply(contactTransform, pointModel, world);
    for (int k = 0; k < 3; ++k) point[k] = static_cast<float>(modelCoordinates ? pointModel[k] : world[k]);
    return true;
}
