// SPDX-License-Identifier: GPL-3.0-or-later
// The key, button and motion bindings of Controls, driven the way GLUT calls them.
#include <cmath>
#include <functional>

#include <gmock/gmock.h>

#include "ControlsFixture.h"
#include "assets/MD2Loader.h"
#include "assets/Texture.h"
#include "support/MD2TestModels.h"

using Controls_ = ControlsFixture;

// Each case is pressed twice, so every toggle is seen going from its default and back. The message
// count must grow by exactly one when a message is given and stay put otherwise; F1 says Help only
// when switching on, and h never writes a message.
TEST_F(Controls_, OptionTogglesConfirmThemselvesOnTheMessageLine) {
    struct Case {
        const char* name;
        std::function<void()> press;
        std::function<bool()> value;
        bool initial;
        const char* switchedOn;  // nullptr: no message
        const char* switchedOff;
    };
    const Case cases[] = {
        {"5", [&] { Key('5'); }, [&] { return controls.ActionCam(); }, true, "Actionview ON",
         "Actionview OFF"},
        {"6", [&] { Key('6'); }, [&] { return controls.DynamicCam(); }, true,
         "Dynamic view frustum cam ON", "Dynamic view frustum cam OFF"},
        {"h", [&] { Key('h'); }, [&] { return controls.showForceBoxes; }, false, nullptr,
         nullptr},
        {"F1", [&] { Special(GLUT_KEY_F1); }, [&] { return game.HelpVisible(); }, false, "Help",
         nullptr},
        {"F2", [&] { Special(GLUT_KEY_F2); }, [&] { return controls.showFps; }, false,
         "FPS Display enabled", "FPS Display disabled"},
        {"F3", [&] { Special(GLUT_KEY_F3); }, [&] { return controls.Wireframe(); }, false,
         "WireFrame Modus enabled", "WireFrame Modus disabled"},
        {"F7", [&] { Special(GLUT_KEY_F7); }, [&] { return game.DisplayLists(); }, true,
         "DLs activated", "DLs deactivated"},
        {"F9", [&] { Special(GLUT_KEY_F9); }, [&] { return game.Transparency(); }, true,
         "Transparency on", "Transparency off"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // ASSERT, not EXPECT: the expected values below are derived from the default, so a wrong
        // default would make every later check meaningless.
        ASSERT_EQ(test.value(), test.initial);
        // The second press restores the default, so the next case and the checks after the loop
        // start from known values.
        for (bool expected : {!test.initial, test.initial}) {
            const std::size_t before = MessageCount();
            test.press();
            EXPECT_EQ(test.value(), expected);
            const char* message = expected ? test.switchedOn : test.switchedOff;
            if (message == nullptr) {
                EXPECT_EQ(MessageCount(), before);
            } else {
                EXPECT_EQ(MessageCount(), before + 1);
                EXPECT_EQ(LastMessage(), message);
            }
        }
    }
    // Of all the cases only F3 reaches a window action, once switching on and once off, so the
    // record holds exactly true then false.
    EXPECT_EQ(recorded.wireframe, (std::vector<bool>{true, false}));

    // After the loop action view is back on its default true, so this one press turns it off.
    Key('5');
    EXPECT_FALSE(camera.ActionView());  // the camera learns the new value
    // F4 changes nothing and only points to F5.
    Special(GLUT_KEY_F4);
    EXPECT_EQ(LastMessage(), "Please click F5 for Texture Filters");
}

TEST_F(Controls_, SoftFocusKeyIsKeptForTheLevelsToCome) {
    Key('7');
    // One press turns soft focus off, so it starts on; the message confirms the new value.
    EXPECT_FALSE(game.SoftFocus());
    EXPECT_EQ(LastMessage(), "soft focus motionblur OFF");
}

// The first press already lands on path 0 and the fourth on 0 again, so the F6 cycle has three
// steps, 0, 1, 2, each naming itself.
TEST_F(Controls_, FunctionKeyCyclesNameEachNewSetting) {
    const char* const paths[] = {"Immediate Mode", "Vertex Arrays", "Vertex Buffer Objects",
                                 "Immediate Mode"};
    for (int i = 0; i < 4; ++i) {
        Special(GLUT_KEY_F6);
        EXPECT_EQ(game.DrawingPath(), i % 3);
        EXPECT_EQ(LastMessage(), paths[i]);
    }

    // F8 does nothing without a culler, as CullingKeyWaitsForACuller shows. From 0 the method
    // cycles 1, -1, 0 and back to 1.
    controls.SetCuller(&culler);
    const std::pair<int, const char*> methods[] = {{1, "ZCulling activated"},
                                                   {-1, "VF deactivated"},
                                                   {0, "Occlusion culling activated"},
                                                   {1, "ZCulling activated"}};
    for (const auto& [method, message] : methods) {
        Special(GLUT_KEY_F8);
        EXPECT_EQ(game.CullingMethod(), method);
        EXPECT_EQ(LastMessage(), message);
    }
}

TEST_F(Controls_, TextureFilterKeyCyclesTheProgramWideFilter) {
    // The filter mode is program-wide and outlives the fixture, so the test starts from 1, steps 1
    // to 2 to 0 to 1, and then sets 2 again for whatever runs next.
    Texture::SetFilterMode(1);
    const std::pair<int, const char*> filters[] = {{2, "Mip Map Linear"},
                                                   {0, "Nearest Neighbour Texture Filter"},
                                                   {1, "Linear Texture Filter"}};
    for (const auto& [mode, message] : filters) {
        Special(GLUT_KEY_F5);
        EXPECT_EQ(Texture::FilterMode(), mode);
        EXPECT_EQ(LastMessage(), message);
    }
    Texture::SetFilterMode(2);
}

// With status text off, F7 still turns display lists off and F8 still moves culling from 0 to 1,
// but neither writes a line; F9 writes its message regardless.
TEST_F(Controls_, StatusTextGatesOnlyTheMessagesOfF7AndF8) {
    controls.SetCuller(&culler);
    game.SetShowStatusText(false);
    Special(GLUT_KEY_F7);
    Special(GLUT_KEY_F8);
    EXPECT_FALSE(game.DisplayLists());
    EXPECT_EQ(game.CullingMethod(), 1);
    EXPECT_EQ(MessageCount(), 0u);
    Special(GLUT_KEY_F9);
    EXPECT_EQ(LastMessage(), "Transparency off");
}

// No SetCuller here: F8 leaves the method at 0 and stays silent.
TEST_F(Controls_, CullingKeyWaitsForACuller) {
    Special(GLUT_KEY_F8);
    EXPECT_EQ(game.CullingMethod(), 0);
    EXPECT_EQ(MessageCount(), 0u);
}

// Key 1 toggles full screen, and leaving passes the 640 x 480 size back to the window action. Key
// 3 keeps no state of its own: each press calls the lighting action once.
TEST_F(Controls_, WindowKeys) {
    Key('1');
    EXPECT_TRUE(controls.Fullscreen());
    EXPECT_EQ(recorded.fullScreenEntered, 1);
    Key('1');
    EXPECT_FALSE(controls.Fullscreen());
    EXPECT_EQ(recorded.fullScreenLeft, (std::vector<std::pair<int, int>>{{640, 480}}));
    Key('3');
    Key('3');
    EXPECT_EQ(recorded.lightingToggles, 2);
}

TEST_F(Controls_, EscapeEndsTheProcessWithStatusZero) {
    // Key 27 is Escape. EXPECT_EXIT runs the press in a child process, so the exit ends only that
    // child and the test goes on.
    EXPECT_EXIT(Key(27), ::testing::ExitedWithCode(0), "");
}

// Mouse sensitivity 0.3 and turn speed 35 hold in every mode; speeds, forces and following differ
// per mode. The follow distance is kept from the previous mode where a mode sets none, so the
// order of the cases matters.
TEST_F(Controls_, EveryModeAppliesItsSettings) {
    struct Case {
        ControlMode mode;
        float forward, strafe, vertical;
        bool forces, follow;
        float followDistance;
    };
    // In this order FLY inherits WALK's camera distance, and the second FLY the editor's.
    const Case cases[] = {
        {FREE, 10, 10, 10, false, false, 0},  {WALK, 5, 3, 3, true, true, 1},
        {FLY, 10, 10, 10, true, true, 1},      {MENU, 10, 10, 10, false, false, 0},
        {EDITOR, 10, 10, 10, false, true, 10}, {FLY, 10, 10, 10, true, true, 10},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.mode);
        controls.EnterMode(test.mode);
        EXPECT_EQ(controls.GetMode(), test.mode);
        EXPECT_FLOAT_EQ(controls.MouseSensitivity(), 0.3f);
        EXPECT_FLOAT_EQ(controls.TurnSpeed(), 35);
        EXPECT_FLOAT_EQ(controls.ForwardSpeed(), test.forward);
        EXPECT_FLOAT_EQ(controls.StrafeSpeed(), test.strafe);
        EXPECT_FLOAT_EQ(controls.VerticalSpeed(), test.vertical);
        EXPECT_EQ(controls.forcesEnabled, test.forces);
        EXPECT_EQ(camera.IsFollowing(), test.follow);
        EXPECT_FLOAT_EQ(camera.FollowDistance(), test.followDistance);
    }
    // With a controlled object, FLY puts its moveState at 4 and turns action view on, and WALK
    // puts moveState at 1.
    controls.EnterMode(WALK);
    mosquito.moveState = 0;
    controls.SetControlledObject(&mosquito);
    controls.EnterMode(FLY);
    EXPECT_EQ(mosquito.moveState, 4);
    EXPECT_TRUE(camera.ActionView());
    controls.EnterMode(WALK);
    EXPECT_EQ(mosquito.moveState, 1);
}

