// SPDX-License-Identifier: GPL-3.0-or-later
// The 2D overlay brackets: pixel coordinates either way up, and everything restored after.
#include "render/Overlay2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "base/GL.h"
#include "support/GlPixels.h"

namespace {

// Draws a filled square with its corner at (x, y) in whatever coordinates are current; under the
// overlay these are window pixels, so side 30 covers 30 × 30 = 900 pixels.
void Square(float x, float y, float size) {
    glBegin(GL_QUADS);
    glVertex2f(x, y);
    glVertex2f(x + size, y);
    glVertex2f(x + size, y + size);
    glVertex2f(x, y + size);
    glEnd();
}

TEST(Overlay2D, PixelCoordinatesFromEitherCorner) {
    glViewport(0, 0, 640, 480);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, 640.0 / 480.0, 0.1, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // A non-identity modelview, a perspective projection and lighting on give the overlay
    // something to replace and later put back.
    glTranslatef(5.0f, 0.0f, -3.0f);
    glEnable(GL_LIGHTING);
    GLfloat projectionBefore[16];
    GLfloat modelViewBefore[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projectionBefore);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelViewBefore);

    glColor3f(1.0f, 0.0f, 0.0f);
    BeginOverlay2D(true, 640.0f, 480.0f);
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    Square(10.0f, 20.0f, 30.0f);  // 10 px from the left, 20 px down from the top
    EndOverlay2D();
    glColor3f(0.0f, 1.0f, 0.0f);
    // Here y counts up from the bottom: window row 20 from the bottom is row 480 − 1 − 20 = 459
    // counted from the top.
    BeginOverlay2D(false, 640.0f, 480.0f);
    Square(10.0f, 20.0f, 30.0f);  // 20 px up from the bottom
    EndOverlay2D();

    const FrameCapture shot;
    const InkExtent top = shot.Ink({0, 0, 0}, 0, 239);
    // Exactly 900 red pixels means the square lost no edge rows and the green square drew over
    // none of it.
    EXPECT_EQ(shot.Count({255, 0, 0}, 0, 0, 639, 479), 900);
    EXPECT_EQ(top.left, 10);
    EXPECT_EQ(top.Width(), 30);
    EXPECT_EQ(shot.At(10, 20), (Rgb{255, 0, 0}));
    EXPECT_EQ(shot.At(10, 19), (Rgb{0, 0, 0}));
    EXPECT_EQ(shot.Count({0, 255, 0}, 0, 0, 639, 479), 900);
    EXPECT_EQ(shot.At(10, 459), (Rgb{0, 255, 0}));  // bottom row of the square: y = 20 up
    EXPECT_EQ(shot.At(10, 460), (Rgb{0, 0, 0}));

    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    GLfloat projectionAfter[16];
    GLfloat modelViewAfter[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projectionAfter);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelViewAfter);
    // The matrices are compared exactly, so any drift from the saved values fails.
    EXPECT_TRUE(std::equal(std::begin(projectionBefore), std::end(projectionBefore),
                           std::begin(projectionAfter)));
    EXPECT_TRUE(std::equal(std::begin(modelViewBefore), std::end(modelViewBefore),
                           std::begin(modelViewAfter)));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    // Undoes this test's own lighting and translation so that later tests in the same GL context
    // do not inherit them.
    glDisable(GL_LIGHTING);
    glLoadIdentity();
}

}  // namespace
