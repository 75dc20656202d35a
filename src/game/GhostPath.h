// SPDX-License-Identifier: GPL-3.0-or-later
// The path of a mission's best run, as the ghost mosquito flies it: where the mosquito was at
// each moment of the mission clock.
#pragma once

#include <utility>
#include <vector>

#include "base/Vector3.h"

struct GhostPoint {
    float seconds = 0.0f;
    Vector3 position;
};

class GhostPath {
public:
    // Points in mission clock order (equal times allowed).
    void Set(std::vector<GhostPoint> path) { points = std::move(path); }
    void Clear() { points.clear(); }
    bool Empty() const { return points.empty(); }

    // Where the run was at `seconds`: between two points on the straight line between them,
    // before the first at the first, after the last where the run ended. Needs a point.
    Vector3 At(double seconds) const;

private:
    std::vector<GhostPoint> points;
};