// Each case names its start mode and an event; the comma expressions run their presses left to
// right. p twice pauses into MENU and resumes into WALK, and 4 reaches EDITOR only when the game
// is in editor mode.
TEST_F(Controls_, ModeTransitions) {
    struct Case {
        const char* name;
        ControlMode from;
        std::function<void()> event;
        ControlMode to;
    };
    const Case cases[] = {
        {"take off with Space", WALK, [&] { Key(' '); }, FLY},
        {"take off with the left button", WALK, [&] { Button(GLUT_LEFT_BUTTON, GLUT_DOWN); }, FLY},
        {"land", FLY, [&] { Key(' '); }, WALK},
        {"leave the editor", EDITOR, [&] { Key(' '); }, WALK},
        {"free camera", FLY, [&] { Key('2'); }, FREE},
        {"free camera back", FLY, [&] { Key('2'), Key('2'); }, FLY},
        {"free camera back to walking", WALK, [&] { Key('2'), Key('2'); }, WALK},
        {"no free camera in menus", MENU, [&] { Key('2'); }, MENU},
        {"pause", FLY, [&] { Key('p'); }, MENU},
        {"resume", WALK, [&] { Key('p'), Key('p'); }, WALK},
        {"editor key outside the editor", FLY, [&] { Key('4'); }, FLY},
        {"editor key in the editor", FLY, [&] { game.SetEditorMode(true), Key('4'); }, EDITOR},
        {"Delete", FLY, [&] { Key(127); }, MENU},
        {"menu keys do not fly", MENU, [&] { Key(' '), Key('f'); }, MENU},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Earlier cases may leave editor mode or the pause on, so both are cleared before each
        // case's start mode is entered.
        game.SetEditorMode(false);
        controls.SetPaused(false);
        controls.EnterMode(test.from);
        test.event();
        EXPECT_EQ(controls.GetMode(), test.to);
    }
}

