// SPDX-License-Identifier: GPL-3.0-or-later
// Binding parts of a character mesh to its bones.
#pragma once

#include "Mesh.h"

namespace contentgen {

// A limb bent at `joint`: vertices before the joint (towards `start`) follow `upperBone`,
// those after it `lowerBone`, blended over `blend` on either side of the joint so that elbows
// and knees bend smoothly.
void BindAcrossJoint(Mesh& mesh, Vec3 start, Vec3 joint, Vec3 end, int upperBone, int lowerBone, double blend);

}  // namespace contentgen
