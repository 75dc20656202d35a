// SPDX-License-Identifier: GPL-3.0-or-later
// Building the flattened bounding-volume hierarchy of a collision model (binned surface area
// heuristic). Internal to the collision library.
#pragma once

#include <vector>

#include "platform/CollisionModel3D.h"

namespace collision {

// Builds the nodes over `triangles` (nine floats each) and reorders the triangles into leaf
// order. Node 0 is the root; no triangles give no nodes. Leaves hold at most kMaxLeafTriangles.
void BuildHierarchy(std::vector<float>& triangles, std::vector<CollisionModel3D::Node>& nodes);

constexpr int kMaxLeafTriangles = 8;
// Deepest path the builder makes; queries size their stacks from it.
constexpr int kMaxDepth = 64;

}  // namespace collision
