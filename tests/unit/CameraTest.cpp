// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
// Default allowance for results that go through float trigonometry; exact checks pass 0 instead.
constexpr float kTolerance = 1e-5f;

void ExpectVector(Vector3 actual, float x, float y, float z, float tolerance = kTolerance) {
    EXPECT_NEAR(actual.x, x, tolerance);
    EXPECT_NEAR(actual.y, y, tolerance);
    EXPECT_NEAR(actual.z, z, tolerance);
}

float Radians(float degrees) { return static_cast<float>(degrees * kRadiansPerDegree); }
}  // namespace

// View (0,0,-1) with up (0,1,0) gives side (1,0,0), as view × up does. The second call shows
// lengths 7 and 3 scaled to 1, and looking along +x gives side (0,0,1).
TEST(Camera, SetAllNormalisesAndDerivesTheSideVector) {
    Camera camera;
    camera.SetAll(Vector3(1, 2, 3), Vector3(0, 0, -1), Vector3(0, 1, 0));
    ExpectVector(camera.GetSide(), 1, 0, 0, 0.0f);
    ExpectVector(camera.GetPosition(), 1, 2, 3, 0.0f);

    camera.SetAll(Vector3(), Vector3(0, 0, -7), Vector3(0, 3, 0));
    ExpectVector(camera.GetView(), 0, 0, -1, 0.0f);
    ExpectVector(camera.GetUp(), 0, 1, 0, 0.0f);
    camera.SetAll(Vector3(), Vector3(1, 0, 0), Vector3(0, 1, 0));  // looking along +x
    ExpectVector(camera.GetSide(), 0, 0, 1, 0.0f);
}

TEST(Camera, MovesFollowTheFrameVectors) {
    Camera camera;
    // View (0,-1,-1) normalises to (0,-0.707,-0.707), so moving √2 forward goes one down and one
    // along -z. Up normalises to (0,0.707,-0.707), which makes the side (1,0,0), and MoveUp √2
    // adds (0,1,-1).
    camera.SetAll(Vector3(0, 10, 0), Vector3(0, -1, -1), Vector3(0, 1, -1));
    camera.MoveForward(std::sqrt(2.0f));  // looking down at 45 degrees: a dive
    ExpectVector(camera.GetPosition(), 0, 9, -1);
    camera.Strafe(-2);
    ExpectVector(camera.GetPosition(), -2, 9, -1);
    camera.MoveUp(std::sqrt(2.0f));
    ExpectVector(camera.GetPosition(), -2, 10, -2);

    // In follow mode the eye sits 4 units back along the view: (-2,10,-2) minus 4 ×
    // (0,-0.707,-0.707).
    camera.SetFollow(true, 4);
    ExpectVector(camera.GetEyePosition(), -2, 10 + 4 / std::sqrt(2.0f), -2 + 4 / std::sqrt(2.0f));
    camera.SetFollow(false, 4);
    ExpectVector(camera.GetEyePosition(), -2, 10, -2);
}

