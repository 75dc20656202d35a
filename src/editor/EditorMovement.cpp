// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's per-frame update of the controls: the held keys move the camera, and with it
// the selected object, and change the object's scale, turn and force box and the view.
#include <algorithm>

#include "input/Camera.h"
#include "input/Controls.h"
#include "world/ForceObject.h"

namespace {
constexpr float kMinFov = 0.1f;
constexpr float kMaxFov = 179.0f;
constexpr float kBoxSpeed = 5.0f;  // force-box units per second
constexpr float kFullTurn = 360.0f;
}  // namespace

void Controls::UpdateEditor(double seconds) {
    // Key b makes everything slower through the world time factor; the pause stops it.
    const float t = static_cast<float>(seconds) * WorldTimeFactor();

    // Forward and back stay horizontal however the camera is pitched.
    if (held.keyForward || held.keyBack) {
        const float pitch = camera->GetAngles().x;
        camera->Pitch(-pitch);
        if (held.keyForward) camera->MoveForward(forwardSpeed * t);
        if (held.keyBack) camera->MoveForward(-forwardSpeed * t);
        camera->Pitch(pitch);
    }
    if (held.keyLeft) camera->Strafe(-strafeSpeed * t);
    if (held.keyRight) camera->Strafe(strafeSpeed * t);
    if (held.keyUp) camera->MoveUp(verticalSpeed * t);
    if (held.keyDown) camera->MoveUp(-verticalSpeed * t);

    SceneObject* object = controlledObject;
    if (object != nullptr) {
        if (held.keyScaleUp) object->scale += scaleSpeed * t;
        if (held.keyScaleDown) object->scale -= scaleSpeed * t;
    }

    if (held.keyFovUp || held.keyFovDown) {
        if (held.keyFovUp) fov += fovSpeed * t;
        if (held.keyFovDown) fov -= fovSpeed * t;
        fov = std::clamp(fov, kMinFov, kMaxFov);
        projectionDirty = true;
    }

    // A full turn either way is no turn.
    if (object != nullptr && held.keyTurnLeft) {
        object->yawOnceSet = true;
        object->yawOnce -= turnSpeed * t;
        if (object->yawOnce <= -kFullTurn) {
            object->yawOnce = 0.0f;
            object->yawOnceSet = false;
        }
    }
    if (object != nullptr && held.keyTurnRight) {
        object->yawOnceSet = true;
        object->yawOnce += turnSpeed * t;
        if (object->yawOnce >= kFullTurn) {
            object->yawOnce = 0.0f;
            object->yawOnceSet = false;
        }
    }

    if (held.keyCamCloser) camDistance -= camDistSpeed * t;
    if (held.keyCamFarther) camDistance += camDistSpeed * t;
    camDistance = std::max(camDistance, 0.0f);

    if (object != nullptr && object->isForceObject) {
        auto& force = static_cast<ForceObject&>(*object);
        // Key order u U i I o O j J k K l L: lower case grows, upper case shrinks.
        float* const corners[6] = {&force.boxMax.x, &force.boxMax.y, &force.boxMax.z,
                                   &force.boxMin.x, &force.boxMin.y, &force.boxMin.z};
        for (int i = 0; i < 12; ++i) {
            if (!held.forceBoxKeys[i]) continue;
            *corners[i / 2] += (i % 2 == 0 ? kBoxSpeed : -kBoxSpeed) * t;
        }
    }

    camera->SetFollow(true, camDistance);
    SyncControlledObject();
}
