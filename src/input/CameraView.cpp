// SPDX-License-Identifier: GPL-3.0-or-later
// The camera's view transform: the only camera code that talks to OpenGL.
#include "input/Camera.h"

#include "base/GL.h"

void Camera::Look() {
    AutoLevel(0.5f);
    lookPoint = position + view;
    const Vector3 eye = GetEyePosition();
    // The action view rolls the picture against the bank, by half of it; bankPitch only tilts
    // the player's model.
    if (follow && actionView) glRotated(-bankRoll / 2.0, 0.0, 0.0, 1.0);
    gluLookAt(eye.x, eye.y, eye.z, lookPoint.x, lookPoint.y, lookPoint.z, up.x, up.y, up.z);
}
