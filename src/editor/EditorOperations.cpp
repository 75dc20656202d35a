// SPDX-License-Identifier: GPL-3.0-or-later
// The level editor's operations on the running level: selecting, adding, texturing, deleting
// and saving objects, and undo and redo with the unsaved-changes mark.
#include "game/GameMenu.h"

#include <algorithm>
#include <utility>

#include "base/WindowQueries.h"
#include "editor/ObjectListEdits.h"
#include "editor/UnloadedFileLines.h"
#include "input/Camera.h"
#include "input/Controls.h"
#include "render/ModelDrawing.h"

namespace {
// The message lines hold three; the files not loaded may fill them all.
constexpr std::size_t kMessageLines = 3;
// Kept clear on each side of the window when the names of files that failed to load are fitted to
// the message width.
constexpr float kMessageMargin = 20.0f;

// A second try to leave the same way within this time leaves despite unsaved changes.
constexpr int kLeaveConfirmMs = 3000;
// Indexed by GameMenu::LeaveWay.
const char* const kLeaveWarnings[] = {
    "Unsaved changes! Press Delete again to leave without saving",
    "Unsaved changes! Press Esc again to quit without saving",
    "Unsaved changes! Choose MAIN MENU again to leave without saving",
};

// While one of these is down the selected object is still being moved, turned, scaled or
// given a new box, and the edit is not finished.
bool EditKeyHeld(const HeldKeys& held) {
    // The fov and camera-distance keys are left out: they change the view, not anything
    // CaptureState records, so holding them does not keep an edit open.
    if (held.AnyWalkKey() || held.keyUp || held.keyDown || held.keyScaleUp ||
        held.keyScaleDown || held.keyTurnLeft || held.keyTurnRight) {
        return true;
    }
    return std::any_of(std::begin(held.forceBoxKeys), std::end(held.forceBoxKeys),
                       [](bool down) { return down; });
}
}  // namespace

// A negative index steps to the next object, and an index past the end wraps to 0: with three
// objects and object 2 selected, -1 selects object 0. Pending edits are flushed first, so they are
// recorded against the object being left.
void GameMenu::SelectObject(int index) {
    std::vector<SceneObject*>& objects = run.level->allObjects;
    if (objects.empty()) return;
    FlushEditorEdits();
    const int count = static_cast<int>(objects.size());
    int next = index < 0 ? run.selectedObject + 1 : index;
    if (next < 0 || next >= count) next = 0;
    run.selectedObject = next;
    // The selection is steered as the player is, but the level's player (its ISPLAYER mark)
    // stays as it was: MakeSelectedThePlayer changes that on purpose.
    SceneObject* object = objects[static_cast<std::size_t>(next)];
    // The front of playerObjects is the object the controls steer; an empty list gets the
    // selection pushed as its first entry.
    if (run.level->playerObjects.empty()) run.level->playerObjects.push_back(object);
    else run.level->playerObjects.front() = object;
    controls->SetControlledObject(object);

    camera->SetAll(object->position, object->FacingDirection(), Vector3(0.0f, 1.0f, 0.0f));
    camera->SetAngles(Vector3(static_cast<float>(object->angles[0]),
                              static_cast<float>(object->angles[1]),
                              static_cast<float>(object->angles[2])));
    controls->SyncControlledObject();
    // Tracking restarts from the object's current state, so the jump to a new selection never
    // becomes an undo step itself.
    TrackObject(object);
    RefreshUnsavedMark();
    // The new selection is what flies and collides; the old one becomes an obstacle.
    run.collisionStale = true;
}

