// SPDX-License-Identifier: GPL-3.0-or-later
// Per-frame movement of FREE, WALK and FLY: the camera moves and the controlled object follows.
#include <algorithm>
#include <cmath>

#include "input/Camera.h"
#include "input/Controls.h"
#include "world/SceneObject.h"

namespace {
constexpr float kMaxBankRoll = 30.0f;
constexpr float kMaxBankPitch = 15.0f;
// A walking mosquito sinks this many units per second until it reaches height 0.
constexpr double kSinkSpeed = 10.0;

// Adds the pointer step to a bank angle (growing with the square of the step), clamps it, and
// lets it decay quadratically towards 0 while the pointer rests.
float UpdateBankAngle(float bank, bool moved, int previous, int current, float seconds,
                      float limit) {
    if (moved && previous != current) {
        const float step = static_cast<float>(previous - current);
        bank += seconds * step * std::fabs(step);
    }
    bank = std::clamp(bank, -limit, limit);
    if (!moved) {
        const float decay = seconds * bank * bank / 4.0f;
        if (bank > 0.0f) bank = std::max(bank - decay, 0.0f);
        else if (bank < 0.0f) bank = std::min(bank + decay, 0.0f);
    }
    return bank;
}

// One step of a widened view narrowing back while the throttle runs down by `t`; returns the
// new field of view. A throttle past the widest view is pulled back to it (landing at full speed
// must not widen the view further; it narrows from there like a glide), and the narrowest view
// ends the throttle.
float NarrowView(float& throttle, float t, float baseFov, float maxFov, float threshold) {
    throttle = std::max(throttle - t, 0.0f);
    float fov = (throttle - threshold) * maxFov + baseFov;
    if (fov > maxFov) {
        fov = maxFov;
        throttle = (maxFov - baseFov) / maxFov + threshold;
    }
    if (fov < baseFov) {
        fov = baseFov;
        throttle = 0.0f;
    }
    return fov;
}
}  // namespace

void Controls::Update(double seconds) {
    frameSeconds = seconds;
    switch (mode) {
        case FREE: UpdateFree(seconds); break;
        case WALK: UpdateWalk(seconds); break;
        case FLY: UpdateFly(seconds); break;
        case EDITOR: UpdateEditor(seconds); break;
        case MENU: break;
    }
}

float& Controls::Throttle() {
    return controlledObject != nullptr ? controlledObject->throttle : unboundThrottle;
}

void Controls::MoveCameraByHeldKeys(float t) {
    if (held.keyBack) camera->MoveForward(-forwardSpeed * t);
    if (held.keyLeft) camera->Strafe(-strafeSpeed * t);
    if (held.keyRight) camera->Strafe(strafeSpeed * t);
    if (held.keyUp) camera->MoveUp(verticalSpeed * t);
    if (held.keyDown) camera->MoveUp(-verticalSpeed * t);
    if (held.keyPitchUp) camera->Pitch(turnSpeed * t);
    if (held.keyPitchDown) camera->Pitch(-turnSpeed * t);
    if (held.keyTurnLeft) camera->TurnLevel(turnSpeed * t);
    if (held.keyTurnRight) camera->TurnLevel(-turnSpeed * t);
    if (held.mouseLeftHeld) camera->MoveUp(verticalSpeed * t);
    if (held.mouseRightHeld) camera->MoveUp(-verticalSpeed * t);
}

void Controls::UpdateFree(double seconds) {
    if (paused) return;
    const float t = static_cast<float>(seconds);
    if (held.keyForward) camera->MoveForward(forwardSpeed * t);
    MoveCameraByHeldKeys(t);
}

