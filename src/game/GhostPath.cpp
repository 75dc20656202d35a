// SPDX-License-Identifier: GPL-3.0-or-later
// Looking up the ghost's place on its path.
#include "game/GhostPath.h"

#include <algorithm>

Vector3 GhostPath::At(double seconds) const {
    // Finds the first point strictly later than `seconds`, so equal times count as before it: with
    // times 1, 2, 2, 3, asking for 2.0 pairs the last 2 with the 3.
    const auto later = std::upper_bound(
        points.begin(), points.end(), seconds,
        [](double time, const GhostPoint& point) { return time < point.seconds; });
    if (later == points.begin()) return points.front().position;
    if (later == points.end()) return points.back().position;
    const GhostPoint& before = *(later - 1);
    // This is never zero, because `before` is at or under `seconds` and `later` is above it.
    const double span = static_cast<double>(later->seconds) - before.seconds;
    const auto share = static_cast<float>((seconds - before.seconds) / span);
    return before.position + (later->position - before.position) * share;
}
