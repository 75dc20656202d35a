// SPDX-License-Identifier: GPL-3.0-or-later
// A camera, controls and game state machine wired as the game wires them, with the window
// queries and window actions replaced so that no window is needed; the window actions are
// recorded for the tests to check.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/GL.h"
#include "base/WindowQueries.h"
#include "game/GameMenu.h"
#include "input/Camera.h"
#include "input/Controls.h"
#include "input/WindowActions.h"
#include "render/Culler.h"
#include "world/SceneObject.h"

// Each window action appends to or counts in one field here, so a test can check both how often
// and with what arguments an action ran; modifiers is returned by the fake modifier query, so a
// test sets it to act as if Shift or Ctrl were held.
struct RecordedWindowActions {
    std::vector<std::pair<int, int>> warps;
    int fullScreenEntered = 0;
    std::vector<std::pair<int, int>> fullScreenLeft;
    std::vector<bool> wireframe;
    int lightingToggles = 0;
    int modifiers = 0;
};

class ControlsFixture : public ::testing::Test {
protected:
    ControlsFixture() {
        // recorded is static and so shared by every test; resetting it here keeps one test's
        // actions out of the next.
        recorded = RecordedWindowActions{};
        UseWindowQueries(&kFakeWindow);
        UseWindowActions(&kRecordingActions);
        controls.SetGameMenu(&game);
    }
    // Uninstalls both tables so that no later code reaches this fixture's functions once the test
    // is over.
    ~ControlsFixture() override {
        UseWindowActions(nullptr);
        UseWindowQueries(nullptr);
    }

    void Key(unsigned char key) { controls.KeyPressed(key, 0, 0); }
    void Release(unsigned char key) { controls.KeyReleased(key, 0, 0); }
    void Special(int code) { controls.SpecialPressed(code, 0, 0); }
    void SpecialUp(int code) { controls.SpecialReleased(code, 0, 0); }
    // Buttons always land on 320, 240, the centre of the 640 x 480 window that Width and Height
    // report.
    void Button(int button, int state) { controls.MouseButton(button, state, 320, 240); }
    void Move(int x, int y) { controls.MousePassiveMotion(x, y); }
    // The newest message line, or "" when there is none.
    std::string LastMessage() {
        const auto& texts = game.Messages().MessageTexts();
        return texts.empty() ? std::string() : texts.back();
    }
    std::size_t MessageCount() { return game.Messages().MessageTexts().size(); }

    // Static because the installed actions are plain functions with no object to write into.
    static RecordedWindowActions recorded;

    Culler culler;
    Camera camera;
    // camera is declared above controls, so it already exists when its address is passed here;
    // game comes later and is handed over in the constructor body instead.
    Controls controls{640, 480, &camera};
    GameMenu game;
    SceneObject mosquito;

private:
    static int Width() { return 640; }
    static int Height() { return 480; }
    static int Elapsed() { return 1000; }
    static void Warp(int x, int y) { recorded.warps.emplace_back(x, y); }
    static void EnterFullScreen() { ++recorded.fullScreenEntered; }
    static void LeaveFullScreen(int w, int h) { recorded.fullScreenLeft.emplace_back(w, h); }
    static void SetWireframe(bool on) { recorded.wireframe.push_back(on); }
    static void ToggleLighting() { ++recorded.lightingToggles; }
    static int Modifiers() { return recorded.modifiers; }

    // Aggregate tables of function pointers: the entries must follow the field order of
    // WindowQueries and WindowActions.
    static constexpr WindowQueries kFakeWindow{Width, Height, Elapsed};
    static constexpr WindowActions kRecordingActions{Warp,         EnterFullScreen,
                                                     LeaveFullScreen, SetWireframe,
                                                     ToggleLighting, Modifiers};
};

inline RecordedWindowActions ControlsFixture::recorded;
