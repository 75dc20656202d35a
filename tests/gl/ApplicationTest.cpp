// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Application.h"

#include <gtest/gtest.h>

#include "base/GL.h"

TEST(Application, ReshapeToZeroHeightUsesOnePixel) {
    // A height of 0 should come out as a 1-pixel-high viewport, so the aspect the projection is
    // checked against below is 200 / 1 = 200.
    OnReshape(200, 0);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 200);
    EXPECT_EQ(viewport[3], 1);

    GLfloat projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    // gluPerspective puts f / aspect in [0] and f in [5]: their ratio is the aspect.
    EXPECT_FLOAT_EQ(projection[5] / projection[0], 200.0f);
    // Reshape must leave the matrix mode at model-view, so that later model transforms do not land
    // on the projection.
    GLint matrixMode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
    EXPECT_EQ(matrixMode, GL_MODELVIEW);
    // Restores the 640x480 shape so later tests in the shared window start from it.
    OnReshape(640, 480);
}

TEST(Application, HiddenTestWindowReadsBackPixels) {
    glViewport(0, 0, 640, 480);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char pixel[4] = {};
    // Reads from the back buffer, where glClear just drew, before any swap.
    glReadBuffer(GL_BACK);
    glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[1], 0);
    EXPECT_EQ(pixel[2], 0);
    // Puts the clear colour back to black so later tests do not inherit red.
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
}
