// SPDX-License-Identifier: GPL-3.0-or-later
// The collision library against a brute-force oracle: every triangle tested, in double
// precision, written independently of the library. Seeded random meshes (with some degenerate
// triangles), rigid placements, spheres, rays and mesh pairs. Wherever the oracle's distance to
// a contact exceeds kMargin the answers must agree exactly; closer cases may go either way. Every
// reported contact must lie on the reported triangle, which must be one of the mesh's. Then the
// corners: rays from far away through an edge two triangles share, and shapes placed exactly
// on a lattice (coplanar, touching, segments and points), where every case is decided.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "platform/CollisionModel3D.h"

namespace {

constexpr double kMargin = 1e-4;

struct V {
    double x, y, z;
};
V operator+(V a, V b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V operator-(V a, V b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V operator*(V a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double Dot(V a, V b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V Cross(V a, V b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Length(V a) { return std::sqrt(Dot(a, a)); }

struct Tri {
    V p[3];
};

// Distance from p to segment ab (a point when a == b).
double SegmentDistance(V p, V a, V b) {
    const V ab = b - a;
    const double l2 = Dot(ab, ab);
    const double t = l2 > 0 ? std::clamp(Dot(p - a, ab) / l2, 0.0, 1.0) : 0.0;
    return Length(p - (a + ab * t));
}

// Distance between segments ab and cd: the endpoints against the other segment, or the closest
// points of the two lines when both fall inside.
double SegmentSegmentDistance(V a, V b, V c, V d) {
    double best = std::min({SegmentDistance(a, c, d), SegmentDistance(b, c, d),
                            SegmentDistance(c, a, b), SegmentDistance(d, a, b)});
    // Interior minimum: the closest points of the two lines, if both fall inside.
    const V u = b - a, v = d - c, w = a - c;
    const double A = Dot(u, u), B = Dot(u, v), C = Dot(v, v), D = Dot(u, w), E = Dot(v, w);
    const double den = A * C - B * B;
    if (den > 1e-18 * A * C) {
        const double s = (B * E - C * D) / den, t = (A * E - B * D) / den;
        if (s >= 0 && s <= 1 && t >= 0 && t <= 1) best = std::min(best, Length((a + u * s) - (c + v * t)));
    }
    return best;
}

bool Degenerate(const Tri& t) {
    const V n = Cross(t.p[1] - t.p[0], t.p[2] - t.p[0]);
    return Length(n) <= 1e-12 * (1.0 + Dot(t.p[1] - t.p[0], t.p[1] - t.p[0]));
}

// Signed distance of p from the line of edge (a, b) inside the plane with unit normal n:
// positive on the triangle's side.
double EdgeInset(V p, V a, V b, V n) {
    V inward = Cross(n, b - a);
    const double l = Length(inward);
    if (l == 0) return -1;
    return Dot(p - a, inward * (1.0 / l));
}

// Point-triangle distance: the plane when the foot is inside, else the nearest edge.
double PointTriangleDistance(V p, const Tri& t) {
    double edges = std::min({SegmentDistance(p, t.p[0], t.p[1]), SegmentDistance(p, t.p[1], t.p[2]),
                             SegmentDistance(p, t.p[2], t.p[0])});
    if (Degenerate(t)) return edges;
    V n = Cross(t.p[1] - t.p[0], t.p[2] - t.p[0]);
    n = n * (1.0 / Length(n));
    // Orient the edges so that inward is positive for either winding.
    const double h = Dot(p - t.p[0], n);
    const V foot = p - n * h;
    if (EdgeInset(foot, t.p[0], t.p[1], n) >= 0 && EdgeInset(foot, t.p[1], t.p[2], n) >= 0 &&
        EdgeInset(foot, t.p[2], t.p[0], n) >= 0)
        return std::fabs(h);
    return edges;
}

// Segment ab against triangle t: 0 when they cross, else their distance; `inset` gets how far
// a crossing lies inside the triangle's edges and the segment's ends (negative when none).
double SegmentTriangle(V a, V b, const Tri& t, double& inset) {
    inset = -1;
    const double fromEnds = std::min(PointTriangleDistance(a, t), PointTriangleDistance(b, t));
    double edges = fromEnds;
    for (int e = 0; e < 3; ++e) edges = std::min(edges, SegmentSegmentDistance(a, b, t.p[e], t.p[(e + 1) % 3]));
    if (Degenerate(t)) return edges;
    V n = Cross(t.p[1] - t.p[0], t.p[2] - t.p[0]);
    n = n * (1.0 / Length(n));
    const double da = Dot(a - t.p[0], n), db = Dot(b - t.p[0], n);
    if ((da > 0 && db > 0) || (da < 0 && db < 0) || da == db) return edges;
    const double s = da / (da - db);
    const V x = a + (b - a) * s;
    const double in = std::min({EdgeInset(x, t.p[0], t.p[1], n), EdgeInset(x, t.p[1], t.p[2], n),
                                EdgeInset(x, t.p[2], t.p[0], n)});
    if (in < 0) return edges;
    // How far the crossing is from the segment's ends, and from being a grazing one.
    const double length = Length(b - a);
    inset = std::min({in, s * length, (1 - s) * length, std::fabs(da), std::fabs(db)});
    return 0;
}

class Random {
public:
    explicit Random(std::uint32_t seed) : engine(seed) {}
    double Uniform(double low, double high) {
        return low + (high - low) * (static_cast<double>(engine()) / 4294967296.0);
    }
    V Point(double extent) { return {Uniform(-extent, extent), Uniform(-extent, extent), Uniform(-extent, extent)}; }
    V Unit() {
        for (;;) {
            const V v = Point(1.0);
            const double l = Length(v);
            if (l > 0.1 && l <= 1.0) return v * (1.0 / l);
        }
    }
    int Int(int n) { return static_cast<int>(engine() % static_cast<std::uint32_t>(n)); }

private:
    std::mt19937 engine;
};

// A random rigid placement (turn about a random axis, then a shift), column-major floats.
void RandomPlacement(Random& random, float m[16]) {
    const V axis = random.Unit();
    const double a = random.Uniform(0, 6.283185307179586);
    const double c = std::cos(a), s = std::sin(a), k = 1 - c;
    const double r[3][3] = {{axis.x * axis.x * k + c, axis.x * axis.y * k - axis.z * s, axis.x * axis.z * k + axis.y * s},
                            {axis.y * axis.x * k + axis.z * s, axis.y * axis.y * k + c, axis.y * axis.z * k - axis.x * s},
                            {axis.z * axis.x * k - axis.y * s, axis.z * axis.y * k + axis.x * s, axis.z * axis.z * k + c}};
    for (int i = 0; i < 16; ++i) m[i] = 0;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) m[col * 4 + row] = static_cast<float>(r[row][col]);
    const V shift = random.Point(3.0);
    m[12] = static_cast<float>(shift.x);
    m[13] = static_cast<float>(shift.y);
    m[14] = static_cast<float>(shift.z);
    m[15] = 1;
}

V Place(const float* m, const float* p) {
    return {double(m[0]) * p[0] + double(m[4]) * p[1] + double(m[8]) * p[2] + m[12],
            double(m[1]) * p[0] + double(m[5]) * p[1] + double(m[9]) * p[2] + m[13],
            double(m[2]) * p[0] + double(m[6]) * p[1] + double(m[10]) * p[2] + m[14]};
}

struct Mesh {
    std::vector<float> corners;  // nine per triangle, model coordinates
    std::vector<Tri> world;      // the same, placed, in double
    std::unique_ptr<CollisionModel3D> model;
};

// Random triangles around random centres in a box of half-size `extent`; about one in ten
// degenerate.
Mesh RandomMesh(Random& random, int count, const float placement[16], double extent = 4.0) {
    Mesh mesh;
    for (int i = 0; i < count; ++i) {
        const V centre = random.Point(extent);
        V p[3];
        const double size = random.Uniform(0.05, 1.5);
        for (V& corner : p) corner = centre + random.Point(size);
        switch (random.Int(30)) {
        case 0: p[1] = p[0]; break;                                       // duplicate corner
        case 1: p[2] = p[0] + (p[1] - p[0]) * random.Uniform(-1, 2); break;  // collinear
        case 2: p[1] = p[0]; p[2] = p[0]; break;                          // a point
        default: break;
        }
        for (const V& corner : p) {
            mesh.corners.push_back(static_cast<float>(corner.x));
            mesh.corners.push_back(static_cast<float>(corner.y));
            mesh.corners.push_back(static_cast<float>(corner.z));
        }
    }
    mesh.model.reset(newCollisionModel3D(false));
    mesh.model->setTriangleNumber(count);
    for (int i = 0; i < count; ++i) {
        const float* c = &mesh.corners[static_cast<std::size_t>(i) * 9];
        mesh.model->addTriangle(c, c + 3, c + 6);
        mesh.world.push_back({Place(placement, c), Place(placement, c + 3), Place(placement, c + 6)});
    }
    mesh.model->finalize();
    mesh.model->setTransform(placement);
    return mesh;
}

// The reported triangle (nine floats, world) is one of `triangles` to within the margin.
bool IsOneOf(const float* reported, const std::vector<Tri>& triangles, double margin = kMargin) {
    for (const Tri& t : triangles) {
        bool same = true;
        for (int v = 0; v < 3 && same; ++v) {
            same = Length(t.p[v] - V{reported[v * 3], reported[v * 3 + 1], reported[v * 3 + 2]}) < margin;
        }
        if (same) return true;
    }
    return false;
}

Tri AsTri(const float* f) {
    return {{{f[0], f[1], f[2]}, {f[3], f[4], f[5]}, {f[6], f[7], f[8]}}};
}

V AsV(const float* f) { return {f[0], f[1], f[2]}; }

// Tally of decided and undecided cases, so that a test cannot pass by deciding nothing.
struct Tally {
    int decided = 0;
    int hits = 0;
    int misses = 0;
};

}  // namespace

TEST(CollisionOracle, SpheresAgreeWithBruteForce) {
    Random random(1234);
    Tally tally;
    for (int meshIndex = 0; meshIndex < 20; ++meshIndex) {
        float placement[16];
        RandomPlacement(random, placement);
        Mesh mesh = RandomMesh(random, 150, placement);
        for (int query = 0; query < 150; ++query) {
            const V centre = random.Point(5.0) + AsV(placement + 12);
            const float c[3] = {static_cast<float>(centre.x), static_cast<float>(centre.y), static_cast<float>(centre.z)};
            const float radius = static_cast<float>(random.Uniform(0.0, 1.2));
            double nearest = 1e300;
            for (const Tri& t : mesh.world) nearest = std::min(nearest, PointTriangleDistance(AsV(c), t));
            const bool hit = mesh.model->sphereCollision(c, radius);
            if (std::fabs(nearest - radius) <= kMargin) continue;
            ++tally.decided;
            ASSERT_EQ(hit, nearest <= radius) << "mesh " << meshIndex << " query " << query
                                              << " nearest " << nearest << " radius " << radius;
            if (!hit) {
                ++tally.misses;
                continue;
            }
            ++tally.hits;
            float triangle[9], repeated[9], point[3];
            ASSERT_TRUE(mesh.model->getCollidingTriangles(triangle, repeated, false));
            ASSERT_TRUE(mesh.model->getCollisionPoint(point, false));
            EXPECT_TRUE(IsOneOf(triangle, mesh.world));
            EXPECT_LT(PointTriangleDistance(AsV(point), AsTri(triangle)), kMargin) << "the point is off its triangle";
            // The nearest triangle and its nearest point are reported.
            EXPECT_NEAR(Length(AsV(point) - AsV(c)), nearest, kMargin);
        }
    }
    EXPECT_GT(tally.decided, 2900);
    EXPECT_GT(tally.hits, 500);
    EXPECT_GT(tally.misses, 500);
}

TEST(CollisionOracle, RaysAgreeWithBruteForce) {
    Random random(99);
    Tally tally;
    for (int meshIndex = 0; meshIndex < 20; ++meshIndex) {
        float placement[16];
        RandomPlacement(random, placement);
        Mesh mesh = RandomMesh(random, 150, placement);
        for (int query = 0; query < 150; ++query) {
            const V origin = random.Point(6.0) + AsV(placement + 12);
            // Half of the rays aim at a triangle. Directions of any length: the segment is
            // measured in their lengths.
            V aim = random.Unit();
            if (random.Int(2) == 0) {
                const Tri& target = mesh.world[static_cast<std::size_t>(random.Int(150))];
                aim = (target.p[0] + target.p[1] + target.p[2]) * (1.0 / 3.0) - origin;
                aim = aim * (1.0 / Length(aim));
            }
            const V direction = aim * random.Uniform(0.2, 3.0);
            const double low = random.Uniform(0.0, 1.0), high = low + random.Uniform(0.0, 6.0);
            const bool closest = random.Int(2) == 0;
            const float o[3] = {static_cast<float>(origin.x), static_cast<float>(origin.y), static_cast<float>(origin.z)};
            const float d[3] = {static_cast<float>(direction.x), static_cast<float>(direction.y), static_cast<float>(direction.z)};
            const V from = AsV(o) + AsV(d) * low, to = AsV(o) + AsV(d) * high;
            // Decided when every triangle is clearly crossed or clearly apart.
            bool decided = true, anyHit = false;
            double nearestT = 1e300, secondT = 1e300;
            const Tri* nearest = nullptr;
            for (const Tri& t : mesh.world) {
                double inset = -1;
                const double distance = SegmentTriangle(from, to, t, inset);
                if (distance > kMargin) continue;
                if (distance == 0 && inset > kMargin) {
                    anyHit = true;
                    // Parameter of the crossing along the direction.
                    V n = Cross(t.p[1] - t.p[0], t.p[2] - t.p[0]);
                    const double hitT = Dot(t.p[0] - AsV(o), n) / Dot(AsV(d), n);
                    if (hitT < nearestT) {
                        secondT = nearestT;
                        nearestT = hitT;
                        nearest = &t;
                    } else {
                        secondT = std::min(secondT, hitT);
                    }
                    continue;
                }
                decided = false;
            }
            const bool hit = mesh.model->rayCollision(o, d, closest, static_cast<float>(low), static_cast<float>(high));
            if (!decided) continue;
            ++tally.decided;
            ASSERT_EQ(hit, anyHit) << "mesh " << meshIndex << " query " << query;
            if (!hit) {
                ++tally.misses;
                continue;
            }
            ++tally.hits;
            float triangle[9], repeated[9], point[3];
            mesh.model->getCollidingTriangles(triangle, repeated, false);
            mesh.model->getCollisionPoint(point, false);
            EXPECT_TRUE(IsOneOf(triangle, mesh.world));
            EXPECT_LT(PointTriangleDistance(AsV(point), AsTri(triangle)), kMargin);
            EXPECT_LT(SegmentDistance(AsV(point), from, to), kMargin) << "the point is off the segment";
            // The nearest crossing, wherever the next one is clearly farther: a ray grazing a
            // triangle moves its crossing far along the ray for the least change of the plane.
            if (closest && secondT - nearestT > 0.01) {
                EXPECT_TRUE(IsOneOf(triangle, {*nearest})) << "not the nearest hit";
            }
        }
    }
    EXPECT_GT(tally.decided, 2500) << tally.hits << " hits, " << tally.misses << " misses";
    EXPECT_GT(tally.hits, 500);
    EXPECT_GT(tally.misses, 500);
}

TEST(CollisionOracle, MeshPairsAgreeWithBruteForce) {
    Random random(7);
    Tally tally;
    for (int pair = 0; pair < 800; ++pair) {
        float first[16], second[16];
        RandomPlacement(random, first);
        RandomPlacement(random, second);
        for (int k = 12; k < 15; ++k) second[k] = first[k] + static_cast<float>(random.Uniform(-2, 2));
        Mesh a = RandomMesh(random, 5 + random.Int(25), first, 2.0);
        Mesh b = RandomMesh(random, 5 + random.Int(25), second, 2.0);
        // Decided when some pair clearly crosses (an edge passes well inside the other
        // triangle) or every pair is clearly apart.
        bool clearHit = false, allApart = true;
        for (const Tri& s : a.world) {
            for (const Tri& t : b.world) {
                double distance = 1e300, inset = -1, best = -1;
                for (int e = 0; e < 3; ++e) {
                    distance = std::min(distance, SegmentTriangle(s.p[e], s.p[(e + 1) % 3], t, inset));
                    best = std::max(best, inset);
                    distance = std::min(distance, SegmentTriangle(t.p[e], t.p[(e + 1) % 3], s, inset));
                    best = std::max(best, inset);
                }
                if (best > kMargin) clearHit = true;
                if (distance <= kMargin) allApart = false;
            }
        }
        const bool hit = a.model->collision(b.model.get());
        if (!clearHit && !allApart) continue;
        ++tally.decided;
        ASSERT_EQ(hit, clearHit) << "pair " << pair;
        if (!hit) {
            ++tally.misses;
            continue;
        }
        ++tally.hits;
        float mine[9], theirs[9], point[3];
        a.model->getCollidingTriangles(mine, theirs, false);
        a.model->getCollisionPoint(point, false);
        EXPECT_TRUE(IsOneOf(mine, a.world));
        EXPECT_TRUE(IsOneOf(theirs, b.world));
        EXPECT_LT(PointTriangleDistance(AsV(point), AsTri(mine)), kMargin);
        EXPECT_LT(PointTriangleDistance(AsV(point), AsTri(theirs)), kMargin);
    }
    EXPECT_GT(tally.decided, 600) << tally.hits << " hits, " << tally.misses << " misses";
    EXPECT_GT(tally.hits, 200);
    EXPECT_GT(tally.misses, 200);
}

TEST(CollisionOracle, RaysThroughASharedEdgeFromFarAwayHitOneSide) {
    // Quads of two triangles sharing a diagonal, placed up to 10^4 from the origin; rays aimed
    // at a point of the diagonal from 3 to 10^5 quad sizes away. The float rounding of origin
    // and direction moves the ray by far less than the quad's inner margin, so every ray hits.
    Random random(31);
    int hits = 0;
    for (int quad = 0; quad < 400; ++quad) {
        float placement[16];
        RandomPlacement(random, placement);
        const V far = random.Point(1e4);
        placement[12] += static_cast<float>(far.x);
        placement[13] += static_cast<float>(far.y);
        placement[14] += static_cast<float>(far.z);
        const double size = random.Uniform(0.05, 2.0);
        const V corner = random.Point(1e4 / 3);
        V u = random.Unit() * size, v = random.Unit() * size;
        if (Length(Cross(u, v)) < 0.3 * size * size) v = Cross(u, random.Unit()) * (1.0 / size);
        const V p[4] = {corner, corner + u, corner + u + v, corner + v};
        std::vector<float> corners;
        for (int i : {0, 1, 2, 0, 2, 3}) {
            for (double c : {p[i].x, p[i].y, p[i].z}) corners.push_back(static_cast<float>(c));
        }
        std::unique_ptr<CollisionModel3D> model(newCollisionModel3D(false));
        model->addTriangle(&corners[0], &corners[3], &corners[6]);
        model->addTriangle(&corners[9], &corners[12], &corners[15]);
        model->finalize();
        model->setTransform(placement);
        const std::vector<Tri> world = {{{Place(placement, &corners[0]), Place(placement, &corners[3]), Place(placement, &corners[6])}},
                                        {{Place(placement, &corners[9]), Place(placement, &corners[12]), Place(placement, &corners[15])}}};
        // The aim: a point of the shared diagonal; the ray comes from well off the quad's plane.
        const V aim = world[0].p[0] + (world[0].p[2] - world[0].p[0]) * random.Uniform(0.2, 0.8);
        V n = Cross(world[0].p[1] - world[0].p[0], world[0].p[2] - world[0].p[0]);
        n = n * (1.0 / Length(n));
        V toward = random.Unit();
        if (std::fabs(Dot(toward, n)) < 0.3) toward = (toward + n) * (1.0 / Length(toward + n));
        const double distance = size * std::pow(10.0, random.Uniform(0.5, 5.0));
        const V origin = aim - toward * distance;
        const float o[3] = {static_cast<float>(origin.x), static_cast<float>(origin.y), static_cast<float>(origin.z)};
        const float d[3] = {static_cast<float>(toward.x), static_cast<float>(toward.y), static_cast<float>(toward.z)};
        const float length = static_cast<float>(2.0 * distance);
        for (const bool closest : {false, true}) {
            ASSERT_TRUE(model->rayCollision(o, d, closest, 0.0f, length))
                << "quad " << quad << " at " << distance / size << " sizes";
            float triangle[9], repeated[9], point[3];
            model->getCollidingTriangles(triangle, repeated, false);
            model->getCollisionPoint(point, false);
            // Far from the origin the float report is as near as float allows.
            const double rounding = 1e-6 * (Length(aim) + 1.0);
            EXPECT_TRUE(IsOneOf(triangle, world, rounding)) << "quad " << quad;
            EXPECT_LT(Length(AsV(point) - aim), 1e-5 * distance + rounding) << "quad " << quad;
            ++hits;
        }
    }
    EXPECT_EQ(hits, 800);
}

namespace {

// A random turn by quarter turns (a signed permutation of the axes) and a whole-number shift
// far from the origin: placed corners stay exact, so exact coplanarity and touching survive.
void ExactPlacement(Random& random, float m[16]) {
    int axes[3] = {0, 1, 2};
    std::swap(axes[0], axes[random.Int(3)]);
    std::swap(axes[1], axes[1 + random.Int(2)]);
    for (int i = 0; i < 16; ++i) m[i] = 0;
    for (int col = 0; col < 3; ++col) m[col * 4 + axes[col]] = random.Int(2) == 0 ? 1.0f : -1.0f;
    m[12] = 1024.0f + 0.5f * random.Int(2);
    m[13] = -512.0f + 0.5f * random.Int(2);
    m[14] = 4096.0f + 0.5f * random.Int(2);
    m[15] = 1;
}

// Corners on a half-unit lattice: proper triangles, often several in one plane, segments
// (collinear corners) and points.
std::vector<float> LatticeTriangle(Random& random, double level) {
    auto lattice = [&](bool flat) {
        return V{0.5 * (random.Int(5) - 2), 0.5 * (random.Int(5) - 2), flat ? level : 0.5 * (random.Int(5) - 2)};
    };
    const bool flat = random.Int(2) == 0;
    V p[3] = {lattice(flat), lattice(flat), lattice(flat)};
    switch (random.Int(4)) {
    case 0: p[2] = p[random.Int(2)]; break;                    // a segment with a repeated end
    case 1: p[2] = p[0] + (p[1] - p[0]) * 0.5; break;           // a segment with its middle
    case 2: p[1] = p[0]; p[2] = p[0]; break;                     // a point
    default: break;
    }
    std::vector<float> corners;
    for (const V& c : p) {
        for (double x : {c.x, c.y, c.z}) corners.push_back(static_cast<float>(x));
    }
    return corners;
}

// Distance between two triangles (either may be degenerate): they meet iff an edge of one
// meets the other.
double TriangleDistance(const Tri& s, const Tri& t) {
    double distance = 1e300, inset = -1;
    for (int e = 0; e < 3; ++e) {
        distance = std::min(distance, SegmentTriangle(s.p[e], s.p[(e + 1) % 3], t, inset));
        distance = std::min(distance, SegmentTriangle(t.p[e], t.p[(e + 1) % 3], s, inset));
    }
    return distance;
}

}  // namespace

TEST(CollisionOracle, ExactlyCoplanarAndDegeneratePairsAgreeWithBruteForce) {
    // On the lattice two shapes either share a point or lie clearly apart (at least a few
    // hundredths), so every case is decided, touching ones included.
    Random random(2024);
    Tally tally;
    int bothDegenerate = 0;
    for (int pair = 0; pair < 5000; ++pair) {
        float first[16], second[16];
        ExactPlacement(random, first);
        ExactPlacement(random, second);
        const double level = 0.5 * (random.Int(3) - 1);
        std::vector<float> a = LatticeTriangle(random, level), b = LatticeTriangle(random, level);
        std::unique_ptr<CollisionModel3D> ma(newCollisionModel3D(false)), mb(newCollisionModel3D(false));
        ma->addTriangle(&a[0], &a[3], &a[6]);
        mb->addTriangle(&b[0], &b[3], &b[6]);
        ma->finalize();
        mb->finalize();
        // Most pairs in one placement, where a shared plane stays shared.
        const float* placeB = random.Int(4) != 0 ? first : second;
        ma->setTransform(first);
        mb->setTransform(placeB);
        const Tri sa = {{Place(first, &a[0]), Place(first, &a[3]), Place(first, &a[6])}};
        const Tri sb = {{Place(placeB, &b[0]), Place(placeB, &b[3]), Place(placeB, &b[6])}};
        const double distance = TriangleDistance(sa, sb);
        ASSERT_TRUE(distance < 1e-9 || distance > 1e-3) << "pair " << pair << " distance " << distance;
        const bool meet = distance < 1e-9;
        ASSERT_EQ(ma->collision(mb.get()), meet) << "pair " << pair;
        ASSERT_EQ(mb->collision(ma.get()), meet) << "pair " << pair << ", the other way round";
        ++tally.decided;
        if (!meet) {
            ++tally.misses;
            continue;
        }
        ++tally.hits;
        if (Degenerate(sa) && Degenerate(sb)) ++bothDegenerate;
        // The point on both, to the float rounding of coordinates some 4,000 from the origin.
        float point[3];
        ma->getCollisionPoint(point, false);
        EXPECT_LT(PointTriangleDistance(AsV(point), sa), 1e-3) << "pair " << pair;
        EXPECT_LT(PointTriangleDistance(AsV(point), sb), 1e-3) << "pair " << pair;
    }
    EXPECT_GT(tally.hits, 600) << bothDegenerate;
    EXPECT_GT(tally.misses, 600) << tally.hits;
    EXPECT_GT(bothDegenerate, 100) << "pairs of segments or points that meet";
}