// Delete (127) prints to standard output; capturing it checks the message while the game falls
// back from a running level to the main menu.
TEST_F(Controls_, DeleteReturnsTheGameToTheMainMenu) {
    game.SetState(GameMenu::kRunningLevelState);
    controls.EnterMode(FLY);
    testing::internal::CaptureStdout();
    Key(127);
    EXPECT_THAT(testing::internal::GetCapturedStdout(),
                testing::StartsWith("Garbage Collector at work ;-)\n"));
    EXPECT_EQ(game.State(), GameMenu::kMainMenuState);
    EXPECT_EQ(controls.GetMode(), MENU);
}

// In flight b toggles ZozudezeTime: world time 0.1, player time 0.8. It and the pause block each
// other; pausing zeroes both factors and clears ScreenReady, and resuming brings back 1.0 for
// both.
TEST_F(Controls_, PauseAndZozudezeTimeExcludeEachOther) {
    const auto factors = [&] {
        return std::make_pair(controls.WorldTimeFactor(), controls.PlayerTimeFactor());
    };
    using Factors = std::pair<float, float>;
    controls.EnterMode(FLY);
    Key('b');
    EXPECT_EQ(factors(), Factors(0.1f, 0.8f));
    Key('p');  // no pause during ZozudezeTime
    EXPECT_EQ(controls.GetMode(), FLY);
    EXPECT_FALSE(controls.paused);
    Key('b');
    EXPECT_EQ(factors(), Factors(1.0f, 1.0f));

    game.SetScreenReady(true);
    Key('p');
    EXPECT_TRUE(controls.paused);
    EXPECT_FALSE(game.ScreenReady());
    EXPECT_EQ(factors(), Factors(0.0f, 0.0f));
    Key('b');  // no ZozudezeTime while paused
    EXPECT_EQ(factors(), Factors(0.0f, 0.0f));
    Key('p');
    EXPECT_EQ(controls.GetMode(), FLY);
    EXPECT_FALSE(controls.paused);
    EXPECT_EQ(factors(), Factors(1.0f, 1.0f));
    Key('b');  // ZozudezeTime again, with the factors from before the pause
    EXPECT_EQ(factors(), Factors(0.1f, 0.8f));
    Key('f');  // f is ZozudezeTime's second key in flight
    EXPECT_EQ(factors(), Factors(1.0f, 1.0f));
    Key('f');
    EXPECT_EQ(factors(), Factors(0.1f, 0.8f));

    // Landing in WALK ends time scaling, and in WALK neither b nor f starts it again.
    Key(' ');  // landing ends it
    EXPECT_EQ(controls.GetMode(), WALK);
    EXPECT_FALSE(controls.timeScaled);
    Key('b');  // and walking cannot start it, with either key
    Key('f');
    EXPECT_FALSE(controls.timeScaled);

    // The pause set from outside while still in FLY blocks b just as the pause key does: factors
    // stay 0 and the pause stays on.
    controls.EnterMode(FLY);
    controls.SetPaused(true);  // paused by an overlay while still flying
    Key('b');
    EXPECT_EQ(factors(), Factors(0.0f, 0.0f));
    EXPECT_TRUE(controls.paused);
}

