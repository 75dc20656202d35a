// SPDX-License-Identifier: GPL-3.0-or-later
// A bone hierarchy for posing characters: each bone turns about its joint (the pivot, given in
// the rest pose) and carries its children along. Key frames are baked from named clips.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "MD2Writer.h"
#include "Mesh.h"

namespace contentgen {

// Local turns per bone in degrees (about x, then y, then z) and a shift of the whole body.
struct Pose {
    std::vector<Vec3> turns;
    Vec3 rootShift;
};

class Rig {
public:
    Rig();  // bone 0 is the root at the origin
    int AddBone(int parent, Vec3 pivot);
    Pose RestPose() const;
    // World transform of every bone for the pose.
    std::vector<Transform> Solve(const Pose& pose) const;

private:
    std::vector<int> parents;
    std::vector<Vec3> pivots;
};

// The mesh posed: positions and normals blended between each vertex's two bones.
ModelFrame PoseFrame(const Mesh& mesh, const Rig& rig, const Pose& pose, const std::string& name);

// An animation set: `frames` key frames named name001, name002, ...; `pose` fills the pose for a
// phase in [0, 1) (frame i has phase i / frames, so looping sets run on smoothly).
struct Clip {
    std::string name;
    int frames = 1;
    std::function<void(double phase, Pose& pose)> pose;
};

std::vector<ModelFrame> BakeClips(const Mesh& mesh, const Rig& rig, const std::vector<Clip>& clips);

}  // namespace contentgen
