// SPDX-License-Identifier: GPL-3.0-or-later
// Keeping a mission's objectives on the objects they mean. Missions name objects by id (the
// object's place in its level, from 1), so a level saved after objects were deleted or added
// renumbers its missions' ids with it; and a level checks, when it loads, that its objects can
// meet the objectives of the missions that play it. Needs no GL context.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "world/Objectives.h"

class SceneObject;

// Gives every key location and bite target id of `goals` its new number, `newId(old id)`, which
// is 0 when the object is gone. Ids of objects that are gone are taken out; an objective left
// without any id is dropped (it could never be met), and `hasObjectives` follows. Returns what
// was taken out, one entry each ("key location 19", "bite target 4"), in order.
std::vector<std::string> RenumberObjectives(Objectives& goals,
                                            const std::function<int(int)>& newId);

// One line for every objective of `goals` that `objects` cannot meet: an id naming no object,
// a key location that is no force object (only their boxes are touched), a bite target that is
// not a human with a force box, more eggs to find than the level holds.
std::vector<std::string> UnmeetableObjectives(const Objectives& goals,
                                              const std::vector<SceneObject*>& objects);