// MENU paused, then 4 into EDITOR, then Space into WALK: the pause and timeScaled survive both
// mode changes, and p still ends the pause.
TEST_F(Controls_, LandingWhilePausedKeepsThePause) {
    controls.EnterMode(MENU);
    controls.SetPaused(true);
    game.SetEditorMode(true);
    Key('4');
    Key(' ');  // EDITOR -> WALK while still paused
    EXPECT_TRUE(controls.paused);
    EXPECT_TRUE(controls.timeScaled);
    Key('p');  // so the pause key can still end it
    EXPECT_FALSE(controls.paused);
}

// In WALK and FLY, r toggles the field of view between 25 and 45 and flags the projection for
// rebuilding. Entering MENU or EDITOR puts it back to 45, flagged again; the flag is cleared by
// hand before each step so that only that step can set it.
TEST_F(Controls_, ZoomTogglesTheFieldOfViewUntilAModeResetsIt) {
    for (ControlMode mode : {WALK, FLY}) {
        controls.EnterMode(mode);
        controls.projectionDirty = false;
        Key('r');
        EXPECT_FLOAT_EQ(controls.GetFov(), 25);
        EXPECT_TRUE(controls.projectionDirty);
        Key('r');
        EXPECT_FLOAT_EQ(controls.GetFov(), 45);
    }
    for (ControlMode reset : {MENU, EDITOR}) {
        controls.EnterMode(FLY);
        Key('r');
        controls.projectionDirty = false;
        controls.EnterMode(reset);
        EXPECT_FLOAT_EQ(controls.GetFov(), 45);
        EXPECT_TRUE(controls.projectionDirty);
    }
}

// The pose has pitch and turn applied, so view and up are not the plain axis values given to
// SetAll.
TEST_F(Controls_, FreeCameraReturnsExactlyToItsPose) {
    controls.EnterMode(FLY);
    controls.SetControlledObject(&mosquito);
    camera.SetAll(Vector3(3, 40, -7), Vector3(0.2f, 0, -1), Vector3(0, 1, 0));
    camera.Pitch(12);
    camera.TurnLevel(33);
    const Vector3 position = camera.GetPosition(), view = camera.GetView(),
                  up = camera.GetUp(), angles = camera.GetAngles();

    Key('2');
    ASSERT_EQ(controls.GetMode(), FREE);
    EXPECT_FALSE(camera.IsFollowing());
    Key('w');
    Special(GLUT_KEY_LEFT);
    controls.Update(0.5);
    Release('w');
    SpecialUp(GLUT_KEY_LEFT);
    Move(100, 100);
    Move(130, 80);
    // Asserting a real move away makes the exact return checked below meaningful.
    ASSERT_GT((camera.GetPosition() - position).Length(), 4.0f);
    EXPECT_EQ(mosquito.position.x, 0.0f);  // the free camera leaves the mosquito behind

    Key('2');
    EXPECT_EQ(controls.GetMode(), FLY);
    EXPECT_TRUE(camera.IsFollowing());
    const Vector3 back = camera.GetPosition();
    // Position and angles must match bit for bit, view and up within 1e-6, and the mosquito is put
    // back at the camera's x and z.
    EXPECT_EQ(back.x, position.x);
    EXPECT_EQ(back.y, position.y);
    EXPECT_EQ(back.z, position.z);
    EXPECT_NEAR((camera.GetView() - view).Length(), 0.0f, 1e-6);
    EXPECT_NEAR((camera.GetUp() - up).Length(), 0.0f, 1e-6);
    EXPECT_EQ(camera.GetAngles().x, angles.x);
    EXPECT_EQ(camera.GetAngles().y, angles.y);
    EXPECT_EQ(mosquito.position.x, position.x);
    EXPECT_EQ(mosquito.position.z, position.z);
}

// Holds per mode: FREE binds all six movement keys; FLY makes r zoom, ignores upper case and
// leaves PAGE_UP unbound; MENU turns with left but keeps up for its cursor; EDITOR has its own
// set.
TEST_F(Controls_, HeldKeysPerMode) {
    const HeldKeys& held = controls.Held();
    controls.EnterMode(FREE);
    for (unsigned char key : {'w', 's', 'a', 'd', 'r', 'f'}) Key(key);
    EXPECT_TRUE(held.keyForward && held.keyBack && held.keyLeft && held.keyRight &&
                held.keyUp && held.keyDown);
    for (unsigned char key : {'w', 's', 'a', 'd', 'r', 'f'}) Release(key);
    EXPECT_FALSE(held.keyForward || held.keyBack || held.keyLeft || held.keyRight ||
                 held.keyUp || held.keyDown);

    controls.EnterMode(FLY);
    Key('r');  // zoom, not climb
    Key('W');  // Caps Lock: upper case is not a game key
    EXPECT_FALSE(held.keyUp);
    EXPECT_FALSE(held.keyForward);
    Special(GLUT_KEY_UP);
    Special(GLUT_KEY_PAGE_UP);
    EXPECT_TRUE(held.keyPitchUp);
    EXPECT_FALSE(held.keyCamCloser);
    SpecialUp(GLUT_KEY_UP);
    EXPECT_FALSE(held.keyPitchUp);

    controls.EnterMode(MENU);
    Special(GLUT_KEY_LEFT);
    Special(GLUT_KEY_UP);
    EXPECT_TRUE(held.keyTurnLeft);
    EXPECT_FALSE(held.keyPitchUp);  // moves the menu cursor instead
    // An arrow bound to a key of play stays the menu's arrow: it does not pause here.
    controls.keys.Assign(PlayKey::Pause, {true, GLUT_KEY_DOWN});
    Special(GLUT_KEY_DOWN);
    EXPECT_FALSE(controls.paused);
    controls.keys = KeyBindings();

    controls.EnterMode(EDITOR);
    const std::pair<unsigned char, const bool*> editorKeys[] = {
        {'R', &held.keyScaleUp}, {'F', &held.keyScaleDown},  {'c', &held.keyFovUp},
        {'x', &held.keyFovDown}, {'q', &held.keyTurnLeft},   {'e', &held.keyTurnRight},
        {'r', &held.keyUp},      {'f', &held.keyDown}};
    for (const auto& [key, flag] : editorKeys) {
        SCOPED_TRACE(key);
        // Releasing first shows the flag is clear before the press, so the press alone sets it.
        Release(key);
        EXPECT_FALSE(*flag);
        Key(key);
        EXPECT_TRUE(*flag);
        Release(key);
        EXPECT_FALSE(*flag);
    }
    Special(GLUT_KEY_PAGE_UP);
    Special(GLUT_KEY_PAGE_DOWN);
    EXPECT_TRUE(held.keyCamCloser && held.keyCamFarther);
}