void GameMenu::AddObject(int paletteIndex) {
    const int models = static_cast<int>(run.level->modelListRecords.size());
    if (paletteIndex < 0 || paletteIndex >= models) {
        return;
    }
    FlushEditorEdits();
    SceneObject* selectedBefore = controls->ControlledObject();
    // A copy: creating an object writes its instance name back into the record.
    ModelInfo record = run.level->modelListRecords[static_cast<std::size_t>(paletteIndex)];
    // Taking the count before creating lets ReportUnloadedFiles show only the files this object
    // failed to load.
    const std::size_t unloadedBefore = run.level->unloadedFiles.size();
    SceneObject* object = run.level->CreateObject(record);
    ReportUnloadedFiles(unloadedBefore);
    object->position = camera->GetPosition();
    PrepareObjectForDrawing(*object);
    // The step records the new object at the last index of allObjects; redo attaches it back
    // there.
    const int index = static_cast<int>(run.level->allObjects.size()) - 1;
    // Selecting before recording puts the new object under tracking from its placed state, so its
    // placement belongs to the add step and not to a separate state change.
    SelectObject(index);
    EditorStep step;
    step.added.push_back({object, index});
    step.selectedBefore = selectedBefore;
    step.selectedAfter = object;
    editor.history.Record(std::move(step));
    RefreshUnsavedMark();
    HandOverForceObjects();
    // Passing true stops Menu from reloading the palette list files; the rebuild only refreshes
    // the entries.
    RebuildEditorMenus(true);
}

void GameMenu::AddTexture(int paletteIndex) {
    const int textures = static_cast<int>(run.level->textureListRecords.size());
    if (paletteIndex < 0 || paletteIndex >= textures) {
        return;
    }
    ModelInfo record = run.level->textureListRecords[static_cast<std::size_t>(paletteIndex)];
    const std::size_t unloadedBefore = run.level->unloadedFiles.size();
    run.level->AcquireTexture(record);
    ReportUnloadedFiles(unloadedBefore);
    // Loading a texture is not an undo step; the rebuild makes it appear under "Select a texture".
    RebuildEditorMenus(true);
}

void GameMenu::SetSelectedTexture(int textureIndex) {
    const int count = static_cast<int>(run.level->allObjects.size());
    if (textureIndex < 0 || textureIndex >= static_cast<int>(run.level->textures.size()) ||
        run.selectedObject < 0 || run.selectedObject >= count) {
        return;
    }
    SceneObject* object = run.level->allObjects[static_cast<std::size_t>(run.selectedObject)];
    Texture* texture = run.level->textures[static_cast<std::size_t>(textureIndex)];
    if (object->texture == texture) return;
    FlushEditorEdits();
    const ObjectState before = CaptureState(*object);
    object->texture = texture;
    EditorStep step;
    step.changes.push_back({object, before, CaptureState(*object)});
    step.selectedBefore = step.selectedAfter = object;
    editor.history.Record(std::move(step));
    // Taking the tracked object's baseline again keeps FlushEditorEdits from recording the texture
    // change a second time.
    if (object == editor.tracked) TrackObject(object);
    // A texture with an alpha channel moves the object to the blended list.
    RebuildObjectLists(*run.level);
    RefreshUnsavedMark();
}

void GameMenu::DeleteSelectedObject() {
    const int count = static_cast<int>(run.level->allObjects.size());
    if (run.selectedObject < 0 || run.selectedObject >= count) return;
    FlushEditorEdits();
    const int index = run.selectedObject;
    EditorStep step;
    SceneObject* object = DetachForEditor(index);
    step.removed.push_back({object, index});
    step.selectedBefore = object;
    run.selectedObject = index;
    // This picks the object that slid into the freed slot, or wraps to 0 when the last one was
    // deleted: deleting index 2 of three selects index 0. With no objects left SelectObject
    // returns early, DetachForEditor has already cleared the controlled object, and selectedAfter
    // is null.
    SelectObject(index);
    if (run.level->allObjects.empty()) run.selectedObject = 0;
    step.selectedAfter = controls->ControlledObject();
    editor.history.Record(std::move(step));
    RefreshUnsavedMark();
    HandOverForceObjects();
    RebuildEditorMenus(true);
}

