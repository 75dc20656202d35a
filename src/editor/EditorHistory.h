// SPDX-License-Identifier: GPL-3.0-or-later
// The level editor's undo and redo: a stack of steps, each an object's state changing or
// objects leaving or joining the level's list of all objects.
//
// The history only records; the game applies a step forwards (redo) or backwards (undo). It
// holds plain pointers: objects that a step takes out of the level are kept alive by the
// editor (GameMenu) until the level goes, so every pointer here stays valid for the history's
// lifetime. Needs no GL context.
#pragma once

#include <cstddef>
#include <vector>

#include "base/Vector3.h"

class SceneObject;
class Texture;

// What the editor's keys and menus change on one object.
struct ObjectState {
    Vector3 position;
    float scale = 1.0f;
    bool yawOnceSet = false;
    float yawOnce = 0.0f;
    Vector3 boxMin;  // force objects only; zero for the others
    Vector3 boxMax;
    Texture* texture = nullptr;
    bool isPlayer = false;  // saved with ISPLAYER

    bool operator==(const ObjectState& other) const;
    bool operator!=(const ObjectState& other) const { return !(*this == other); }
};

ObjectState CaptureState(const SceneObject& object);
// Writes every field back; the box only to a force object.
void ApplyState(SceneObject& object, const ObjectState& state);

struct EditorStep {
    struct StateChange {
        SceneObject* object = nullptr;
        ObjectState before;
        ObjectState after;
    };
    // An object leaving or joining the list of all objects at `index`.
    struct ListChange {
        SceneObject* object = nullptr;
        int index = 0;
    };
    std::vector<StateChange> changes;
    std::vector<ListChange> removed;  // in the order they were taken out
    std::vector<ListChange> added;    // in the order they were put in
    // The selection before and after the step: undo and redo select them again, so that the
    // object saved as the player comes back with the rest.
    SceneObject* selectedBefore = nullptr;
    SceneObject* selectedAfter = nullptr;

    bool Empty() const { return changes.empty() && removed.empty() && added.empty(); }
};

class EditorHistory {
public:
    // Appends a step after the current one; the steps that could have been redone are gone.
    // An empty step records nothing.
    void Record(EditorStep step);
    // The step to take back, moving back over it; null when there is none.
    const EditorStep* Undo();
    // The step to apply again, moving forward over it; null when there is none.
    const EditorStep* Redo();
    int UndoCount() const { return static_cast<int>(current); }
    int RedoCount() const { return static_cast<int>(steps.size() - current); }
    void Clear();

private:
    std::vector<EditorStep> steps;
    std::size_t current = 0;  // steps before this index are done
};
