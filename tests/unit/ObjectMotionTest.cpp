// SPDX-License-Identifier: GPL-3.0-or-later
// Path following, spin and facing direction of placed objects.
#include <gtest/gtest.h>

#include <cmath>

#include "assets/ObjectMotion.h"
#include "world/SceneObject.h"

// SetPath with speed 10 makes each 0.05 s step move 0.5 units toward the current waypoint. From
// the origin, two steps reach x=1. The third step finds the waypoint within 0.1 and advances
// `current` without moving. Three more steps give z=0.5, then 1, then the arrival that ends the
// path (current 2, inactive) or loops it (current 0, active).
TEST(ObjectPath, WalksToEachWaypointAndEndsOrLoops) {
    const Vector3 points[] = {{1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 1.0f}};
    for (bool loop : {false, true}) {
        SceneObject object;
        object.SetPath(points, 2, 10.0f, loop);
        ASSERT_TRUE(object.path.active);
        StepPath(object.path, object.position, 0.05);  // first leg: 0.5 toward x
        EXPECT_FLOAT_EQ(object.position.x, 0.5f);
        StepPath(object.path, object.position, 0.05);
        EXPECT_NEAR(object.position.x, 1.0f, 1e-6);
        StepPath(object.path, object.position, 0.05);  // within 0.1: on to the next waypoint
        EXPECT_EQ(object.path.current, 1);
        EXPECT_NEAR(object.position.z, 0.0f, 1e-6);
        for (int i = 0; i < 3; ++i) StepPath(object.path, object.position, 0.05);
        EXPECT_NEAR(object.position.z, 1.0f, 1e-6);
        EXPECT_EQ(object.path.active, loop);
        EXPECT_EQ(object.path.current, loop ? 0 : 2);
    }
}

// Each 0.03 s step at speed 10 moves 0.3 units. The second step overshoots 0.45 and stops at 0.6,
// and the third sees the offset's sign flip and advances to the next waypoint.
TEST(ObjectPath, PassingAWaypointCountsAsReachingIt) {
    const Vector3 points[] = {{0.45f, 0.0f, 0.0f}, {0.45f, 0.0f, 5.0f}};
    SceneObject object;
    object.SetPath(points, 2, 10.0f, false);
    StepPath(object.path, object.position, 0.03);  // to 0.3
    StepPath(object.path, object.position, 0.03);  // to 0.6: past the waypoint
    EXPECT_NEAR(object.position.x, 0.6f, 1e-6);
    StepPath(object.path, object.position, 0.03);  // offset changed sign: waypoint reached
    EXPECT_EQ(object.path.current, 1);
}

// Toward a waypoint 5 units away, steps of 0.1 s and 0.5 s are refused as too long and 0 as empty,
// so x stays 0 each time.
TEST(ObjectPath, LongOrEmptyStepsAndEmptyPathsMoveNothing) {
    const Vector3 points[] = {{5.0f, 0.0f, 0.0f}};
    SceneObject object;
    object.SetPath(points, 1, 10.0f, false);
    for (double dt : {0.1, 0.5, 0.0}) {
        StepPath(object.path, object.position, dt);
        EXPECT_EQ(object.position.x, 0.0f) << dt;
    }
    SceneObject noWaypoints;
    // With zero waypoints SetPath leaves the path inactive, and StepPath then moves nothing even
    // though loop is true.
    noWaypoints.SetPath(points, 0, 10.0f, true);
    EXPECT_FALSE(noWaypoints.path.active);
    StepPath(noWaypoints.path, noWaypoints.position, 0.05);
    EXPECT_EQ(noWaypoints.position.x, 0.0f);
}

TEST(ObjectMotion, SpinWrapsAnglesAndFacingFollowsTheAngleAboutY) {
    double angles[3] = {350.0, 10.0, 0.0};
    // Each angle gains rate × dt degrees and wraps into [0, 360). 350 + 200 × 0.1 = 370 wraps to
    // 10, and 10 − 40 × 0.1 gives 6. The third axis has rate 0 and stays 0.
    StepSpin(angles, Vector3(200.0f, -40.0f, 0.0f), 0.1);
    EXPECT_NEAR(angles[0], 10.0, 1e-9);
    EXPECT_NEAR(angles[1], 6.0, 1e-9);
    // 6 − 100 × 0.1 = −4 wraps up to 356.
    StepSpin(angles, Vector3(0.0f, -100.0f, 0.0f), 0.1);
    EXPECT_NEAR(angles[1], 356.0, 1e-9);

    struct Case {
        double angle;
        float x, z;
    };
    // Angles outside [0, 360) count as the same turn inside it: -90 is 270, 630 is 270.
    for (const Case& c : {Case{0, 0, -1}, Case{90, -1, 0}, Case{180, 0, 1}, Case{270, 1, 0},
                          Case{360, 0, -1}, Case{45, -0.70710678f, -0.70710678f},
                          Case{-90, 1, 0}, Case{-270, -1, 0}, Case{450, -1, 0}, Case{630, 1, 0},
                          Case{-45, 0.70710678f, -0.70710678f}, Case{-200, -0.34202014f, 0.93969262f}}) {
        SceneObject object;
        object.angles[1] = c.angle;
        // Facing is (−sin a, 0, −cos a), so 90 degrees faces −x and 180 faces +z.
        const Vector3 facing = object.FacingDirection();
        EXPECT_NEAR(facing.x, c.x, 1e-6) << c.angle;
        EXPECT_EQ(facing.y, 0.0f) << c.angle;
        EXPECT_NEAR(facing.z, c.z, 1e-6) << c.angle;
    }
    // Every angle faces where glRotatef(a, 0, 1, 0) turns the model's front (0, 0, -1).
    for (double a = -720.0; a <= 720.0; a += 7.5) {
        const Vector3 facing = FacingDirection(a);
        const double radians = a * 3.14159265358979323846 / 180.0;
        EXPECT_NEAR(facing.x, -std::sin(radians), 1e-5) << a;
        EXPECT_NEAR(facing.z, -std::cos(radians), 1e-5) << a;
    }
}
