// SPDX-License-Identifier: GPL-3.0-or-later
// Camera frame: setting, moving and turning. The view transform is in CameraView.cpp.
#include "input/Camera.h"

#include <cmath>

// side is the plain cross product of the normalised view and up, so it is unit length only when
// the two are perpendicular.
void Camera::SetAll(Vector3 newPosition, Vector3 newView, Vector3 newUp) {
    position = newPosition;
    view = newView;
    view.Normalize();
    up = newUp;
    up.Normalize();
    side = Cross(view, up);
}

Vector3 Camera::GetView() {
    view.Normalize();
    return view;
}

void Camera::SetFollow(bool on, float distance) {
    follow = on;
    followDistance = distance;
}

void Camera::SetBank(float roll, float pitch) {
    bankRoll = roll;
    bankPitch = pitch;
}

Vector3 Camera::GetEyePosition() const {
    return follow ? position - view * followDistance : position;
}

void Camera::AddAngle(float& accumulator, float degrees) {
    // For example, 350 + 20 gives 370, which wraps to 10, and 10 - 40 gives -30, which wraps to
    // 330.
    accumulator += degrees;
    while (accumulator > 360.0f) accumulator -= 360.0f;
    while (accumulator < 0.0f) accumulator += 360.0f;
}

void Camera::Pitch(float degrees) {
    AddAngle(angles.x, degrees);
    const float theta = static_cast<float>(degrees * kRadiansPerDegree);
    // Turns view towards up by theta; at 90 degrees view becomes the old up. Up is then rebuilt
    // from view and side so the frame stays perpendicular, and side is left as it was.
    view = view * std::cos(theta) + up * std::sin(theta);
    view.Normalize();
    up = Cross(view, side) * -1.0f;
}

void Camera::Yaw(float degrees) {
    AddAngle(angles.y, degrees);
    const float theta = static_cast<float>(degrees * kRadiansPerDegree);
    // Turning away from side, which points right as view x up, makes positive degrees a left turn.
    view = view * std::cos(theta) - side * std::sin(theta);
    view.Normalize();
    side = Cross(view, up);
}

void Camera::Roll(float degrees) {
    AddAngle(angles.z, degrees);
    const float theta = static_cast<float>(degrees * kRadiansPerDegree);
    side = side * std::cos(theta) + up * std::sin(theta);
    side.Normalize();
    up = Cross(view, side) * -1.0f;
}

void Camera::TurnLevel(float degrees) {
    // Pitching back by the accumulated pitch levels the frame, so the yaw turns about the world
    // vertical, and then the pitch is restored. This holds only while angles.x matches the real
    // pitch; afterwards angles.x ends where it started.
    savedPitch = angles.x;
    Pitch(-savedPitch);
    Yaw(degrees);
    Pitch(savedPitch);
}

void Camera::AutoLevel(float rate) {
    if (std::fabs(side.y) > 0.01f) {
        Vector3 horizontal = side;
        horizontal.y = 0.0f;
        horizontal.Normalize();
        const float tilt = side.AngleTo(horizontal);
        const float upToHorizontal = up.AngleTo(horizontal);
        // The roll direction depends on which side of 90 degrees up stands from the flattened
        // side. For example, a tilt of 10 at rate 0.5 rolls 0.05 degrees per call.
        if (upToHorizontal < 90.0f) Roll(tilt / 100.0f * rate);
        else if (upToHorizontal > 90.0f) Roll(-tilt / 100.0f * rate);
        return;
    }
    // Side is flattened directly, and up and view are left untouched.
    side.y = 0.0f;
    side.Normalize();
}
