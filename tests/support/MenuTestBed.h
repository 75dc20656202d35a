// SPDX-License-Identifier: GPL-3.0-or-later
// A game state machine wired to its own camera, controls and text drawer, started in a scratch
// directory that holds the mission files a test writes, plus a display frame as the game's
// display callback runs it. Needs the GL test window.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/Application.h"
#include "base/GL.h"
#include "game/GameMenu.h"
#include "game/Menu.h"
#include "input/Camera.h"
#include "input/Controls.h"
#include "support/ScratchDirectory.h"

class MenuTestBed : public ::testing::Test {
protected:
    // Writes Data/Mission/<name> for each file and the mission list naming them in order.
    void WriteMissions(const std::vector<std::pair<std::string, std::string>>& files) {
        std::string list;
        for (const auto& [name, text] : files) {
            if (!list.empty()) list += "\n";
            list += "Data/Mission/" + name;
            scratch.WriteFile("Data/Mission/" + name, text);
        }
        scratch.WriteFile("Data/Mission/mislist.txt", list);
    }

    // Init as the game calls it, after the test wrote its missions.
    void Start() {
        game.Init(&camera, &controls, &text);
        glutSetCursor(GLUT_CURSOR_INHERIT);
    }

    // One display callback: clear, reset the model-view matrix, run the frame of `menu`.
    void Frame(GameMenu& menu) { Draw([&menu] { menu.RunFrame(); }); }
    void Frame() { Frame(game); }

    // Runs `draw` where the display callback runs the frame, and fails the test if it raised a
    // GL error. The game's fixed GL state is set first, so that a screen must undo what it
    // changes.
    template <typename DrawFunction>
    void Draw(DrawFunction draw) {
        OnReshape(640, 480);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_LIGHTING);
        glFrontFace(GL_CW);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glLoadIdentity();
        glEnable(GL_CULL_FACE);
        while (glGetError() != GL_NO_ERROR) {
        }
        glPushMatrix();
        draw();
        glPopMatrix();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "raised while drawing";
    }

    // Runs the screen's set-up frame and one more, so that the second clears to the screen's
    // own background.
    void Frames(int count = 2) {
        for (int i = 0; i < count; ++i) Frame();
    }

    ScratchDirectory scratch;
    Camera camera;
    Controls controls{640, 480, &camera};
    Menu text;  // the menu screens' text drawer, Helvetica 18 like the game's
    GameMenu game;
};
