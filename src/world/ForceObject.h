// SPDX-License-Identifier: GPL-3.0-or-later
// A scene object of kind Force ("PSO"): its force box pushes or pulls the player.
#pragma once

#include "base/Vector3.h"
#include "world/SceneObject.h"

class ForceObject : public SceneObject {
public:
    ForceObject() { isForceObject = true; }

    Vector3 pushDirection;  // unit length, or zero
    float pushStrength = 0.0f;
    // Corners of the force box relative to `position`; in the world the box spans
    // position + boxMin to position + boxMax.
    Vector3 boxMax;
    Vector3 boxMin;
    float gravityRadius = 0.0f;
    int pushForce = 0;  // force type

    // Strictly inside the force box on all three axes; a box whose lower corner is above its
    // upper one on some axis contains nothing.
    bool BoxContains(Vector3 point) const {
        return point.x > position.x + boxMin.x && point.x < position.x + boxMax.x &&
               point.y > position.y + boxMin.y && point.y < position.y + boxMax.y &&
               point.z > position.z + boxMin.z && point.z < position.z + boxMax.z;
    }
};
