// SPDX-License-Identifier: GPL-3.0-or-later
// Joint blending for limbs.
#include "Skinning.h"

#include <algorithm>

namespace contentgen {

void BindAcrossJoint(Mesh& mesh, Vec3 start, Vec3 joint, Vec3 end, int upperBone, int lowerBone, double blend) {
    Vec3 axis = Normalized(Normalized(joint - start) + Normalized(end - joint));
    for (Vertex& vertex : mesh.vertices) {
        // d is the signed distance past the joint along the bisector of both limb directions. t
        // rises from 0 at -blend to 1 at +blend and is eased by smoothstep, so blend 0.1 and d
        // 0.05 give 0.84.
        double d = Dot(vertex.position - joint, axis);
        double t = std::clamp((d + blend) / (2 * blend), 0.0, 1.0);
        t = t * t * (3 - 2 * t);
        vertex.bones[0] = upperBone;
        vertex.bones[1] = lowerBone;
        vertex.weights[0] = 1.0 - t;
        vertex.weights[1] = t;
    }
}

}  // namespace contentgen
