// SPDX-License-Identifier: GPL-3.0-or-later
// The triangle-collision library on hand-made cases: what counts as a touch, the ray's segment,
// model against model, reports in world and model coordinates, and inputs that must not break it.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/CollisionModel3D.h"

namespace {

using Model = std::unique_ptr<CollisionModel3D>;

// One model of the given triangles (nine floats each), finalized.
Model Make(const std::vector<std::vector<float>>& triangles) {
    Model model(newCollisionModel3D(false));
    model->setTriangleNumber(static_cast<int>(triangles.size()));
    for (const std::vector<float>& t : triangles) {
        model->addTriangle(t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8]);
    }
    model->finalize();
    return model;
}

// The right triangle (0,0,0), (1,0,0), (0,1,0) in the plane z = 0.
const std::vector<float> kUnit = {0, 0, 0, 1, 0, 0, 0, 1, 0};

// Translation (x, y, z) after a turn of `degrees` about the y axis, column-major.
void Placement(float degrees, float x, float y, float z, float m[16]) {
    const float a = degrees * 3.14159265358979f / 180.0f;
    const float values[16] = {std::cos(a), 0, -std::sin(a), 0, 0, 1, 0, 0,
                              std::sin(a), 0, std::cos(a),  0, x, y, z, 1};
    for (int i = 0; i < 16; ++i) m[i] = values[i];
}

}  // namespace

TEST(CollisionModel, SphereTouchingAtExactlyItsRadiusHits) {
    Model model = Make({kUnit});
    const float centre[3] = {0.25f, 0.25f, 1.0f};
    EXPECT_TRUE(model->sphereCollision(centre, 1.0f));
    EXPECT_FALSE(model->sphereCollision(centre, 0.999f));
    float point[3];
    ASSERT_TRUE(model->getCollisionPoint(point, false));
    EXPECT_FLOAT_EQ(point[0], 0.25f);
    EXPECT_FLOAT_EQ(point[1], 0.25f);
    EXPECT_FLOAT_EQ(point[2], 0.0f);
    // Beyond a corner the nearest point is the corner.
    const float beyond[3] = {2.0f, 0.0f, 0.0f};
    EXPECT_TRUE(model->sphereCollision(beyond, 1.0f));
    model->getCollisionPoint(point, false);
    EXPECT_FLOAT_EQ(point[0], 1.0f);
}