void GameMenu::RequestDeleteSelectedObject() {
    const int objects = static_cast<int>(run.level->allObjects.size());
    if (run.selectedObject >= 0 && run.selectedObject < objects) {
        // Only marks the request, and only while a valid object is selected; the deletion is not
        // carried out here.
        run.deleteRequested = true;
    }
}

void GameMenu::MakeSelectedThePlayer() {
    const int count = static_cast<int>(run.level->allObjects.size());
    if (run.selectedObject < 0 || run.selectedObject >= count) return;
    FlushEditorEdits();
    SceneObject* selected = run.level->allObjects[static_cast<std::size_t>(run.selectedObject)];
    EditorStep step;
    for (SceneObject* object : run.level->allObjects) {
        // Only objects whose flag actually changes get a state change; if the selected object is
        // already the only player, the step is empty and the history drops it.
        if (object->isPlayer == (object == selected)) continue;
        const ObjectState before = CaptureState(*object);
        object->isPlayer = object == selected;
        step.changes.push_back({object, before, CaptureState(*object)});
    }
    step.selectedBefore = step.selectedAfter = selected;
    editor.history.Record(std::move(step));
    // The tracked object's isPlayer may just have changed, so its baseline is taken again.
    if (editor.tracked != nullptr) TrackObject(editor.tracked);
    RefreshUnsavedMark();
    messages.AddMessage(selected->instanceName + " is the player");
}

void GameMenu::DeleteAllObjects() {
    FlushEditorEdits();
    EditorStep step;
    step.selectedBefore = controls->ControlledObject();
    SelectObject(0);
    while (!run.level->allObjects.empty()) step.removed.push_back({DetachForEditor(0), 0});
    run.selectedObject = 0;
    editor.history.Record(std::move(step));
    RefreshUnsavedMark();
    HandOverForceObjects();
    RebuildEditorMenus(true);
}

void GameMenu::RebuildEditorMenus(bool palettesLoaded) {
    if (editorMenu != nullptr) editorMenu->RebuildEditorMenus(palettesLoaded);
}

bool GameMenu::SaveMap() {
    // Flushing first makes any pending edit part of the history before the save.
    FlushEditorEdits();
    const bool saved = SaveLevelAndMissions();
    MarkSaved(saved);
    return saved;
}

bool GameMenu::SaveNewMap() {
    FlushEditorEdits();
    const bool saved = SaveAsNewMap();
    MarkSaved(saved);
    return saved;
}

void GameMenu::MarkSaved(bool saved) {
    if (saved) {
        // The text snapshot is what RefreshUnsavedMark compares against; a failed save leaves both
        // the mark and any leave warning as they were.
        editor.savedText = run.level->LevelText();
        editor.unsaved = false;
        editor.leaveWarned = false;
    }
    messages.AddMessage(saved ? "Map saved" : "Map NOT saved (see error.txt)");
    // After the verdict, so that the last lines shown say what the missions lost.
    for (const std::string& line : editor.objectiveLosses) messages.AddMessage(line);
    editor.objectiveLosses.clear();
}

void GameMenu::UndoEdit() {
    // The flush makes a pending edit the step that gets undone.
    FlushEditorEdits();
    const EditorStep* step = editor.history.Undo();
    if (step == nullptr) return;
    // Applied from a copy, so the step stays whole even if something recorded while applying it
    // changes the history's storage.
    ApplyEditorStep(EditorStep(*step), false);
}

void GameMenu::RedoEdit() {
    FlushEditorEdits();
    const EditorStep* step = editor.history.Redo();
    if (step == nullptr) return;
    ApplyEditorStep(EditorStep(*step), true);
}

