// SPDX-License-Identifier: GPL-3.0-or-later
// The controls' window and GL side effects, through the real GLUT window of the test binary.
#include <gtest/gtest.h>

#include "base/GL.h"
#include "input/Camera.h"
#include "input/Controls.h"

TEST(ControlsWindow, WireframeKeySwitchesThePolygonMode) {
    Camera camera;
    Controls controls(640, 480, &camera);
    GLint mode[2] = {};
    controls.SpecialPressed(GLUT_KEY_F3, 0, 0);
    glGetIntegerv(GL_POLYGON_MODE, mode);
    EXPECT_EQ(mode[0], GL_LINE);
    EXPECT_EQ(mode[1], GL_LINE);
    controls.SpecialPressed(GLUT_KEY_F3, 0, 0);
    glGetIntegerv(GL_POLYGON_MODE, mode);
    EXPECT_EQ(mode[0], GL_FILL);
    EXPECT_EQ(mode[1], GL_FILL);
}

TEST(ControlsWindow, LightKeyTogglesLighting) {
    Camera camera;
    Controls controls(640, 480, &camera);
    glEnable(GL_LIGHTING);
    controls.KeyPressed('3', 0, 0);
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    controls.KeyPressed('3', 0, 0);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
}

TEST(ControlsWindow, PointerNearTheBorderIsWarpedToTheCentre) {
    Camera camera;
    Controls controls(640, 480, &camera);
    controls.EnterMode(FREE);
    const int width = glutGet(GLUT_WINDOW_WIDTH), height = glutGet(GLUT_WINDOW_HEIGHT);
    controls.MousePassiveMotion(width / 2, height / 2);
    controls.MousePassiveMotion(5, height / 2);
    // The recorded position is the centre: the warp's own motion event turns nothing.
    const float yaw = camera.GetAngles().y;
    EXPECT_GT(yaw, 0.0f);
    controls.MousePassiveMotion(width / 2, height / 2);
    EXPECT_EQ(camera.GetAngles().y, yaw);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