void Controls::UpdateWalk(double seconds) {
    if (paused) return;
    const float t = static_cast<float>(seconds);
    // Walking is horizontal wherever the mosquito looks.
    const auto walk = [this](float distance) {
        const float pitch = camera->GetAngles().x;
        camera->Pitch(-pitch);
        camera->MoveForward(distance);
        camera->Pitch(pitch);
    };
    if (held.keyForward) walk(forwardSpeed * t);
    if (held.keyBack) walk(-forwardSpeed * t);
    if (held.keyLeft) camera->Strafe(-strafeSpeed * t);
    if (held.keyRight) camera->Strafe(strafeSpeed * t);
    if (held.keyTurnLeft) camera->TurnLevel(turnSpeed * t);
    if (held.keyTurnRight) camera->TurnLevel(-turnSpeed * t);

    // A view widened by flying narrows back while walking.
    if (dynamicCam && fov > baseFov) {
        fov = NarrowView(Throttle(), t, baseFov, maxFov, throttleThreshold);
        projectionDirty = true;
    }
    // The sink belongs to the frame's time step: once here, not in every synchronisation (the
    // game frame and each pointer motion synchronise too).
    Vector3 position = camera->GetPosition();
    position.y = static_cast<float>(std::max(position.y - seconds * kSinkSpeed, 0.0));
    camera->SetPosition(position);
    SyncControlledObject();
}

void Controls::UpdateFly(double seconds) {
    if (paused) return;
    const float t = static_cast<float>(seconds) * PlayerTimeFactor();
    float& throttle = Throttle();

    if (held.keyForward && !dynamicCam) {
        camera->MoveForward(forwardSpeed * t);
    } else if (held.keyForward) {
        throttle = std::min(throttle + t, 1.0f);
        if (fov != maxFov && throttle > throttleThreshold) {
            fov = std::min((throttle - throttleThreshold) * maxFov + baseFov, maxFov);
            projectionDirty = true;
        }
        camera->MoveForward(throttle * forwardSpeed * t);
    } else if (dynamicCam && fov > baseFov) {
        // Gliding on at half the throttle while the view narrows back. A zoomed view (narrower
        // than the base) is no glide.
        fov = NarrowView(throttle, t, baseFov, maxFov, throttleThreshold);
        if (throttle != 0.0f) camera->MoveForward(throttle / 2.0f * forwardSpeed * t);
        projectionDirty = true;
    }

    MoveCameraByHeldKeys(t);
    if (actionCam) Bank(t);
    LimitFlightPitch();
    SyncControlledObject();
}

void Controls::Bank(float seconds) {
    bankRoll = UpdateBankAngle(bankRoll, mouseMovedX, prevMouseX, mouseX, seconds, kMaxBankRoll);
    mouseMovedX = false;
    bankPitch =
        UpdateBankAngle(bankPitch, mouseMovedY, prevMouseY, mouseY, seconds, kMaxBankPitch);
    mouseMovedY = false;
    camera->SetBank(bankRoll, bankPitch);
}

void Controls::SyncControlledObject() {
    if (mode != FLY) {
        bankRoll = bankPitch = 0.0f;
        camera->SetActionView(false);
    } else if (!actionCam) {
        bankRoll = bankPitch = 0.0f;
    }
    SceneObject* object = controlledObject;
    const Vector3 angles = camera->GetAngles();

    if (mode == EDITOR) {
        if (object == nullptr) return;
        object->angles[0] = object->angles[1] = object->angles[2] = 0.0;
        object->position = camera->GetPosition();
        return;
    }
    if (mode == WALK) {
        if (object == nullptr) return;
        object->position = camera->GetPosition();
        object->angles[0] = 0.0;
    } else {
        if (object == nullptr) return;
        object->position = camera->GetPosition();
        object->angles[0] = angles.x + bankPitch;
    }
    object->angles[1] = angles.y;
    object->angles[2] = angles.z + bankRoll;
}

void Controls::ResetPosition() {
    const Vector3 start = mode == EDITOR ? Vector3() : Vector3(0.0f, 250.0f, 0.0f);
    camera->SetAll(start, Vector3(0.0f, 0.0f, -1.0f), Vector3(0.0f, 1.0f, 0.0f));
    camera->SetAngles(Vector3());
    if (controlledObject == nullptr) return;
    controlledObject->position = camera->GetPosition();
    controlledObject->previousPosition = controlledObject->position;
    SyncControlledObject();
}