void GameMenu::ApplyEditorStep(const EditorStep& step, bool forwards) {
    // attach also takes the object off the detached list, so that EndEditorSession does not free
    // an object that is back in the level.
    const auto attach = [this](const EditorStep::ListChange& change) {
        AttachObject(*run.level, change.object, change.index);
        // Its loop sounds again where the deletion paused it.
        if (change.object->sounds.IsLoopPaused()) change.object->sounds.ResumeLoop();
        auto& detached = editor.detached;
        detached.erase(std::remove(detached.begin(), detached.end(), change.object),
                       detached.end());
    };
    const auto detach = [this](const EditorStep::ListChange& change) {
        DetachForEditor(IndexOfObject(*run.level, change.object));
    };
    if (forwards) {
        for (const auto& change : step.changes) ApplyState(*change.object, change.after);
        std::for_each(step.removed.begin(), step.removed.end(), detach);
        std::for_each(step.added.begin(), step.added.end(), attach);
    } else {
        // Going backwards undoes everything in reverse order: added objects leave last-first,
        // removed objects return last-first at their recorded indexes, and then the states go
        // back, so each index is valid when it is used.
        std::for_each(step.added.rbegin(), step.added.rend(), detach);
        std::for_each(step.removed.rbegin(), step.removed.rend(), attach);
        for (auto it = step.changes.rbegin(); it != step.changes.rend(); ++it) {
            ApplyState(*it->object, it->before);
        }
    }
    RebuildObjectLists(*run.level);
    // Objects that came or went and states put back: the collision models follow.
    run.collisionStale = true;
    // What the step did is what the history now holds: nothing new to record.
    if (editor.tracked != nullptr) TrackObject(editor.tracked);

    // The selection afterwards is the step's own selection if it is still in the level and differs
    // from the current one; otherwise the current object is kept and its baseline taken again;
    // otherwise the nearest remaining index is selected; otherwise nothing is.
    SceneObject* target = forwards ? step.selectedAfter : step.selectedBefore;
    if (IndexOfObject(*run.level, target) < 0) target = nullptr;
    SceneObject* selected = controls->ControlledObject();
    const bool selectedGone = selected == nullptr || IndexOfObject(*run.level, selected) < 0;
    const int count = static_cast<int>(run.level->allObjects.size());
    if (target != nullptr && target != selected) {
        SelectObject(IndexOfObject(*run.level, target));
    } else if (!selectedGone) {
        // The selected object stands at the camera: the camera goes where the step put it.
        run.selectedObject = IndexOfObject(*run.level, selected);
        camera->SetPosition(selected->position);
        controls->SyncControlledObject();
        TrackObject(selected);
    } else if (count > 0) {
        // min clamps to the last object: if index 4 was selected and three objects remain, index 2
        // is selected.
        SelectObject(std::min(run.selectedObject, count - 1));
    } else {
        run.selectedObject = 0;
    }
    RefreshUnsavedMark();
    // Force objects and menus are only updated when the object list changed.
    if (!step.removed.empty() || !step.added.empty()) {
        HandOverForceObjects();
        RebuildEditorMenus(true);
    }
}

SceneObject* GameMenu::DetachForEditor(int index) {
    SceneObject* object = DetachObject(*run.level, index);
    if (object == nullptr) return nullptr;
    // A deleted object falls silent; its loop is paused rather than stopped, so that undo
    // brings back what it had.
    if (object->sounds.IsLoopPlaying()) object->sounds.PauseLoop();
    object->sounds.StopSound();
    // The object stays owned in detached until EndEditorSession, so the history's pointers to it
    // stay valid.
    editor.detached.push_back(object);
    run.collisionStale = true;
    // Clearing these keeps the controls and edit tracking off an object that is outside the level.
    if (controls->ControlledObject() == object) controls->SetControlledObject(nullptr);
    if (editor.tracked == object) editor.tracked = nullptr;
    return object;
}

void GameMenu::StartEditorSession() {
    // Ending first frees the objects detached in an earlier session and empties its history.
    EndEditorSession();
    editor.savedText = run.level->LevelText();
    editor.savedOrder.assign(run.level->allObjects.begin(), run.level->allObjects.end());
    editor.unsaved = false;
    editor.leaveWarned = false;
    TrackObject(run.level->playerObjects.empty() ? nullptr : run.level->playerObjects.front());
}

