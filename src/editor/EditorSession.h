// SPDX-License-Identifier: GPL-3.0-or-later
// What the level editor keeps about one editing session, from the level's start in the
// editor until it is left: the undo history, the objects taken out of the level (kept for
// undo, owned here and freed with the level), the selected object's edits not yet made an
// undo step, and what the level file would hold after the last save or load.
#pragma once

#include <string>
#include <vector>

#include "editor/EditorHistory.h"

class SceneObject;

struct EditorSession {
    EditorHistory history;
    std::vector<SceneObject*> detached;  // owned: out of the level, still named by the history
    // Edits of the selected object become one undo step once its keys are let go and it has
    // stood still for a frame, so a held key makes one step and not one per frame.
    SceneObject* tracked = nullptr;
    ObjectState committed;  // the tracked object as the history last saw it
    ObjectState lastFrame;  // as it was one frame ago
    std::string savedText;  // the level file text at load or at the last save
    // The objects in the order the level file on disk holds them (at load or the last save):
    // element k - 1 is the object that missions name by id k. Only compared, never followed.
    std::vector<const SceneObject*> savedOrder;
    // What the last save took out of the missions, one line per mission, for the messages.
    std::vector<std::string> objectiveLosses;
    bool unsaved = false;
    // The first try to leave with unsaved changes warned at leaveWarningMs; a second try the
    // same way soon after leaves.
    bool leaveWarned = false;
    int leaveWarningMs = 0;
    int leaveWay = 0;
};