// The twelve flags are indexed in the order of the letters in keys; they are only set when the
// controlled object is a force object, so u first does nothing.
TEST_F(Controls_, ForceBoxKeysOnlyForAForceObject) {
    controls.EnterMode(EDITOR);
    controls.SetControlledObject(&mosquito);
    const bool* flags = controls.Held().forceBoxKeys;
    Key('u');
    EXPECT_FALSE(flags[0]);
    mosquito.isForceObject = true;
    const char keys[] = "uUiIoOjJkKlL";
    for (int i = 0; i < 12; ++i) {
        Key(static_cast<unsigned char>(keys[i]));
        EXPECT_TRUE(flags[i]) << keys[i];
    }
    for (int i = 0; i < 12; ++i) Release(static_cast<unsigned char>(keys[i]));
    for (int i = 0; i < 12; ++i) EXPECT_FALSE(flags[i]) << keys[i];
}

// A release must clear its flag even when the mode changed since the press, in all three ways
// tried here: keys, special keys and the mouse button.
TEST_F(Controls_, KeysReleasedInAnotherModeDoNotStick) {
    // Climb key held while the free camera is switched off: FLY never binds r, but its
    // release must still let go.
    controls.EnterMode(FLY);
    Key('2');
    Key('r');
    Key('2');
    ASSERT_EQ(controls.GetMode(), FLY);
    ASSERT_TRUE(controls.Held().keyUp);
    Release('r');
    EXPECT_FALSE(controls.Held().keyUp);

    // Scale key held while leaving the editor.
    controls.EnterMode(EDITOR);
    Key('R');
    Special(GLUT_KEY_PAGE_UP);
    Key(' ');
    Release('R');
    SpecialUp(GLUT_KEY_PAGE_UP);
    EXPECT_FALSE(controls.Held().keyScaleUp);
    EXPECT_FALSE(controls.Held().keyCamCloser);

    // Left button pressed in FLY, released in the editor.
    controls.EnterMode(FLY);
    Button(GLUT_LEFT_BUTTON, GLUT_DOWN);
    controls.EnterMode(EDITOR);
    Button(GLUT_LEFT_BUTTON, GLUT_UP);
    EXPECT_FALSE(controls.Held().mouseLeftHeld);
}

// In FLY the left and right buttons are held flags, and the middle button sets neither. In WALK
// the left button also takes off into FLY and counts as held. In EDITOR the left button moves the
// camera farther only with exactly Shift held, and closer with any other modifiers; a new press
// switches between the two, and the release clears both. The right button there does not set
// mouseRightHeld.
TEST_F(Controls_, MouseButtonsPerMode) {
    const HeldKeys& held = controls.Held();
    controls.EnterMode(FLY);
    Button(GLUT_LEFT_BUTTON, GLUT_DOWN);
    Button(GLUT_RIGHT_BUTTON, GLUT_DOWN);
    Button(GLUT_MIDDLE_BUTTON, GLUT_DOWN);
    EXPECT_TRUE(held.mouseLeftHeld && held.mouseRightHeld);
    Button(GLUT_LEFT_BUTTON, GLUT_UP);
    Button(GLUT_RIGHT_BUTTON, GLUT_UP);
    EXPECT_FALSE(held.mouseLeftHeld || held.mouseRightHeld);

    controls.EnterMode(WALK);
    Button(GLUT_LEFT_BUTTON, GLUT_DOWN);
    EXPECT_EQ(controls.GetMode(), FLY);
    EXPECT_TRUE(held.mouseLeftHeld);
    Button(GLUT_LEFT_BUTTON, GLUT_UP);
    EXPECT_FALSE(held.mouseLeftHeld);

    controls.EnterMode(EDITOR);
    recorded.modifiers = GLUT_ACTIVE_SHIFT;
    Button(GLUT_LEFT_BUTTON, GLUT_DOWN);
    EXPECT_TRUE(held.keyCamFarther);
    EXPECT_FALSE(held.keyCamCloser);
    recorded.modifiers = GLUT_ACTIVE_SHIFT | GLUT_ACTIVE_CTRL;  // not exactly Shift
    Button(GLUT_LEFT_BUTTON, GLUT_DOWN);
    EXPECT_TRUE(held.keyCamCloser);
    EXPECT_FALSE(held.keyCamFarther);
    Button(GLUT_LEFT_BUTTON, GLUT_UP);
    EXPECT_FALSE(held.keyCamCloser || held.keyCamFarther);
    Button(GLUT_RIGHT_BUTTON, GLUT_DOWN);  // the editor's pop-up menu button
    EXPECT_FALSE(held.mouseRightHeld);
}

