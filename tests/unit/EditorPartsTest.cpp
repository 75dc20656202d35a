// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's window-free parts: the undo history, taking objects out of a level and back,
// the pop-up menus' labels and the status lines' texts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "assets/MD2Loader.h"
#include "editor/EditorHistory.h"
#include "editor/EditorMenuEntries.h"
#include "editor/EditorStatus.h"
#include "editor/ObjectListEdits.h"
#include "editor/UnloadedFileLines.h"
#include "input/ControlMode.h"
#include "world/ForceObject.h"
#include "world/LevelLoader.h"

namespace {

// Builds a step with a single change whose `after` state has only x set, so each step can be
// identified by after.position.x.
EditorStep MoveStep(SceneObject* object, float toX) {
    EditorStep step;
    ObjectState after;
    after.position.x = toX;
    step.changes.push_back({object, ObjectState(), after});
    return step;
}

TEST(EditorHistory, UndoRedoAndANewEditDropsWhatCouldBeRedone) {
    SceneObject object;
    EditorHistory history;
    // A step with no changes is not stored, so undo has nothing to return.
    history.Record(EditorStep());  // nothing changed: no step
    EXPECT_EQ(history.UndoCount(), 0);
    EXPECT_EQ(history.Undo(), nullptr);

    // After three steps, undo returns the newest first (x = 3, then x = 2), leaving one to undo
    // and two to redo.
    for (float x : {1.0f, 2.0f, 3.0f}) history.Record(MoveStep(&object, x));
    const EditorStep* undone = history.Undo();
    ASSERT_NE(undone, nullptr);
    EXPECT_EQ(undone->changes[0].after.position.x, 3.0f);
    EXPECT_EQ(history.Undo()->changes[0].after.position.x, 2.0f);
    EXPECT_EQ(history.UndoCount(), 1);
    EXPECT_EQ(history.RedoCount(), 2);
    // Redo returns the step just undone (x = 2), making the counts two to undo and one to redo.
    EXPECT_EQ(history.Redo()->changes[0].after.position.x, 2.0f);

    // A new step drops the remaining redo step (x = 3). The undo count becomes 2 + 1 = 3, and the
    // newest undo is this step.
    history.Record(MoveStep(&object, 9.0f));
    EXPECT_EQ(history.RedoCount(), 0);
    EXPECT_EQ(history.Redo(), nullptr);
    EXPECT_EQ(history.UndoCount(), 3);
    EXPECT_EQ(history.Undo()->changes[0].after.position.x, 9.0f);
}

// CaptureState and ApplyState carry position, scale, yaw, box offsets and the player flag. State
// equality notices a change to either the player flag or a single box offset.
TEST(EditorHistory, ObjectStateRoundTripsTheEditableFields) {
    ForceObject box;
    box.position = Vector3(1, 2, 3);
    box.scale = 2.5f;
    box.yawOnceSet = true;
    box.yawOnce = 90.0f;
    box.boxMin = Vector3(-1, -1, -1);
    box.boxMax = Vector3(4, 5, 6);
    box.isPlayer = true;
    const ObjectState state = CaptureState(box);
    ForceObject other;
    ApplyState(other, state);
    EXPECT_EQ(CaptureState(other), state);
    EXPECT_EQ(other.boxMax.z, 6.0f);
    EXPECT_TRUE(other.isPlayer);
    other.isPlayer = false;
    EXPECT_NE(CaptureState(other), state);
    other.isPlayer = true;
    other.boxMin.y = 0.0f;
    EXPECT_NE(CaptureState(other), state);
}

// A level of hand-made objects: static, world force (egg-like) and a transparent one.
class ObjectLists : public ::testing::Test {
protected:
    // The four objects cover each combination: chair is static and not world, fan is force and
    // world, plug is force and not world, walls is static and world. The chair is made the player
    // only after the lists are rebuilt, by hand.
    ObjectLists() {
        Add(new SceneObject(), false, "chair_1");
        auto* fan = new ForceObject();
        Add(fan, true, "fan_2");
        auto* plug = new ForceObject();
        Add(plug, false, "plug_3");
        Add(new SceneObject(), true, "walls_4");
        RebuildObjectLists(level);
        level.playerObjects.push_back(level.allObjects[0]);
        level.allObjects[0]->isPlayer = true;
    }
    // The level's lists receive the raw pointers allocated by the constructor.
    void Add(SceneObject* object, bool world, const char* name) {
        object->isWorld = world;
        object->instanceName = name;
        level.allObjects.push_back(object);
    }
    std::vector<std::string> Names(const std::vector<SceneObject*>& list) {
        std::vector<std::string> names;
        for (const SceneObject* object : list) names.push_back(object->instanceName);
        return names;
    }
    // Lets lists of a derived pointer type, such as the force lists, be named by copying them into
    // a SceneObject pointer list.
    template <typename T>
    std::vector<std::string> Names(const std::vector<T*>& list) {
        return Names(std::vector<SceneObject*>(list.begin(), list.end()));
    }
    LevelLoader level;
};

// Snapshots all eight lists so that re-attaching can be checked against the exact starting state.
TEST_F(ObjectLists, DetachingAndAttachingKeepEveryListInCreationOrder) {
    const auto before = [this] {
        return std::vector<std::vector<std::string>>{
            Names(level.allObjects),      Names(level.staticObjects),
            Names(level.forceObjects),    Names(level.worldForceObjects),
            Names(level.otherForceObjects), Names(level.worldObjects),
            Names(level.otherObjects),    Names(level.opaqueObjects)};
    }();
    EXPECT_EQ(before[3], std::vector<std::string>({"fan_2"}));

    level.visibleOpaque = level.allObjects;
    // Detaching by index removes the object from allObjects and from every list derived from it,
    // including the visible list, and returns the object.
    SceneObject* fan = DetachObject(level, 1);
    ASSERT_NE(fan, nullptr);
    EXPECT_EQ(Names(level.allObjects), std::vector<std::string>({"chair_1", "plug_3", "walls_4"}));
    EXPECT_TRUE(level.worldForceObjects.empty());
    EXPECT_EQ(Names(level.forceObjects), std::vector<std::string>({"plug_3"}));
    EXPECT_EQ(Names(level.worldObjects), std::vector<std::string>({"walls_4"}));
    EXPECT_EQ(level.visibleOpaque.size(), 3u);  // not drawn in what is left of this frame
    // An object that is no longer in the level has index -1.
    EXPECT_EQ(IndexOfObject(level, fan), -1);

    // Detaching the player empties playerObjects but leaves the object's own flag set.
    SceneObject* chair = DetachObject(level, 0);
    EXPECT_TRUE(chair->isPlayer);  // undo brings it back as the player
    EXPECT_TRUE(level.playerObjects.empty());
    // Only three objects remain, so index 5 is out of range and gives null.
    EXPECT_EQ(DetachObject(level, 5), nullptr);

    // The chair is re-attached first so that the fan's index 1 refers to the same slot it left.
    // All eight lists then match the snapshot, in creation order.
    AttachObject(level, chair, 0);
    AttachObject(level, fan, 1);
    const std::vector<std::vector<std::string>> after{
        Names(level.allObjects),      Names(level.staticObjects),
        Names(level.forceObjects),    Names(level.worldForceObjects),
        Names(level.otherForceObjects), Names(level.worldObjects),
        Names(level.otherObjects),    Names(level.opaqueObjects)};
    EXPECT_EQ(after, before);
    EXPECT_EQ(IndexOfObject(level, fan), 1);
}

// Model labels drop the directory and the extension, texture labels drop only the directory, and
// each entry's value is its index in the record list.
TEST(EditorMenuEntries, LabelsAndValues) {
    LevelLoader level;
    for (const char* model : {"Data/Models/Furniture/chair.md2", "egg.md2", "md2"}) {
        ModelInfo record;
        record.modelFile = model;
        level.modelListRecords.push_back(record);
    }
    ModelInfo texture;
    texture.textureFile = "Data/Textures/wood.jpg";
    level.textureListRecords.push_back(texture);

    const auto models = AddObjectMenuEntries(level);
    ASSERT_EQ(models.size(), 3u);
    EXPECT_EQ(models[0].label, "chair");
    EXPECT_EQ(models[1].label, "egg");
    EXPECT_EQ(models[2].label, "");  // too short to have an extension: nothing left
    EXPECT_EQ(models[2].value, 2);
    ASSERT_EQ(AddTextureMenuEntries(level).size(), 1u);
    EXPECT_EQ(AddTextureMenuEntries(level)[0].label, "wood.jpg");
    // A name without a directory comes back unchanged.
    EXPECT_EQ(FileNamePart("plain.jpg"), "plain.jpg");

    // No objects: nothing to select and nothing to give a texture to.
    EXPECT_TRUE(ObjectMenuEntries(level).empty());
    EXPECT_TRUE(TextureMenuEntries(level).empty());
}

// The lines are 15 apart from y = 60, with no line at 120. The flags print as on or off, the
// unsaved flag as yes or no, and numbers in short form, so 1000000 prints as 1e+06.
TEST(EditorStatus, LinesOfASelectedObject) {
    MD2Loader model;  // model rotation -90
    SceneObject object;
    object.model = &model;
    object.instanceName = "chair_3";
    object.yawOnce = 22.5f;
    object.scale = 1.25f;
    object.position = Vector3(1.5f, -0.25f, 1000000.0f);
    EditorStatusInputs in;
    in.selected = &object;
    in.camDistance = 10.0f;
    in.fov = 45.0f;
    in.forcesEnabled = false;
    in.worldSlowed = true;
    in.renderedObjects = 7;
    in.objectCount = 12;
    in.controlMode = EDITOR;
    in.cameraPosition = Vector3(0.1f, 2.0f, 3.0f);
    in.unsaved = true;
    in.undoSteps = 4;
    in.redoSteps = 1;
    const std::vector<EditorStatusLine> lines = EditorStatusLines(in);
    const std::vector<std::pair<float, std::string>> expected = {
        {60, "Selected Object: chair_3"},
        {75, "Selected Texture: "},
        {90, "Rotation(Model/Unqiue): -90 / 22.5"},
        {105, "Scale: 1.25"},
        {135, "Cam Distance: 10"},
        {150, "Pers Angle: 45"},
        {165, "Forces/Bullettime Enabled: off / on"},
        {180, "Rendered Objects: 7 / 12"},
        {195, "Control Mode: EDITOR"},
        {210, "Object Position: 1.5 / -0.25 / 1e+06"},
        {225, "Cam Position: 0.1 / 2 / 3"},
        {240, "Unsaved Changes: yes"},
        {255, "Undo/Redo (Ctrl+Z/Ctrl+Y): 4 / 1"},
    };
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].y, expected[i].first);
        EXPECT_EQ(lines[i].text, expected[i].second);
    }

    // Without a selection, only the unsaved line and the undo/redo line remain.
    in.selected = nullptr;  // an empty level keeps only the session lines
    in.unsaved = false;
    const std::vector<EditorStatusLine> empty = EditorStatusLines(in);
    ASSERT_EQ(empty.size(), 2u);
    EXPECT_EQ(empty[0].text, "Unsaved Changes: no");
    // An unknown mode number gives "?" rather than failing.
    EXPECT_EQ(std::string(ControlModeName(7)), "?");
    EXPECT_EQ(std::string(ControlModeName(2)), "FLY");
}

}  // namespace

