// SPDX-License-Identifier: GPL-3.0-or-later
// The one camera: a free-flying frame of position, view, up and side with accumulated angles.
//
// Movement code and mouse look turn and move it; Look() places the OpenGL view once per drawn
// frame. In the follow modes the eye sits `followDistance` behind `position` along the view,
// and the controlled object stands at `position` (the controls keep it there).
//
// Angles are degrees. Each turn adds its angle to the matching accumulator, which is then
// wrapped into [0, 360] (360 itself stays). Distances are world units; callers scale their
// speeds by the frame time. Everything but Look() is plain math and needs no GL context.
#pragma once

#include "base/Vector3.h"

class Camera {
public:
    // Stores the three vectors, normalises view and up, and recomputes side = view x up.
    void SetAll(Vector3 newPosition, Vector3 newView, Vector3 newUp);
    void SetPosition(Vector3 newPosition) { position = newPosition; }
    Vector3 GetPosition() const { return position; }
    // Normalises the view direction in place and returns it.
    Vector3 GetView();
    Vector3 GetUp() const { return up; }
    Vector3 GetSide() const { return side; }
    // Pitch, yaw and roll accumulators; setting them turns nothing.
    void SetAngles(Vector3 pitchYawRoll) { angles = pitchYawRoll; }
    Vector3 GetAngles() const { return angles; }

    void SetFollow(bool on, float distance);
    bool IsFollowing() const { return follow; }
    float FollowDistance() const { return followDistance; }
    // The action view rolls the followed picture by half the bank, against it.
    void SetActionView(bool on) { actionView = on; }
    bool ActionView() const { return actionView; }
    void SetBank(float roll, float pitch);
    float BankRoll() const { return bankRoll; }
    float BankPitch() const { return bankPitch; }
    // The point the view is drawn from: behind the position while following.
    Vector3 GetEyePosition() const;

    void MoveForward(float distance) { position = position + view * distance; }
    void MoveUp(float distance) { position = position + up * distance; }
    void Strafe(float distance) { position = position + side * distance; }

    // Turns about side (positive looks up), about the camera's own up (positive turns left)
    // and about the view (positive lifts the right side).
    void Pitch(float degrees);
    void Yaw(float degrees);
    void Roll(float degrees);
    // Turns about the world vertical however the camera is pitched: every left/right turn of
    // the game goes through here.
    void TurnLevel(float degrees);
    // Rolls a tilted side vector a little towards horizontal: a / 100 x rate degrees per call,
    // a being the tilt. Once the tilt is within 0.01 of level, snaps side flat without rolling.
    void AutoLevel(float rate);

    // Once per drawn frame, with the model-view matrix reset: AutoLevel(0.5), then the view
    // transform (gluLookAt, with the action roll first while following). Needs a GL context.
    void Look();

private:
    void AddAngle(float& accumulator, float degrees);

    bool follow = false;
    float followDistance = 0.0f;
    Vector3 side{1.0f, 0.0f, 0.0f};
    Vector3 up{0.0f, 1.0f, 0.0f};
    Vector3 view{0.0f, 0.0f, -1.0f};
    Vector3 position;
    Vector3 angles;  // pitch, yaw, roll
    Vector3 lookPoint;
    float savedPitch = 0.0f;
    float bankRoll = 0.0f;
    float bankPitch = 0.0f;
    bool actionView = false;
};
