// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/GL.h"

namespace {
// The model-view matrix Look() leaves behind, from the identity.
void LookInto(Camera& camera, GLfloat matrix[16]) {
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    camera.Look();
    glGetFloatv(GL_MODELVIEW_MATRIX, matrix);
    glPopMatrix();
}
}  // namespace

TEST(CameraView, ActionViewRollsThePictureByHalfTheBankAgainstIt) {
    Camera camera;
    camera.SetFollow(true, 0.0f);
    camera.SetBank(20.0f, 12.0f);
    camera.SetActionView(true);
    GLfloat m[16];
    LookInto(camera, m);
    // At the origin looking along -z the look-at is the identity: only the roll of -10 remains.
    const float angle = static_cast<float>(-10.0 * kRadiansPerDegree);
    EXPECT_NEAR(m[0], std::cos(angle), 1e-6);
    EXPECT_NEAR(m[1], std::sin(angle), 1e-6);
    EXPECT_NEAR(m[4], -std::sin(angle), 1e-6);
    EXPECT_NEAR(m[5], std::cos(angle), 1e-6);
    EXPECT_NEAR(m[10], 1.0f, 1e-6);  // bankPitch tilts only the model

    camera.SetActionView(false);
    LookInto(camera, m);
    EXPECT_NEAR(m[1], 0.0f, 1e-6);
    camera.SetActionView(true);
    camera.SetFollow(false, 0.0f);
    LookInto(camera, m);
    EXPECT_NEAR(m[1], 0.0f, 1e-6);
}

TEST(CameraView, FollowViewDrawsFromBehindThePosition) {
    Camera camera;
    camera.SetAll(Vector3(5, 2, 0), Vector3(0, 0, -1), Vector3(0, 1, 0));
    GLfloat m[16];
    LookInto(camera, m);
    EXPECT_NEAR(m[12], -5.0f, 1e-5);
    EXPECT_NEAR(m[13], -2.0f, 1e-5);
    EXPECT_NEAR(m[14], 0.0f, 1e-5);

    camera.SetFollow(true, 3.0f);
    LookInto(camera, m);
    EXPECT_NEAR(m[12], -5.0f, 1e-5);
    EXPECT_NEAR(m[14], -3.0f, 1e-5);  // the eye sits at z = +3
}

TEST(CameraView, LookLevelsTheHorizonOncePerFrame) {
    Camera camera;
    camera.Roll(10.0f);
    GLfloat m[16];
    LookInto(camera, m);
    // One frame rolls back by half a percent of the tilt.
    EXPECT_NEAR(camera.GetAngles().z, 10.0f - 10.0f * 0.005f, 1e-3);
}
