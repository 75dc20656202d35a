// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo steps of the level editor.
#include "editor/EditorHistory.h"

#include <utility>

#include "world/ForceObject.h"

namespace {
// Exact float equality with no tolerance; the extra field is not compared.
bool Same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
}  // namespace

bool ObjectState::operator==(const ObjectState& other) const {
    return Same(position, other.position) && scale == other.scale &&
           yawOnceSet == other.yawOnceSet && yawOnce == other.yawOnce &&
           Same(boxMin, other.boxMin) && Same(boxMax, other.boxMax) && texture == other.texture &&
           isPlayer == other.isPlayer;
}

ObjectState CaptureState(const SceneObject& object) {
    ObjectState state;
    state.position = object.position;
    state.scale = object.scale;
    state.yawOnceSet = object.yawOnceSet;
    state.yawOnce = object.yawOnce;
    // Only force objects carry a box; for other objects boxMin and boxMax keep their defaults, so
    // equal states still compare equal.
    if (object.isForceObject) {
        const auto& force = static_cast<const ForceObject&>(object);
        state.boxMin = force.boxMin;
        state.boxMax = force.boxMax;
    }
    state.texture = object.texture;
    state.isPlayer = object.isPlayer;
    return state;
}

void ApplyState(SceneObject& object, const ObjectState& state) {
    object.position = state.position;
    // previousPosition is set to the same position as well.
    object.previousPosition = state.position;
    object.scale = state.scale;
    object.yawOnceSet = state.yawOnceSet;
    object.yawOnce = state.yawOnce;
    if (object.isForceObject) {
        auto& force = static_cast<ForceObject&>(object);
        force.boxMin = state.boxMin;
        force.boxMax = state.boxMax;
    }
    object.texture = state.texture;
    object.isPlayer = state.isPlayer;
}

void EditorHistory::Record(EditorStep step) {
    // Empty steps are dropped, so Undo never returns a step that does nothing.
    if (step.Empty()) return;
    // Discards every redo step past current. With 3 steps and one undo (current 2), recording
    // keeps steps 0 and 1, appends the new one, and current becomes 3.
    steps.resize(current);
    steps.push_back(std::move(step));
    current = steps.size();
}

const EditorStep* EditorHistory::Undo() {
    if (current == 0) return nullptr;
    // current now points at the returned step, so a following Redo returns that same step.
    --current;
    return &steps[current];
}

const EditorStep* EditorHistory::Redo() {
    if (current == steps.size()) return nullptr;
    // Returns the step at current and then advances past it.
    return &steps[current++];
}

void EditorHistory::Clear() {
    steps.clear();
    current = 0;
}
