// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's status lines at the left of the screen: their texts and heights, worked out
// without GL so that a test can read them; GameMenu::DrawEditorStatus draws them.
#pragma once

#include <string>
#include <vector>

#include "base/Vector3.h"

class SceneObject;

struct EditorStatusLine {
    float y = 0.0f;  // baseline, pixels down from the top edge; x is always 60
    std::string text;
};

struct EditorStatusInputs {
    const SceneObject* selected = nullptr;  // null: only the session lines
    float camDistance = 0.0f;
    float fov = 0.0f;
    bool forcesEnabled = false;
    bool worldSlowed = false;  // the world time factor is not 1
    int renderedObjects = 0;
    int objectCount = 0;
    int controlMode = 0;
    Vector3 cameraPosition;
    bool unsaved = false;
    int undoSteps = 0;
    int redoSteps = 0;
};

// With a selected object: eleven lines from y 60 to 225 (none at 120) describing it, the view
// and the controls. Always: "Unsaved Changes: yes|no" at 240 and the undo and redo counts at
// 255. Numbers are written as a default-formatted stream writes them.
std::vector<EditorStatusLine> EditorStatusLines(const EditorStatusInputs& inputs);

// "FREE", "WALK", "FLY", "MENU", "EDITOR", or "?" for any other value.
const char* ControlModeName(int mode);
