// SPDX-License-Identifier: GPL-3.0-or-later
// Posing and baking of rigged meshes.
#include "Rig.h"

#include <cstdio>

namespace contentgen {

Rig::Rig() {
    // Bone 0 has no parent (-1) and pivots at the origin.
    parents.push_back(-1);
    pivots.push_back({});
}

// parent must be an index returned earlier, because Solve handles bones in index order and reads
// the parent's world transform, which must already be computed.
int Rig::AddBone(int parent, Vec3 pivot) {
    parents.push_back(parent);
    pivots.push_back(pivot);
    return static_cast<int>(parents.size()) - 1;
}

Pose Rig::RestPose() const {
    Pose pose;
    // One zero turn per bone, so pose callbacks can index turns by any bone number.
    pose.turns.assign(parents.size(), Vec3{});
    return pose;
}

std::vector<Transform> Rig::Solve(const Pose& pose) const {
    std::vector<Transform> world(parents.size());
    for (std::size_t b = 0; b < parents.size(); ++b) {
        // Shift the pivot to the origin, turn, then shift back: the joint point itself stays
        // fixed.
        Transform local = Translation(pivots[b]) * Rotation(RotationXYZ(pose.turns[b])) *
                          Translation(-pivots[b]);
        // Children compose their parent's world transform, so a parent's turn carries the whole
        // subtree. rootShift enters through the root.
        world[b] = parents[b] < 0 ? Translation(pose.rootShift) * local : world[parents[b]] * local;
    }
    return world;
}

ModelFrame PoseFrame(const Mesh& mesh, const Rig& rig, const Pose& pose, const std::string& name) {
    std::vector<Transform> world = rig.Solve(pose);
    ModelFrame frame;
    frame.name = name;
    for (const Vertex& vertex : mesh.vertices) {
        Vec3 p, n;
        for (int k = 0; k < 2; ++k) {
            // Zero-weight slots are skipped. The normal is renormalised after blending, because a
            // weighted sum of turned unit vectors can be shorter than 1.
            if (vertex.weights[k] == 0.0) continue;
            const Transform& t = world[vertex.bones[k]];
            p += t.Apply(vertex.position) * vertex.weights[k];
            n += t.ApplyToDirection(vertex.normal) * vertex.weights[k];
        }
        frame.positions.push_back(p);
        frame.normals.push_back(Normalized(n));
    }
    return frame;
}

std::vector<ModelFrame> BakeClips(const Mesh& mesh, const Rig& rig, const std::vector<Clip>& clips) {
    std::vector<ModelFrame> frames;
    for (const Clip& clip : clips)
        for (int i = 0; i < clip.frames; ++i) {
            Pose pose = rig.RestPose();
            // Phase i / frames never reaches 1, so the last frame does not repeat the first.
            clip.pose(static_cast<double>(i) / clip.frames, pose);
            char name[32];
            // Numbers start at 1 with three digits: "walk" with i = 0 becomes "walk001". snprintf
            // truncates names longer than the 32-byte buffer.
            std::snprintf(name, sizeof name, "%s%03d", clip.name.c_str(), i + 1);
            frames.push_back(PoseFrame(mesh, rig, pose, name));
        }
    return frames;
}

}  // namespace contentgen