// At sensitivity 0.3, a 10 pixel step is 3 degrees: right lowers yaw from 0 to 357, up raises
// pitch to 3, and 10 pixels down with a button held brings it back to 0.
TEST_F(Controls_, MouseLookTurnsByThePointerStep) {
    controls.EnterMode(FREE);
    Move(300, 200);  // first position: only recorded
    EXPECT_EQ(camera.GetAngles().y, 0.0f);
    EXPECT_EQ(camera.GetAngles().x, 0.0f);
    Move(310, 200);  // right turns right
    EXPECT_FLOAT_EQ(camera.GetAngles().y, 357.0f);
    Move(310, 190);  // up pitches up
    EXPECT_FLOAT_EQ(camera.GetAngles().x, 3.0f);
    controls.MouseMotion(310, 200);  // the button-held motion does the same
    EXPECT_NEAR(camera.GetAngles().x, 0.0f, 1e-5);
}

// Each case starts from the centre so that a single step reaches the point. Horizontally 20 and
// 620 stay while 15 and 621 warp; vertically 10 and 460 stay while 9 and 461 warp. A warp always
// goes to 320, 240.
TEST_F(Controls_, PointerIsRecentredNearTheBorder) {
    struct Case {
        int x, y;
        bool warped;
    };
    const Case cases[] = {{15, 200, true},  {20, 200, false}, {621, 200, true},
                          {620, 200, false}, {300, 15, false}, {300, 9, true},
                          {300, 10, false},  {300, 461, true}, {300, 460, false}};
    controls.EnterMode(FREE);
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.x << "," << test.y);
        recorded.warps.clear();
        Move(320, 240);
        Move(test.x, test.y);
        if (test.warped) {
            EXPECT_EQ(recorded.warps, (std::vector<std::pair<int, int>>{{320, 240}}));
            // The warp's own motion event to the centre then turns nothing.
            const Vector3 angles = camera.GetAngles();
            Move(320, 240);
            EXPECT_EQ(camera.GetAngles().x, angles.x);
            EXPECT_EQ(camera.GetAngles().y, angles.y);
        } else {
            EXPECT_TRUE(recorded.warps.empty());
        }
    }
}

// The centre is 15, 8, half of 30 and 16; only the first move warps, and later moves onto the
// centre add no warp.
TEST_F(Controls_, TinyWindowRecentresOnceAndNotForever) {
    // 30 x 16 pixels: even the centre lies within the margins. The warp's own motion event to
    // the centre must not warp again, or the window system echoes motion without end.
    static constexpr WindowQueries kTinyWindow{[] { return 30; }, [] { return 16; },
                                               [] { return 1000; }};
    UseWindowQueries(&kTinyWindow);
    for (ControlMode mode : {FREE, WALK, FLY, EDITOR}) {
        SCOPED_TRACE(mode);
        controls.EnterMode(mode);
        recorded.warps.clear();
        Move(3, 2);
        EXPECT_EQ(recorded.warps, (std::vector<std::pair<int, int>>{{15, 8}}));
        Move(15, 8);
        Move(15, 8);
        EXPECT_EQ(recorded.warps.size(), 1u);
    }
    // Leaves the table set as the fixture's destructor would, so the tiny window cannot reach
    // later tests.
    UseWindowQueries(nullptr);
}

// In MENU 315 pixels left at 0.3 degrees a pixel gives 94.5 with no warp. Paused, moves turn
// nothing; WALK and FLY still recentre, so x 5 warps once in each, two warps in all.
TEST_F(Controls_, MotionWhilePausedOrInMenus) {
    controls.EnterMode(MENU);
    Move(320, 240);
    Move(5, 240);  // the menu backdrop follows; the pointer is not recentred
    EXPECT_FLOAT_EQ(camera.GetAngles().y, 94.5f);
    EXPECT_TRUE(recorded.warps.empty());

    controls.SetPaused(true);
    Move(100, 240);
    EXPECT_FLOAT_EQ(camera.GetAngles().y, 94.5f);
    for (ControlMode mode : {WALK, FLY}) {
        controls.EnterMode(mode);
        Move(5, 240);  // paused: only the recentring
        EXPECT_FLOAT_EQ(camera.GetAngles().y, 94.5f);
    }
    EXPECT_EQ(recorded.warps.size(), 2u);
}

