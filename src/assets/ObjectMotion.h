// SPDX-License-Identifier: GPL-3.0-or-later
// Motion that a placed object carries out inside its own draw: following a waypoint path,
// spinning, and the direction it faces. Plain C++.
#pragma once

#include <vector>

#include "base/Vector3.h"

// A waypoint path and the object's progress along it.
struct ObjectPath {
    std::vector<Vector3> waypoints;
    int current = 0;
    bool active = false;
    bool loops = false;
    float speed = 0.0f;           // units per second
    float arrivalRadius = 0.1f;   // a waypoint closer than this counts as reached
    bool firstLeg = false;        // the next move needs no overshoot test
    Vector3 previousOffset;       // offset to the waypoint at the last step

    // Copies `count` waypoints and starts at the first. A null or empty list leaves the path
    // stopped: there would be no waypoint to head for.
    void Set(const Vector3* points, int count, float unitsPerSecond, bool loop);
    // Releases the waypoints; active and loops become false.
    void Stop();
};

// Moves `position` toward the current waypoint by speed × dt. A step of 0.1 s or more, or of
// 0 or less, moves nothing. A waypoint is reached when closer than the arrival radius or when
// the offset to it changes sign in any component (the object went past it); the last waypoint
// ends the path or, looping, starts it over.
void StepPath(ObjectPath& path, Vector3& position, double dt);

// Spins `angles` (degrees about x, y, z) by rates × dt, each kept within [0, 360].
void StepSpin(double angles[3], const Vector3& rates, double dt);

// Horizontal unit direction an object with angle `angleY` about y looks in, for a brought into
// [0, 360) first: z = +|cos a| for 90 < a < 270, else −|cos a|; x = +sqrt(1 − z²) for
// 180 < a < 360, else −sqrt(1 − z²). That is (−sin a, 0, −cos a) for every angle: 0 looks
// along −z, 90 along −x, −90 (as 270) along +x.
Vector3 FacingDirection(double angleY);