TEST(UnloadedFileLines, NamesEveryFileWithinTheWidthAndCountsWhatDoesNotFit) {
    // One unit per character: "Not loaded: " is 12 wide.
    const auto width = [](const std::string& text) { return static_cast<float>(text.size()); };
    using Lines = std::vector<std::string>;
    struct Case {
        std::vector<std::string> files;
        float maxWidth;
        std::size_t maxLines;
        Lines expected;
    };
    // Worked widths: "Not loaded: a.md2, b.png" is 12 + 5 + 2 + 5 = 24 and still fits a width of
    // 24, so the limit is inclusive. In the last case a width of 17 holds only "Not loaded:
    // a.md2". The second line takes b.png although it is wider than 17, because a line never
    // starts empty. The line limit of 2 is then reached, so the other two files are only counted.
    const std::vector<Case> cases = {
        {{}, 40, 3, {}},
        {{"a.md2", "b.png"}, 40, 3, {"Not loaded: a.md2, b.png"}},
        {{"a.md2", "b.png", "c.jpg"},
         24,
         3,
         {"Not loaded: a.md2, b.png", "Not loaded (cont.): c.jpg"}},
        // Wider than a line alone: it still gets its own.
        {{"a_very_long_model_name.md2"}, 20, 3, {"Not loaded: a_very_long_model_name.md2"}},
        {{"a.md2", "b.png", "c.jpg", "d.jpg"}, 17, 2,
         {"Not loaded: a.md2", "Not loaded (cont.): b.png and 2 more"}},
    };
    // On failure, the message gives the file count and the width so the failing case can be found.
    for (const Case& c : cases) {
        EXPECT_EQ(UnloadedFileLines(c.files, c.maxWidth, width, c.maxLines), c.expected)
            << c.files.size() << " files in " << c.maxWidth;
    }
}