// 350 pixels down at 0.3 is 105 degrees, cut to 75 below level, stored as 285, and the mosquito's
// pitch follows. After resetting, 300 pixels up is 90 degrees, cut to 75 above.
TEST_F(Controls_, FlyingMouseLookStopsAtSeventyFiveDegrees) {
    controls.EnterMode(FLY);
    controls.SetControlledObject(&mosquito);
    Move(320, 100);
    Move(320, 450);  // 350 pixels down: 105 degrees
    EXPECT_FLOAT_EQ(camera.GetAngles().x, 285.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(mosquito.angles[0]), 285.0f);
    camera.SetAll(Vector3(), Vector3(0, 0, -1), Vector3(0, 1, 0));
    camera.SetAngles(Vector3());
    Move(320, 150);  // 300 pixels up: 90 degrees
    EXPECT_NEAR(camera.GetAngles().x, 75.0f, 1e-3);
    EXPECT_NEAR(camera.GetView().y, std::sin(75 * kRadiansPerDegree), 1e-5);

    // In FREE 250 pixels down is 75 degrees, back to level, and 389 pixels up is 116.7 degrees,
    // with no limit.
    controls.EnterMode(FREE);  // only flying is limited
    Move(320, 400);  // back to level
    Move(320, 11);   // 116.7 degrees up
    EXPECT_NEAR(camera.GetAngles().x, 116.7f, 1e-3);
}

// Set 1 is the walk cycle and set 2 standing. The walk loops while any movement key is held and
// standing starts once the last is released; releasing a key that is not held, r or a second s,
// changes nothing.
TEST_F(Controls_, WalkingKeysChooseBetweenWalkCycleAndStanding) {
    std::vector<AnimationSet> sets(3);
    for (int i = 0; i < 3; ++i) sets[i].start = sets[i].end = i * 10;
    mosquito.animation.CopySets(sets);
    const AnimationState& playback = mosquito.animation;
    const auto expectLooping = [&](int set) {
        EXPECT_TRUE(playback.animating);
        EXPECT_TRUE(playback.loop);
        EXPECT_EQ(playback.currentSet, set);
    };

    controls.EnterMode(WALK);
    controls.SetControlledObject(&mosquito);
    expectLooping(2);
    struct Step {
        bool press;
        unsigned char key;
        int set;  // the looping set afterwards
    };
    // Holding w and a, releasing a keeps walking; releasing w then stands.
    const Step steps[] = {{true, 'w', 1},  {true, 'a', 1},  {false, 'a', 1}, {false, 'r', 1},
                          {false, 'w', 2}, {true, 'd', 1},  {true, 's', 1},  {false, 'd', 1},
                          {false, 's', 2}, {false, 's', 2}};
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << (step.press ? "press " : "release ") << step.key);
        if (step.press) Key(step.key);
        else Release(step.key);
        expectLooping(step.set);
    }
}

// Taking off loops the flight set 0 at once. Landing while w is held stops the flight loop and
// queues the walk set 1 to loop next; once the flight animation has stopped, landing with nothing
// held starts standing set 2 at once.
TEST_F(Controls_, TakingOffAndLandingSwitchTheAnimation) {
    std::vector<AnimationSet> sets(3);
    mosquito.animation.CopySets(sets);
    AnimationState& playback = mosquito.animation;
    controls.EnterMode(WALK);
    controls.SetControlledObject(&mosquito);

    Key(' ');
    EXPECT_EQ(playback.currentSet, 0);  // flight, looping at once
    EXPECT_TRUE(playback.loop);

    Key('w');
    Key(' ');  // landing lets the flight cycle finish, then walks on
    EXPECT_EQ(playback.currentSet, 0);
    EXPECT_FALSE(playback.loop);
    EXPECT_EQ(playback.nextSet, 1);
    EXPECT_TRUE(playback.loopNext);

    Release('w');
    controls.EnterMode(FLY);
    playback.animating = false;  // the flight cycle has run out
    controls.EnterMode(WALK);    // standing starts at once
    EXPECT_EQ(playback.currentSet, 2);
    EXPECT_TRUE(playback.animating && playback.loop);

    controls.EnterMode(EDITOR);  // the selected object shows its first set
    EXPECT_EQ(playback.currentSet, 0);
    EXPECT_TRUE(playback.loop);
}