TEST(CollisionModel, RayHitsOnlyInsideItsSegmentMeasuredInDirectionLengths) {
    Model model = Make({kUnit});
    const float origin[3] = {0.25f, 0.25f, 1.0f};
    const float direction[3] = {0.0f, 0.0f, -2.0f};  // the plane lies at t = 0.5
    struct Case {
        float low, high;
        bool hit;
    };
    const Case cases[] = {{0.0f, 0.49f, false}, {0.0f, 0.5f, true}, {0.5f, 0.5f, true},
                          {0.51f, 3.0f, false}, {0.0f, 3.0f, true}, {0.6f, 0.4f, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(model->rayCollision(origin, direction, false, c.low, c.high), c.hit)
            << c.low << ".." << c.high;
    }
    float point[3];
    model->rayCollision(origin, direction, false, 0.0f, 3.0f);
    model->getCollisionPoint(point, false);
    EXPECT_FLOAT_EQ(point[2], 0.0f);
    const float none[3] = {0.0f, 0.0f, 0.0f};
    EXPECT_FALSE(model->rayCollision(origin, none, false, 0.0f, 3.0f));
    // Grazing an edge counts.
    const float edgeOrigin[3] = {0.5f, 0.0f, 1.0f};
    const float down[3] = {0.0f, 0.0f, -1.0f};
    EXPECT_TRUE(model->rayCollision(edgeOrigin, down, false, 0.0f, 2.0f));
}

TEST(CollisionModel, ClosestRayReportsTheNearestOfStackedTriangles) {
    std::vector<std::vector<float>> layers;
    for (float z : {3.0f, 1.0f, 2.0f, 4.0f}) layers.push_back({0, 0, z, 1, 0, z, 0, 1, z});
    Model model = Make(layers);
    const float origin[3] = {0.2f, 0.2f, 0.0f};
    const float up[3] = {0.0f, 0.0f, 1.0f};
    ASSERT_TRUE(model->rayCollision(origin, up, true, 0.0f, 10.0f));
    float point[3];
    model->getCollisionPoint(point, false);
    EXPECT_FLOAT_EQ(point[2], 1.0f);
    ASSERT_TRUE(model->rayCollision(origin, up, true, 1.5f, 10.0f));
    model->getCollisionPoint(point, false);
    EXPECT_FLOAT_EQ(point[2], 2.0f);
    // Any hit: one of them, on a triangle.
    ASSERT_TRUE(model->rayCollision(origin, up, false, 0.0f, 10.0f));
    model->getCollisionPoint(point, false);
    EXPECT_TRUE(point[2] == 1.0f || point[2] == 2.0f || point[2] == 3.0f || point[2] == 4.0f);
}

TEST(CollisionModel, ModelsCollideWhenAnyTwoTrianglesShareAPoint) {
    struct Case {
        const char* what;
        std::vector<float> other;
        bool hit;
    };
    const Case cases[] = {
        {"crossing", {0.2f, 0.2f, -1, 0.2f, 0.2f, 1, 0.6f, 0.1f, 0}, true},
        {"coplanar, overlapping", {0.1f, 0.1f, 0, 2, 0.1f, 0, 0.1f, 2, 0}, true},
        {"coplanar, inside the other", {0.1f, 0.1f, 0, 0.3f, 0.1f, 0, 0.1f, 0.3f, 0}, true},
        {"coplanar, sharing an edge", {1, 0, 0, 0, 1, 0, 1, 1, 0}, true},
        {"coplanar, touching at a corner", {1, 0, 0, 2, 0, 0, 2, 1, 0}, true},
        {"standing on the face", {0.2f, 0.2f, 0, 0.4f, 0.2f, 1, 0.2f, 0.4f, 1}, true},
        {"coplanar, apart", {1.1f, 0, 0, 2, 0, 0, 2, 1, 0}, false},
        {"above", {0, 0, 0.01f, 1, 0, 0.01f, 0, 1, 0.01f}, false},
        {"beside, crossing the plane", {2, 0, -1, 2, 1, 1, 3, 0, 0}, false},
    };
    Model unit = Make({kUnit});
    for (const Case& c : cases) {
        Model other = Make({c.other});
        EXPECT_EQ(unit->collision(other.get()), c.hit) << c.what;
        EXPECT_EQ(other->collision(unit.get()), c.hit) << c.what << ", the other way round";
    }
}

TEST(CollisionModel, ContactsAreReportedInWorldOrModelCoordinates) {
    Model model = Make({kUnit});
    float m[16];
    Placement(90.0f, 10.0f, 0.0f, 0.0f, m);  // model x turns to world -z
    model->setTransform(m);
    const float centre[3] = {10.0f, 0.25f, -0.25f};
    const float modelCentre[3] = {0.25f, 0.25f, 0.0f};
    EXPECT_FALSE(model->sphereCollision(modelCentre, 0.1f)) << "queries are in world coordinates";
    ASSERT_TRUE(model->sphereCollision(centre, 0.01f));
    float world[9], again[9], own[9], ownAgain[9], point[3];
    ASSERT_TRUE(model->getCollidingTriangles(world, again, false));
    const float expected[9] = {10, 0, 0, 10, 0, -1, 10, 1, 0};
    for (int i = 0; i < 9; ++i) {
        EXPECT_NEAR(world[i], expected[i], 1e-5) << i;
        EXPECT_EQ(again[i], world[i]) << "a sphere test repeats its triangle";
    }
    model->getCollidingTriangles(own, ownAgain, true);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(own[i], kUnit[i]);
    model->getCollisionPoint(point, false);
    EXPECT_NEAR(point[0], 10.0f, 1e-5);
    EXPECT_NEAR(point[2], -0.25f, 1e-5);
    model->getCollisionPoint(point, true);
    EXPECT_NEAR(point[0], 0.25f, 1e-5);

    // Model against model: the other one's triangle in its own placement.
    Model other = Make({{0.2f, 0.2f, -1, 0.2f, 0.2f, 1, 0.6f, 0.1f, 0}});
    other->setTransform(m);
    ASSERT_TRUE(model->collision(other.get()));
    model->getCollidingTriangles(own, world, false);
    EXPECT_NEAR(world[0], 10.0f - 1.0f, 1e-5);  // other's (0.2, 0.2, -1) lands at x = 10 - 1
    float elsewhere[16];
    Placement(0.0f, 0.0f, 5.0f, 0.0f, elsewhere);
    EXPECT_FALSE(model->collision(other.get(), -1, 0, elsewhere)) << "the given placement wins";
}

TEST(CollisionModel, DegenerateAndUnusableInputNeitherBreaksNorMisplacesContacts) {
    // Zero-area triangles: duplicate corners, collinear corners, all three alike.
    Model flat = Make({{0, 0, 0, 0, 0, 0, 1, 0, 0},
                       {0, 1, 0, 1, 1, 0, 2, 1, 0},
                       {3, 3, 3, 3, 3, 3, 3, 3, 3}});
    const float near[3] = {0.5f, 0.05f, 0.05f};
    ASSERT_TRUE(flat->sphereCollision(near, 0.1f));
    float point[3];
    flat->getCollisionPoint(point, false);
    EXPECT_FLOAT_EQ(point[0], 0.5f);
    EXPECT_FLOAT_EQ(point[1], 0.0f);
    EXPECT_FLOAT_EQ(point[2], 0.0f);
    const float atPoint[3] = {3, 3, 3.05f};
    ASSERT_TRUE(flat->sphereCollision(atPoint, 0.1f));
    flat->getCollisionPoint(point, false);
    EXPECT_FLOAT_EQ(point[2], 3.0f);
    // A ray crossing the segment hits it there; one passing beside it does not.
    const float origin[3] = {0.5f, 0, 1}, down[3] = {0, 0, -1};
    ASSERT_TRUE(flat->rayCollision(origin, down, true, 0.0f, 5.0f));
    flat->getCollisionPoint(point, false);
    EXPECT_FLOAT_EQ(point[0], 0.5f);
    EXPECT_FLOAT_EQ(point[1], 0.0f);
    EXPECT_FLOAT_EQ(point[2], 0.0f);
    const float beside[3] = {0.5f, 0.01f, 1}, atPointAbove[3] = {3, 3, 4};
    EXPECT_FALSE(flat->rayCollision(beside, down, true, 0.0f, 5.0f));
    EXPECT_TRUE(flat->rayCollision(atPointAbove, down, true, 0.0f, 5.0f));
    EXPECT_FALSE(flat->rayCollision(atPointAbove, down, true, 0.0f, 0.9f)) << "the point lies at t = 1";
    Model unit = Make({kUnit});
    Model crossing = Make({{0.2f, 0.2f, -1, 0.2f, 0.2f, 1, 0.2f, 0.2f, 0}});  // a segment
    ASSERT_TRUE(unit->collision(crossing.get()));
    unit->getCollisionPoint(point, false);
    EXPECT_FLOAT_EQ(point[0], 0.2f);
    EXPECT_FLOAT_EQ(point[1], 0.2f);
    EXPECT_NEAR(point[2], 0.0f, 1e-6);

    // Not finalized, empty, and non-finite queries: no contact, no report.
    Model open(newCollisionModel3D(false));
    open->addTriangle(kUnit.data(), kUnit.data() + 3, kUnit.data() + 6);
    const float centre[3] = {0.2f, 0.2f, 0.0f};
    EXPECT_FALSE(open->sphereCollision(centre, 1.0f));
    EXPECT_FALSE(open->getCollisionPoint(point, false));
    Model empty = Make({});
    EXPECT_FALSE(empty->sphereCollision(centre, 1.0f));
    EXPECT_FALSE(empty->collision(unit.get()));
    EXPECT_FALSE(unit->collision(empty.get()));
    const float nan[3] = {std::nanf(""), 0.0f, 0.0f};
    EXPECT_FALSE(unit->sphereCollision(nan, 1.0f));
    EXPECT_FALSE(unit->rayCollision(nan, down, false, 0.0f, 1.0f));
    EXPECT_FALSE(unit->sphereCollision(centre, -1.0f));
    // Triangles with a non-finite corner are dropped; those added after finalize ignored.
    Model mixed(newCollisionModel3D(false));
    mixed->addTriangle(0, 0, INFINITY, 1, 0, 0, 0, 1, 0);
    mixed->addTriangle(kUnit.data(), kUnit.data() + 3, kUnit.data() + 6);
    mixed->finalize();
    mixed->addTriangle(5, 5, 5, 6, 5, 5, 5, 6, 5);
    EXPECT_EQ(mixed->TriangleCount(), 1);
    EXPECT_TRUE(mixed->sphereCollision(centre, 0.0f));
}

TEST(CollisionModel, ManyTrianglesWithOneCentreStillBuildAndAnswer) {
    // Every triangle alike: no split separates them, yet leaves stay small and queries exact.
    std::vector<std::vector<float>> same(5000, kUnit);
    same.push_back({1, 0, 0, 0, 1, 0, 0, 0, 0});  // the same corners in another order
    same.push_back({10, 0, 0, 11, 0, 0, 10, 1, 0});
    Model model = Make(same);
    EXPECT_EQ(model->TriangleCount(), 2) << "copies of one triangle are kept once";
    const float far[3] = {10.2f, 0.2f, 0.5f};
    ASSERT_TRUE(model->sphereCollision(far, 0.5f));
    float point[3];
    model->getCollisionPoint(point, false);
    EXPECT_FLOAT_EQ(point[0], 10.2f);
    const float origin[3] = {0.3f, 0.3f, -1.0f}, up[3] = {0, 0, 1};
    EXPECT_TRUE(model->rayCollision(origin, up, true, 0.0f, 2.0f));
}

TEST(CollisionModel, ZeroAreaTrianglesCollideWhereTheirSegmentsOrPointsMeet) {
    // Each case: two zero-area triangles, and whether they share a point.
    struct Case {
        const char* what;
        std::vector<float> first, second;
        bool meet;
    } cases[] = {
        {"crossing segments", {0, 0, 0, 2, 2, 0, 1, 1, 0}, {0, 2, 0, 2, 0, 0, 0, 2, 0}, true},
        {"segments sharing an end", {0, 0, 0, 1, 0, 0, 1, 0, 0}, {1, 0, 0, 1, 1, 1, 1, 1, 1}, true},
        {"collinear overlapping", {0, 0, 0, 2, 0, 0, 1, 0, 0}, {1.5f, 0, 0, 3, 0, 0, 3, 0, 0}, true},
        {"a point on a segment", {0, 0, 0, 2, 2, 2, 2, 2, 2}, {1, 1, 1, 1, 1, 1, 1, 1, 1}, true},
        {"equal points", {4, 5, 6, 4, 5, 6, 4, 5, 6}, {4, 5, 6, 4, 5, 6, 4, 5, 6}, true},
        {"skew segments", {0, 0, 0, 2, 0, 0, 1, 0, 0}, {1, -1, 1, 1, 1, 1, 1, 1, 1}, false},
        {"collinear apart", {0, 0, 0, 1, 0, 0, 1, 0, 0}, {1.5f, 0, 0, 3, 0, 0, 3, 0, 0}, false},
        {"parallel segments", {0, 0, 0, 2, 0, 0, 2, 0, 0}, {0, 1, 0, 2, 1, 0, 2, 1, 0}, false},
        {"crossing lines, short segment", {0, 0, 0, 2, 2, 0, 2, 2, 0}, {0, 2, 0, 0.9f, 1.1f, 0, 0.9f, 1.1f, 0}, false},
        {"a point beside a segment", {0, 0, 0, 2, 0, 0, 2, 0, 0}, {1, 0.001f, 0, 1, 0.001f, 0, 1, 0.001f, 0}, false},
    };
    for (const Case& c : cases) {
        Model first = Make({c.first});
        Model second = Make({c.second});
        // Placed alike far from the origin by a quarter turn, which moves them exactly.
        float m[16];
        Placement(90.0f, 1000.0f, -64.0f, 2048.0f, m);
        m[0] = m[10] = 0.0f;  // cos 90 exactly
        first->setTransform(m);
        second->setTransform(m);
        EXPECT_EQ(first->collision(second.get()), c.meet) << c.what;
        EXPECT_EQ(second->collision(first.get()), c.meet) << c.what << ", the other way round";
        if (!c.meet) continue;
        float point[3];
        ASSERT_TRUE(first->getCollisionPoint(point, true));
        // The point lies on both: within the boxes of both segments.
        for (int k = 0; k < 3; ++k) {
            for (const std::vector<float>* t : {&c.first, &c.second}) {
                EXPECT_GE(point[k], std::fmin((*t)[k], (*t)[3 + k]) - 1e-6f) << c.what;
                EXPECT_LE(point[k], std::fmax((*t)[k], (*t)[3 + k]) + 1e-6f) << c.what;
            }
        }
    }
}

TEST(CollisionModel, RayFromFarAwayHitsNearAnEdge) {
    // A small triangle hit 0.03 of its size inside an edge by a ray starting some 1e5 away.
    Model model = Make({{36.4989204f, 17.8594913f, 27.1642227f, 36.9179497f, 18.2647266f, 27.2083893f,
                         36.7916489f, 18.1686115f, 27.4105625f}});
    const float origin[3] = {25204.623f, -17686.123f, -95120.6641f};
    const float direction[3] = {-0.25167805f, 0.17704308f, 0.951479852f};
    EXPECT_TRUE(model->rayCollision(origin, direction, false, 0.0f, 2e5f));
    EXPECT_TRUE(model->rayCollision(origin, direction, true, 0.0f, 2e5f));
}

TEST(CollisionModel, ATimeLimitedModelTestGivesUpWithoutAContact) {
    std::vector<bool> outcomes;
    // 512 x 512 slightly different triangles whose boxes all overlap but which never meet, and
    // one crossing pair beside them; mirrored, so that one of the two walks meets the slow part
    // before the crossing.
    for (const float side : {1.0f, -1.0f}) {
        std::vector<std::vector<float>> mine, theirs;
        for (int i = 0; i < 512; ++i) {
            const float j = i * 1e-6f;
            mine.push_back({j, 0, 0, 1 + j, 0, 0, j, 1, 1});
            theirs.push_back({1, 1 + j, 0, 1, 0.9f + j, 0, 0.9f, 1 + j, 0});
        }
        mine.push_back({10 * side, 0, 0, 10 * side + 1, 0, 0, 10 * side, 1, 0});
        theirs.push_back({10 * side + 0.2f, 0.2f, -1, 10 * side + 0.2f, 0.2f, 1, 10 * side + 0.6f, 0.1f, 0});
        Model a = Make(mine), b = Make(theirs);
        EXPECT_TRUE(a->collision(b.get())) << "unlimited, side " << side;
        float point[3];
        a->getCollisionPoint(point, false);
        EXPECT_NEAR(point[0], 10 * side + 0.2f, 1e-5) << "side " << side;
        outcomes.push_back(a->collision(b.get(), -1, 1));
    }
    EXPECT_FALSE(outcomes[0] && outcomes[1]) << "a millisecond cannot cover a quarter million pair tests";
}
