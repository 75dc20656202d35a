// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's per-frame update: held keys move the camera and the selected object, scale,
// turn, change the force box, the view and the camera distance, within their limits.
#include <functional>
#include <string>

#include "ControlsFixture.h"
#include "world/ForceObject.h"

namespace {

class EditorMovement : public ControlsFixture {
protected:
    // Puts the controls in editor mode, selects the box and gives it asymmetric offsets, so each
    // axis of boxMin and boxMax can be told apart.
    EditorMovement() {
        controls.EnterMode(EDITOR);
        controls.SetControlledObject(&box);
        box.boxMax = Vector3(1, 2, 3);
        box.boxMin = Vector3(-1, -2, -3);
    }
    // Holds `key` for `seconds` in one update, then lets it go.
    void Hold(unsigned char key, double seconds) {
        // The key is down for exactly one update of `seconds`, so each change equals rate ×
        // seconds.
        Key(key);
        controls.Update(seconds);
        Release(key);
    }
    ForceObject box;
};

TEST_F(EditorMovement, HeldKeysChangeTheSelectedObjectAndTheView) {
    struct Case {
        const char* what;
        unsigned char key;
        double seconds;
        std::function<float()> value;
        float expected;
    };
    // Worked values: u gives 1 + 5 × 1 = 6; U gives 1 - 5 × 0.5 = -1.5; l gives -3 + 5 × 2 = 7; R
    // gives 1 + 1 × 2 = 3; r gives 10 × 1 = 10; a gives -10 × 0.5 = -5; c gives 45 + 10 = 55. The
    // last case turns 35 × (360/35 + 0.01) = 360.35 degrees, which is expected to read back as 0.
    const Case cases[] = {
        {"u grows boxMax x by 5 per second", 'u', 1.0, [this] { return box.boxMax.x; }, 6},
        {"U shrinks boxMax x", 'U', 0.5, [this] { return box.boxMax.x; }, -1.5f},
        {"i grows boxMax y", 'i', 1.0, [this] { return box.boxMax.y; }, 7},
        {"O shrinks boxMax z", 'O', 1.0, [this] { return box.boxMax.z; }, -2},
        {"j grows boxMin x", 'j', 1.0, [this] { return box.boxMin.x; }, 4},
        {"K shrinks boxMin y", 'K', 1.0, [this] { return box.boxMin.y; }, -7},
        {"l grows boxMin z", 'l', 2.0, [this] { return box.boxMin.z; }, 7},
        {"R scales up by 1 per second", 'R', 2.0, [this] { return box.scale; }, 3},
        {"F scales down", 'F', 0.5, [this] { return box.scale; }, 0.5f},
        {"r lifts camera and object", 'r', 1.0, [this] { return box.position.y; }, 10},
        {"a strafes left", 'a', 0.5, [this] { return camera.GetPosition().x; }, -5},
        {"c widens the view by 10 per second", 'c', 1.0,
         [this] { return controls.GetFov(); }, 55},
        {"c stops at 179", 'c', 100.0, [this] { return controls.GetFov(); }, 179},
        {"x stops at 0.1", 'x', 100.0, [this] { return controls.GetFov(); }, 0.1f},
        {"e turns right at 35 per second", 'e', 2.0, [this] { return box.yawOnce; }, 70},
        {"q turns left", 'q', 1.0, [this] { return box.yawOnce; }, -35},
        {"a full turn is none", 'e', 360.0 / 35.0 + 0.01,
         [this] { return box.yawOnce; }, 0},
    };
    // Each case starts from a fresh box, camera and field of view, so no case depends on the ones
    // before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Assigning a new ForceObject resets the position, scale and yaw, so the box offsets have
        // to be set again.
        box = ForceObject();
        box.boxMax = Vector3(1, 2, 3);
        box.boxMin = Vector3(-1, -2, -3);
        // Puts the camera at the origin looking down -z with +y up and no angles, the frame every
        // expected position assumes.
        camera.SetAll(Vector3(), Vector3(0, 0, -1), Vector3(0, 1, 0));
        camera.SetAngles(Vector3());
        controls.ApplyModeSettings();  // fov back to 45
        Hold(c.key, c.seconds);
        EXPECT_NEAR(c.value(), c.expected, 1e-3);
    }
    EXPECT_FALSE(box.yawOnceSet);  // the last case wrapped the full turn to none
}

// With the camera pitched up 30 degrees, 'w' still moves 10 units along -z in one second and
// leaves y at 0, and the pitch is unchanged.
TEST_F(EditorMovement, ForwardStaysHorizontalWhenPitched) {
    camera.Pitch(30.0f);
    Hold('w', 1.0);
    EXPECT_NEAR(box.position.y, 0.0f, 1e-4);
    EXPECT_NEAR(box.position.z, -10.0f, 1e-3);
    EXPECT_NEAR(camera.GetAngles().x, 30.0f, 1e-3);  // still looking up
}

// The key goes down while a plain SceneObject is selected, and the update runs only after the box
// is selected again.
TEST_F(EditorMovement, BoxKeysDoNothingForAStaticObject) {
    SceneObject chair;
    controls.SetControlledObject(&chair);
    Key('u');
    controls.SetControlledObject(&box);  // the flag was never set, so the box stays
    controls.Update(1.0);
    EXPECT_FLOAT_EQ(box.boxMax.x, 1.0f);
}

// The distance starts at 10 and falls 10 per second. Three seconds would reach -20, but it stops
// at 0, and the camera's follow distance matches it. Half a second of page down then gives 5.
TEST_F(EditorMovement, CameraDistanceStopsAtTheObject) {
    Special(GLUT_KEY_PAGE_UP);
    for (int i = 0; i < 30; ++i) controls.Update(0.1);  // 3 seconds at 10 per second from 10
    EXPECT_EQ(controls.CamDistance(), 0.0f);
    EXPECT_EQ(camera.FollowDistance(), 0.0f);
    SpecialUp(GLUT_KEY_PAGE_UP);
    Special(GLUT_KEY_PAGE_DOWN);
    controls.Update(0.5);
    EXPECT_FLOAT_EQ(controls.CamDistance(), 5.0f);
}

// After 'b', the 10-per-second lift moves only 1 unit in a second. Once paused, a further second
// of 'r' leaves y at 1.
TEST_F(EditorMovement, SlowerWithBAndStillWhilePaused) {
    Key('b');
    Hold('r', 1.0);
    EXPECT_NEAR(box.position.y, 1.0f, 1e-4);
    Key('b');
    controls.SetPaused(true);
    Hold('r', 1.0);
    EXPECT_NEAR(box.position.y, 1.0f, 1e-4);
}

}  // namespace
