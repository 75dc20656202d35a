// SPDX-License-Identifier: GPL-3.0-or-later
// Walking and flying with a hand-driven frame time: each Update gets its seconds directly.
#include <cmath>
#include <functional>

#include "ControlsFixture.h"

namespace {
float Distance(Vector3 a, Vector3 b) { return (a - b).Length(); }
}  // namespace

class PlayerMovement : public ControlsFixture {
protected:
    void Fly() {
        controls.EnterMode(FLY);
        controls.SetControlledObject(&mosquito);
        camera.SetAll(Vector3(0, 100, 0), Vector3(0, 0, -1), Vector3(0, 1, 0));
        camera.SetAngles(Vector3());
    }
};

TEST_F(PlayerMovement, FreeFlightFollowsTheHeldKeys) {
    struct Case {
        const char* name;
        std::function<void()> hold;
        Vector3 moved;
    };
    const Case cases[] = {
        {"w", [&] { Key('w'); }, {0, 0, -10}},
        {"s", [&] { Key('s'); }, {0, 0, 10}},
        {"a", [&] { Key('a'); }, {-10, 0, 0}},
        {"d", [&] { Key('d'); }, {10, 0, 0}},
        {"r", [&] { Key('r'); }, {0, 10, 0}},
        {"f", [&] { Key('f'); }, {0, -10, 0}},
        {"left button", [&] { Button(GLUT_LEFT_BUTTON, GLUT_DOWN); }, {0, 10, 0}},
        {"right button", [&] { Button(GLUT_RIGHT_BUTTON, GLUT_DOWN); }, {0, -10, 0}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        controls.EnterMode(FREE);
        camera.SetAll(Vector3(), Vector3(0, 0, -1), Vector3(0, 1, 0));
        test.hold();
        controls.Update(1.0);
        const Vector3 p = camera.GetPosition();
        EXPECT_NEAR(p.x, test.moved.x, 1e-5);
        EXPECT_NEAR(p.y, test.moved.y, 1e-5);
        EXPECT_NEAR(p.z, test.moved.z, 1e-5);
        for (unsigned char key : {'w', 's', 'a', 'd', 'r', 'f'}) Release(key);
        Button(GLUT_LEFT_BUTTON, GLUT_UP);
        Button(GLUT_RIGHT_BUTTON, GLUT_UP);
    }

    // Looking down and pressing w dives; the arrows turn at 35 degrees per second.
    camera.SetAll(Vector3(), Vector3(0, -1, 0), Vector3(0, 0, -1));
    Key('w');
    Special(GLUT_KEY_LEFT);
    controls.Update(1.0);
    EXPECT_NEAR(camera.GetPosition().y, -10.0f, 1e-5);
    EXPECT_FLOAT_EQ(camera.GetAngles().y, 35.0f);
}

TEST_F(PlayerMovement, ThrottleBuildsUpAndWidensTheView) {
    Fly();
    Key('w');
    Vector3 before = camera.GetPosition();
    // (throttle, field of view) after each tenth of a second from rest.
    const std::pair<float, float> curve[] = {{0.1f, 49.5f}, {0.2f, 58.5f}, {0.3f, 67.5f},
                                             {0.4f, 76.5f}, {0.5f, 85.5f}, {0.6f, 90.0f},
                                             {0.7f, 90.0f}, {0.8f, 90.0f}, {0.9f, 90.0f},
                                             {1.0f, 90.0f}, {1.0f, 90.0f}};
    for (const auto& [throttle, fov] : curve) {
        controls.projectionDirty = false;
        controls.Update(0.1);
        EXPECT_NEAR(mosquito.throttle, throttle, 1e-5);
        EXPECT_NEAR(controls.GetFov(), fov, 1e-3);
        // Speed grows with the throttle: full forwardSpeed (10) at throttle 1.
        EXPECT_NEAR(Distance(camera.GetPosition(), before), throttle * 10 * 0.1f, 1e-4);
        before = camera.GetPosition();
    }
    EXPECT_FLOAT_EQ(mosquito.position.z, camera.GetPosition().z);
}

TEST_F(PlayerMovement, ReleasedThrottleGlidesOnUntilTheViewIsNarrowAgain) {
    Fly();
    mosquito.throttle = 1.0f;
    Key('w');
    controls.Update(0.1);
    ASSERT_FLOAT_EQ(controls.GetFov(), 90.0f);
    Release('w');

    controls.Update(0.1);  // snaps to 0.55 with the view still at 90
    EXPECT_FLOAT_EQ(mosquito.throttle, 0.55f);
    EXPECT_FLOAT_EQ(controls.GetFov(), 90.0f);
    int steps = 0;
    float previousFov = controls.GetFov();
    while (controls.GetFov() != 45.0f && steps < 20) {
        const Vector3 before = camera.GetPosition();
        controls.projectionDirty = false;
        controls.Update(0.1);
        ++steps;
        EXPECT_TRUE(controls.projectionDirty);
        EXPECT_LT(controls.GetFov(), previousFov);
        previousFov = controls.GetFov();
        // Half the throttle, along the view.
        EXPECT_NEAR(Distance(camera.GetPosition(), before), mosquito.throttle / 2 * 10 * 0.1f,
                    1e-4);
        EXPECT_NEAR(controls.GetFov(),
                    std::max((mosquito.throttle - 0.05f) * 90 + 45, 45.0f), 1e-3);
    }
    EXPECT_GE(steps, 5);
    EXPECT_LE(steps, 6);
    EXPECT_EQ(mosquito.throttle, 0.0f);

    const Vector3 rest = camera.GetPosition();
    controls.projectionDirty = false;
    controls.Update(0.1);  // the glide is over
    EXPECT_FALSE(controls.projectionDirty);
    EXPECT_EQ(Distance(camera.GetPosition(), rest), 0.0f);
}

TEST_F(PlayerMovement, WithoutTheDynamicViewFlightIsFullSpeedAtOnce) {
    Fly();
    Key('6');
    Key('w');
    for (int i = 0; i < 3; ++i) {
        const Vector3 before = camera.GetPosition();
        controls.Update(0.1);
        EXPECT_NEAR(Distance(camera.GetPosition(), before), 1.0f, 1e-5);
        EXPECT_FLOAT_EQ(controls.GetFov(), 45.0f);
    }
    EXPECT_EQ(mosquito.throttle, 0.0f);
}

TEST_F(PlayerMovement, ZozudezeTimeFliesAtEightTenthsAndPauseStopsEverything) {
    Fly();
    Key('6');
    Key('w');
    Key('a');
    Key('b');
    controls.Update(0.5);
    EXPECT_NEAR(camera.GetPosition().z, -4.0f, 1e-5);
    EXPECT_NEAR(camera.GetPosition().x, -4.0f, 1e-5);

    controls.SetPaused(true);
    const Vector3 paused = camera.GetPosition();
    for (ControlMode mode : {FLY, WALK, FREE}) {
        controls.EnterMode(mode);
        Key('w');
        controls.Update(1.0);
        EXPECT_EQ(Distance(camera.GetPosition(), paused), 0.0f) << mode;
    }
}

TEST_F(PlayerMovement, FlightBanksWithThePointerAndSettlesBack) {
    Fly();
    Move(300, 240);
    controls.Update(0.1);
    Move(290, 240);  // 10 pixels left in one frame: 0.1 x 100 degrees
    controls.Update(0.1);
    EXPECT_FLOAT_EQ(controls.BankRoll(), 10.0f);
    EXPECT_FLOAT_EQ(camera.BankRoll(), 10.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(mosquito.angles[2]), camera.GetAngles().z + 10.0f);

    Move(260, 240);  // 30 pixels: far past the limit
    controls.Update(0.1);
    EXPECT_FLOAT_EQ(controls.BankRoll(), 30.0f);
    // At rest the bank decays by t x bank^2 / 4: fast when large, slowly near level.
    const float decayed[] = {30.0f - 22.5f, 7.5f - 0.1f * 7.5f * 7.5f / 4};
    for (float expected : decayed) {
        controls.Update(0.1);
        EXPECT_FLOAT_EQ(controls.BankRoll(), expected);
    }

    Move(260, 250);  // down: the pitch bank, limited to 15
    controls.Update(0.1);
    EXPECT_FLOAT_EQ(controls.BankPitch(), -10.0f);
    Move(260, 290);
    controls.Update(0.1);
    EXPECT_FLOAT_EQ(controls.BankPitch(), -15.0f);

    Key('5');  // without the action camera the mosquito flies level
    Move(200, 290);
    controls.Update(0.1);
    controls.SyncControlledObject();
    EXPECT_EQ(controls.BankRoll(), 0.0f);
    EXPECT_EQ(controls.BankPitch(), 0.0f);
}

TEST_F(PlayerMovement, RecentringDoesNotJerkTheBank) {
    Fly();
    Move(600, 240);
    controls.Update(0.1);
    Move(625, 240);  // 25 pixels right, then warped back to the centre
    ASSERT_EQ(recorded.warps.size(), 1u);
    controls.Update(0.1);
    EXPECT_FLOAT_EQ(controls.BankRoll(), -30.0f);  // rolled with the step, not against it

    Move(330, 240);  // 10 more to the right after the warp's own event
    controls.Update(0.01f);
    EXPECT_LT(controls.BankRoll(), -29.0f);
}

TEST_F(PlayerMovement, FlyingPitchStaysWithinSeventyFiveDegrees) {
    Fly();
    Special(GLUT_KEY_UP);
    for (int i = 0; i < 4; ++i) {
        controls.Update(1.0);
        const float pitch = camera.GetAngles().x;
        EXPECT_TRUE(pitch <= 75.0f + 1e-3f || pitch >= 285.0f - 1e-3f) << pitch;
    }
    EXPECT_NEAR(camera.GetAngles().x, 75.0f, 1e-3);
    SpecialUp(GLUT_KEY_UP);
    Special(GLUT_KEY_DOWN);
    controls.Update(3.0);
    controls.Update(3.0);
    EXPECT_NEAR(camera.GetAngles().x, 285.0f, 1e-3);
}

TEST_F(PlayerMovement, WalkingIsHorizontalAndSinksToTheGround) {
    controls.EnterMode(WALK);
    controls.SetControlledObject(&mosquito);
    camera.SetAll(Vector3(0, 100, 0), Vector3(0, 0, -1), Vector3(0, 1, 0));
    camera.Pitch(-45);  // looking down
    Key('w');
    controls.Update(0.1);
    Vector3 p = camera.GetPosition();
    EXPECT_NEAR(p.x, 0.0f, 1e-5);
    EXPECT_NEAR(p.z, -0.5f, 1e-5);  // forwardSpeed 5 while walking
    EXPECT_NEAR(p.y, 99.0f, 1e-4);  // sinking 10 units per second, nothing from the walk
    EXPECT_NEAR(camera.GetAngles().x, 315.0f, 1e-3);
    EXPECT_EQ(mosquito.angles[0], 0.0);  // the walking mosquito stays level
    Release('w');

    camera.SetPosition(Vector3(0, 2.5f, 0));
    const float heights[] = {1.5f, 0.5f, 0.0f, 0.0f};
    for (float height : heights) {
        controls.Update(0.1);
        EXPECT_NEAR(camera.GetPosition().y, height, 1e-5);
        EXPECT_EQ(mosquito.position.y, camera.GetPosition().y);
    }
}

TEST_F(PlayerMovement, WalkingNarrowsAViewLeftWideByFlying) {
    Fly();
    mosquito.throttle = 1.0f;
    Key('w');
    controls.Update(0.1);
    Key(' ');  // land at full speed, view at 90
    ASSERT_EQ(controls.GetMode(), WALK);
    ASSERT_FLOAT_EQ(controls.GetFov(), 90.0f);
    controls.Update(0.1);  // never wider than 90: snaps to 0.55 as a glide does
    EXPECT_FLOAT_EQ(mosquito.throttle, 0.55f);
    EXPECT_FLOAT_EQ(controls.GetFov(), 90.0f);
    controls.Update(0.1);
    EXPECT_NEAR(controls.GetFov(), 0.4f * 90 + 45, 1e-3);
    for (int i = 0; i < 6; ++i) controls.Update(0.1);
    EXPECT_FLOAT_EQ(controls.GetFov(), 45.0f);
    EXPECT_EQ(mosquito.throttle, 0.0f);
}

// With the dynamic view on (the default), zoom narrows the view to 25 degrees and it stays so
// while walking or flying without throttle, until r again restores 45.
TEST_F(PlayerMovement, ZoomStaysUntilUndone) {
    for (ControlMode mode : {WALK, FLY}) {
        SCOPED_TRACE(mode);
        Fly();
        controls.EnterMode(mode);
        ASSERT_TRUE(controls.DynamicCam());
        ASSERT_FLOAT_EQ(controls.GetFov(), 45.0f);
        Key('r');
        EXPECT_FLOAT_EQ(controls.GetFov(), 25.0f);
        for (int i = 0; i < 5; ++i) controls.Update(0.1);
        EXPECT_FLOAT_EQ(controls.GetFov(), 25.0f);
        Key('r');
        controls.Update(0.1);
        EXPECT_FLOAT_EQ(controls.GetFov(), 45.0f);
        Release('r');
    }
}

TEST_F(PlayerMovement, GlideEndsEvenWithoutAControlledObject) {
    controls.EnterMode(FLY);
    Key('w');
    for (int i = 0; i < 12; ++i) controls.Update(0.1);
    ASSERT_FLOAT_EQ(controls.GetFov(), 90.0f);
    Release('w');
    for (int i = 0; i < 10; ++i) controls.Update(0.1);
    EXPECT_FLOAT_EQ(controls.GetFov(), 45.0f);
    const Vector3 rest = camera.GetPosition();
    controls.Update(0.1);
    EXPECT_EQ(Distance(camera.GetPosition(), rest), 0.0f);
}

TEST_F(PlayerMovement, ResetPositionAndSynchronisation) {
    Fly();
    camera.Pitch(20);
    camera.Roll(5);
    Key('g');
    EXPECT_EQ(camera.GetPosition().y, 250.0f);
    EXPECT_EQ(camera.GetAngles().x, 0.0f);
    EXPECT_EQ(mosquito.position.y, 250.0f);
    EXPECT_EQ(mosquito.previousPosition.y, 250.0f);
    EXPECT_EQ(camera.GetView().z, -1.0f);

    controls.EnterMode(EDITOR);
    camera.SetPosition(Vector3(4, 5, 6));
    camera.Pitch(30);
    Key('g');  // the editor's reset is the origin
    EXPECT_EQ(camera.GetPosition().y, 0.0f);
    EXPECT_EQ(mosquito.position.y, 0.0f);
    camera.Pitch(30);
    camera.SetPosition(Vector3(1, 2, 3));
    controls.SyncControlledObject();  // the selected object stands unturned at the camera
    EXPECT_EQ(mosquito.angles[0], 0.0);
    EXPECT_EQ(mosquito.position.z, 3.0f);

    controls.EnterMode(FLY);
    controls.SyncControlledObject();
    EXPECT_FLOAT_EQ(static_cast<float>(mosquito.angles[0]), 30.0f);
}
