// SPDX-License-Identifier: GPL-3.0-or-later
// Path following, spin and facing of placed objects.
#include "assets/ObjectMotion.h"

#include <algorithm>
#include <cmath>

// Stop runs first, so setting a path while another is active drops the old waypoints before the
// copy. arrivalRadius goes back to 0.1 on every call.
void ObjectPath::Set(const Vector3* points, int count, float unitsPerSecond, bool loop) {
    Stop();
    if (points == nullptr || count <= 0) return;
    waypoints.assign(points, points + count);
    speed = unitsPerSecond;
    loops = loop;
    firstLeg = true;
    active = true;
    current = 0;
    arrivalRadius = 0.1f;
}

void ObjectPath::Stop() {
    if (active) waypoints.clear();
    active = false;
    loops = false;
}

namespace {
// Marks the coming move as a first leg, so StepPath makes no sign test against the offset to the
// waypoint just left. With three waypoints, current goes 0, 1, 2, then back to 0 when looping, or
// the path stops.
void Advance(ObjectPath& path) {
    path.current += 1;
    path.firstLeg = true;
    if (path.current >= static_cast<int>(path.waypoints.size())) {
        if (path.loops) path.current = 0;
        else path.Stop();
    }
}

bool SameSigns(const Vector3& a, const Vector3& b) {
    return Sign(a.x) == Sign(b.x) && Sign(a.y) == Sign(b.y) && Sign(a.z) == Sign(b.z);
}
}  // namespace

void StepPath(ObjectPath& path, Vector3& position, double dt) {
    // The negated test also turns away a NaN dt. The empty check keeps the waypoint lookup in
    // range.
    if (!path.active || !(dt > 0.0) || dt >= 0.1 || path.waypoints.empty()) return;
    const Vector3 offset = path.waypoints[static_cast<std::size_t>(path.current)] - position;
    const float move = static_cast<float>(dt) * path.speed;
    // Each step either moves or advances, never both, so reaching a waypoint costs one step with
    // no movement.
    if (offset.Length() < path.arrivalRadius) {
        Advance(path);
    } else if (path.firstLeg) {
        Vector3 direction = offset;
        direction.Normalize();
        position = position + direction * move;
        path.firstLeg = false;
    } else if (SameSigns(offset, path.previousOffset)) {
        Vector3 direction = offset;
        direction.Normalize();
        position = position + direction * move;
    } else {
        Advance(path);
    }
    path.previousOffset = offset;
}

void StepSpin(double angles[3], const Vector3& rates, double dt) {
    const float rate[3] = {rates.x, rates.y, rates.z};
    for (int k = 0; k < 3; ++k) {
        angles[k] += rate[k] * dt;
        // Wraps once per step: 350 plus 30 gives 380, which becomes 20.
        if (angles[k] > 360.0) angles[k] -= 360.0;
        if (angles[k] < 0.0) angles[k] += 360.0;
    }
}

Vector3 FacingDirection(double angleY) {
    // The sign cases below hold for [0, 360); any other angle is first brought into that
    // range, so that the direction always matches the turn the object is drawn with.
    double a = std::fmod(angleY, 360.0);
    if (a < 0.0) a += 360.0;
    // At a = 90, c = 0, so z = -0 and side = 1. Since a is not above 180, x = -1, looking along -x
    // as the header states.
    const double c = std::fabs(std::cos(a * kRadiansPerDegree));
    const double z = a > 90.0 && a < 270.0 ? c : -c;
    const double side = std::sqrt(std::max(0.0, 1.0 - z * z));
    const double x = a > 180.0 && a < 360.0 ? side : -side;
    Vector3 direction(static_cast<float>(x), 0.0f, static_cast<float>(z));
    direction.Normalize();
    return direction;
}