TEST(Camera, TurnsKeepTheFrameOrthonormalAndTurnTheRightWay) {
    struct Case {
        const char* name;
        void (Camera::*turn)(float);
        Vector3 view, up, side;
        Vector3 angles;
    };
    // Expected frames after 30 degrees from the default frame (view -z, up +y, side +x); the angle
    // accumulators are compared exactly.
    const float c = std::cos(Radians(30)), s = std::sin(Radians(30));
    const Case cases[] = {
        {"pitch up", &Camera::Pitch, {0, s, -c}, {0, c, s}, {1, 0, 0}, {30, 0, 0}},
        {"yaw left", &Camera::Yaw, {-s, 0, -c}, {0, 1, 0}, {c, 0, -s}, {0, 30, 0}},
        {"roll", &Camera::Roll, {0, 0, -1}, {-s, c, 0}, {c, s, 0}, {0, 0, 30}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Camera camera;
        (camera.*test.turn)(30);
        ExpectVector(camera.GetView(), test.view.x, test.view.y, test.view.z);
        ExpectVector(camera.GetUp(), test.up.x, test.up.y, test.up.z);
        ExpectVector(camera.GetSide(), test.side.x, test.side.y, test.side.z);
        ExpectVector(camera.GetAngles(), test.angles.x, test.angles.y, test.angles.z, 0.0f);
    }
}

TEST(Camera, AngleAccumulatorsWrapIntoZeroTo360) {
    Camera camera;
    // -10 wraps up to 350, and 350 + 30 = 380 wraps down to 20. For 725, two whole turns come off
    // to leave 5.
    camera.Yaw(-10);
    EXPECT_FLOAT_EQ(camera.GetAngles().y, 350);
    camera.Yaw(30);
    EXPECT_FLOAT_EQ(camera.GetAngles().y, 20);
    camera.Pitch(360);  // 360 itself is kept
    EXPECT_FLOAT_EQ(camera.GetAngles().x, 360);
    camera.Roll(725);
    EXPECT_FLOAT_EQ(camera.GetAngles().z, 5);
}

TEST(Camera, TurnLevelAtEightyDegreesOfPitchOnlyChangesTheHeading) {
    Camera camera;
    camera.Pitch(80);
    // TurnLevel turns about the world vertical, so pitch stays 80 while the heading becomes 90 and
    // the side vector keeps y = 0.
    camera.TurnLevel(90);
    const Vector3 angles = camera.GetAngles();
    EXPECT_NEAR(angles.x, 80, 1e-4);
    EXPECT_NEAR(angles.y, 90, 1e-4);
    EXPECT_FLOAT_EQ(angles.z, 0);
    // Still 80 degrees up, now facing -x; the side vector stays horizontal.
    const float c = std::cos(Radians(80)), s = std::sin(Radians(80));
    ExpectVector(camera.GetView(), -c, s, 0);
    ExpectVector(camera.GetSide(), 0, 0, -1);
    ExpectVector(camera.GetUp(), s, c, 0);

    // A plain yaw at that pitch would tilt the horizon instead.
    Camera tilted;
    tilted.Pitch(80);
    tilted.Yaw(90);
    EXPECT_GT(std::fabs(tilted.GetSide().y), 0.5f);
}

TEST(Camera, AutoLevelRollsBackToLevelAndThenStops) {
    for (float tilt : {10.0f, -10.0f}) {
        SCOPED_TRACE(tilt);
        Camera camera;
        camera.Roll(tilt);
        float previous = std::fabs(camera.GetSide().y);
        int frames = 0;
        // The side vector's height is the sine of the tilt, so 0.01 means about 0.57 degrees. 10 ×
        // 0.995^n < 0.57 gives n ≈ 572, and 5000 caps a level that never gets there.
        while (std::fabs(camera.GetSide().y) > 0.01f && frames < 5000) {
            camera.AutoLevel(0.5f);
            const float now = std::fabs(camera.GetSide().y);
            // Every correction must shrink the tilt, whichever way it leans.
            ASSERT_LT(now, previous);
            previous = now;
            ++frames;
        }
        // Each frame removes half a percent of the tilt: about 570 frames from 10 degrees.
        EXPECT_GT(frames, 500);
        EXPECT_LT(frames, 650);

        const float rollBefore = camera.GetAngles().z;
        // Below the threshold, one more call sets the side vector exactly level, keeps it unit
        // length and leaves the roll accumulator as it was.
        camera.AutoLevel(0.5f);
        EXPECT_EQ(camera.GetSide().y, 0.0f);
        EXPECT_FLOAT_EQ(camera.GetSide().Length(), 1.0f);
        EXPECT_EQ(camera.GetAngles().z, rollBefore);
        // The accumulator holds the tilt minus the summed corrections: what is left of it.
        const float left = std::fabs(tilt > 0 ? rollBefore : rollBefore - 360.0f);
        EXPECT_LT(left, 0.6f);
        EXPECT_GT(left, 0.5f);
    }
}