void GameMenu::EndEditorSession() {
    // The history is cleared together with these frees because its steps point at these objects.
    for (SceneObject* object : editor.detached) {
        DeleteBoxList(*object);
        delete object;
    }
    editor.detached.clear();
    editor.savedOrder.clear();
    editor.history.Clear();
    editor.tracked = nullptr;
    editor.unsaved = false;
    editor.leaveWarned = false;
}

void GameMenu::TrackObject(SceneObject* object) {
    editor.tracked = object;
    // committed and lastFrame both start from the current state, so nothing is pending right after
    // tracking begins.
    if (object != nullptr) editor.committed = editor.lastFrame = CaptureState(*object);
}

void GameMenu::TrackEditorEdits() {
    SceneObject* selected =
        run.level->playerObjects.empty() ? nullptr : run.level->playerObjects.front();
    // A new selection flushes the old object's pending edit before tracking the new one.
    if (selected != editor.tracked) {
        FlushEditorEdits();
        TrackObject(selected);
        return;
    }
    if (selected == nullptr) return;
    const ObjectState now = CaptureState(*selected);
    // Settled means unchanged since the last call and no edit key held: holding the scale key for
    // 30 calls and then releasing it gives one step, on the first still call after the release.
    const bool settled = now == editor.lastFrame && !EditKeyHeld(controls->Held());
    editor.lastFrame = now;
    if (settled) FlushEditorEdits();
}

void GameMenu::FlushEditorEdits() {
    SceneObject* object = editor.tracked;
    if (object == nullptr) return;
    const ObjectState now = CaptureState(*object);
    if (now == editor.committed) return;
    EditorStep step;
    step.changes.push_back({object, editor.committed, now});
    step.selectedBefore = step.selectedAfter = object;
    editor.history.Record(std::move(step));
    editor.committed = editor.lastFrame = now;
    RefreshUnsavedMark();
}

void GameMenu::ReportUnloadedFiles(std::size_t first) {
    const std::vector<std::string>& all = run.level->unloadedFiles;
    // Only the names added since `first` are shown; if there are none, nothing is shown.
    if (first >= all.size()) return;
    const std::vector<std::string> files(all.begin() + static_cast<std::ptrdiff_t>(first),
                                         all.end());
    // An 800-pixel window leaves 760 for the lines, with the 20 margin on each side.
    const float width =
        static_cast<float>(ActiveWindowQueries().windowWidth()) - 2.0f * kMessageMargin;
    const auto widthOf = [this](const std::string& text) { return messages.TextWidth(text); };
    for (const std::string& line : UnloadedFileLines(files, width, widthOf, kMessageLines)) {
        messages.AddMessage(line);
    }
}

void GameMenu::RefreshUnsavedMark() {
    if (!editorMode) return;
    // This compares the level text, so undoing back to the saved level clears the mark.
    editor.unsaved = run.level->LevelText() != editor.savedText;
}

bool GameMenu::ConfirmLeaveEditor(LeaveWay way) {
    if (!editorMode || !run.levelLoaded) return true;
    FlushEditorEdits();
    if (!editor.unsaved) return true;
    const int now = ActiveWindowQueries().elapsedMilliseconds();
    // A second try the same way within 3000 ms leaves: warned at 10000 ms, a repeat at 12500
    // leaves, while one at 13500 warns again and restarts the timer. A different way also warns
    // again.
    if (editor.leaveWarned && editor.leaveWay == way &&
        now - editor.leaveWarningMs <= kLeaveConfirmMs) {
        return true;
    }
    editor.leaveWarned = true;
    editor.leaveWarningMs = now;
    editor.leaveWay = way;
    messages.AddMessage(kLeaveWarnings[way]);
    return false;
}
