// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing the editor's status lines over the running level (frame step 20).
#include "game/GameMenu.h"

#include "base/GL.h"
#include "editor/EditorStatus.h"
#include "input/Camera.h"
#include "input/Controls.h"

namespace {
constexpr float kLeft = 60.0f;
}

void GameMenu::DrawEditorStatus() {
    if (run.editorText == nullptr) return;
    EditorStatusInputs inputs;
    // Without a player entry there is no selection to describe (an empty level).
    if (!run.level->allObjects.empty() && !run.level->playerObjects.empty()) {
        inputs.selected = run.level->playerObjects.front();
    }
    inputs.camDistance = controls->CamDistance();
    inputs.fov = controls->GetFov();
    inputs.forcesEnabled = controls->forcesEnabled;
    inputs.worldSlowed = controls->WorldTimeFactor() != 1.0f;
    inputs.renderedObjects = renderedObjects;
    inputs.objectCount = static_cast<int>(run.level->allObjects.size());
    inputs.controlMode = controls->GetMode();
    inputs.cameraPosition = camera->GetPosition();
    inputs.unsaved = editor.unsaved;
    inputs.undoSteps = editor.history.UndoCount();
    inputs.redoSteps = editor.history.RedoCount();

    BeginFlatDrawing();
    glColor3f(overlayTextColour.x, overlayTextColour.y, overlayTextColour.z);
    for (const EditorStatusLine& line : EditorStatusLines(inputs)) {
        run.editorText->DrawText(kLeft, line.y, line.text, false);
    }
    EndFlatDrawing();
}
