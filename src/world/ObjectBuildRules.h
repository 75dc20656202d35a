// SPDX-License-Identifier: GPL-3.0-or-later
// The plain rules by which a record becomes a placed object: instance names, creature kinds
// and force box edits.
#pragma once

#include <array>
#include <string>

#include "base/Vector3.h"
#include "world/ModelInfo.h"
#include "world/SceneObject.h"

// The model file without its extension (last four characters), "_" and the counter, keeping
// only what follows the last "/": "Data/Models/tree.md2" and 5 give "tree_5". A model file
// of four characters or fewer contributes nothing before the "_".
std::string MakeInstanceName(const std::string& modelFile, int counter);

// "HUMAN", "BIRD", "EGG", "ANTIMOS" (exact); anything else is no creature.
CreatureKind CreatureKindFromName(const std::string& name);

// Applies the given edits in the order min x, max x, min y, max y, min z, max z: "*"
// multiplies the box value, "+" adds to it, "=" replaces it; other operators change nothing.
void ApplyBoxEdits(const std::array<BoxEdit, 6>& edits, Vector3& boxMin, Vector3& boxMax);
