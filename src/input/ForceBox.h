// The force box of a force object in world coordinates, and the test whether a point lies in
// it. The box is open: a point on a face is outside, and a box whose lower corner is above its
// upper corner on some axis contains nothing.
#pragma once

#include "render/Vector3.h"
#include "world/ForceObject.h"

inline bool StrictlyInsideForceBox(const ForceObject& object, const Vector3& point) {
    const Vector3 low = object.position + object.boxMin;
    const Vector3 high = object.position + object.boxMax;
    return point.x > low.x && point.x < high.x && point.y > low.y && point.y < high.y &&
           point.z > low.z && point.z < high.z;
}