// E and Q step the one-off yaw by 90 degrees. A full turn either way ends at 0 with yawOnceSet
// false.
TEST_F(Controls_, EditorTurnStepsOfNinetyDegrees) {
    MD2Loader model;  // model rotation -90
    controls.EnterMode(EDITOR);
    controls.SetControlledObject(&mosquito);
    mosquito.model = &model;
    struct Step {
        unsigned char key;
        float yawOnce;
        bool set;
    };
    const Step steps[] = {{'E', 90, true},  {'Q', 0, true},     {'Q', -90, true},
                          {'Q', -180, true}, {'Q', -270, true}, {'Q', 0, false},
                          {'E', 90, true},  {'E', 180, true},   {'E', 270, true},
                          {'E', 0, false}};
    for (const Step& step : steps) {
        Key(step.key);
        EXPECT_EQ(mosquito.yawOnce, step.yawOnce) << step.key;
        EXPECT_EQ(mosquito.yawOnceSet, step.set) << step.key;
    }
    model.modelRotationAngle = -45.0f;  // E lines the turn up with the model's own rotation
    mosquito.yawOnce = 10.7f;
    Key('E');
    // The expected value is written with 10, not 10.7, so only the whole degrees of the earlier
    // yaw enter the sum.
    EXPECT_EQ(mosquito.yawOnce, 10 + 90 - (-45));
}

TEST_F(Controls_, EditorKeyPutsTheSelectedObjectOnTheFloor) {
    // The model is built in memory from the test square, so no file is read; its bounding boxes
    // must be computed before y can measure it.
    const std::string bytes = WriteMD2(md2test::Square({"a001"}));
    MD2Loader model;
    model.SetDrawMode(1);
    std::string error;
    ASSERT_TRUE(model.LoadFromMemory(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                     bytes.size(), error))
        << error;
    model.ComputeBoundingBoxes(false);
    controls.EnterMode(EDITOR);
    controls.SetControlledObject(&mosquito);
    Key('y');  // no model: nothing to measure
    mosquito.model = &model;
    mosquito.scale = 2.0f;
    camera.SetPosition(Vector3(3, 40, 5));
    // The y key prints the measured extent, captured to check that 1 and -1 were found.
    testing::internal::CaptureStdout();
    Key('y');
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "MAxY: 1 MINY -1\n");
    EXPECT_FLOAT_EQ(camera.GetPosition().y, 2.0f);  // lowest point -1 x scale 2 lifted to 0
    EXPECT_FLOAT_EQ(camera.GetPosition().x, 3.0f);
    EXPECT_FLOAT_EQ(mosquito.position.y, 2.0f);
}

// Forward rebound to z and pause to F10: in play only the bound keys act, for press and release
// alike. The rebound pause still goes into MENU and back. EDITOR ignores the bindings and keeps w.
TEST_F(Controls_, PlayFollowsTheBoundKeysAndTheEditorKeepsItsOwn) {
    const HeldKeys& held = controls.Held();
    controls.keys.Assign(PlayKey::Forward, {false, 'z'});
    controls.keys.Assign(PlayKey::Pause, {true, GLUT_KEY_F10});
    controls.EnterMode(FREE);
    Key('w');
    EXPECT_FALSE(held.keyForward) << "the old key does nothing";
    Key('z');
    EXPECT_TRUE(held.keyForward);
    Release('w');
    EXPECT_TRUE(held.keyForward) << "only the bound key lets go";
    Release('z');
    EXPECT_FALSE(held.keyForward);

    controls.EnterMode(FLY);
    Key('p');
    EXPECT_FALSE(controls.paused);
    Special(GLUT_KEY_F10);
    EXPECT_TRUE(controls.paused);
    EXPECT_EQ(controls.GetMode(), MENU);
    Special(GLUT_KEY_F10);
    EXPECT_FALSE(controls.paused);

    controls.EnterMode(EDITOR);
    Key('w');
    EXPECT_TRUE(held.keyForward);
    Release('w');
    EXPECT_FALSE(held.keyForward);
}

// The pointer scale multiplies both the pitch and the turn: 10 pixels give 3 degrees at scale 1.
// Inverting flips only the pitch's sign.
TEST_F(Controls_, MouseSensitivityScalesTheLookAndInvertingTurnsPitchAround) {
    struct Case {
        float scale;
        bool invert;
        float pitch;  // after the pointer went 10 pixels up
    };
    // An angle step in degrees, from -180 to 180.
    const auto step = [](float from, float to) {
        // std::remainder gives the step in the range -180 to 180, so a turn that wraps past 0 or
        // 360 still compares by its size.
        return std::remainder(to - from, 360.0f);
    };
    controls.EnterMode(FREE);
    Move(300, 200);
    for (const Case& c : {Case{1.0f, false, 3.0f}, Case{1.0f, true, -3.0f},
                          Case{2.0f, false, 6.0f}, Case{0.5f, true, -1.5f}}) {
        SCOPED_TRACE(c.scale);
        controls.mouseScale = c.scale;
        controls.invertMouseY = c.invert;
        const Vector3 start = camera.GetAngles();
        Move(300, 190);
        EXPECT_NEAR(step(start.x, camera.GetAngles().x), c.pitch, 1e-3);
        Move(310, 190);
        EXPECT_NEAR(step(start.y, camera.GetAngles().y), -3.0f * c.scale, 1e-3)
            << "the turn is not inverted";
        // Moving back to 300, 200 turns the camera again, but the next case measures from its own
        // start angles, so only the pointer position has to be the same.
        Move(300, 200);
    }
}
