// SPDX-License-Identifier: GPL-3.0-or-later
// What depends on the edited level's objects follows every edit: the collision models while
// collision is on in the editor, and the missions that name the level's objects by id, which
// a save renumbers together with the level (all files or none). A level that loads reports
// the objectives its objects cannot meet.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "support/LevelTestBed.h"

using ::testing::HasSubstr;

namespace {

constexpr unsigned char kTab = 9;
constexpr unsigned char kCtrlY = 25;
constexpr unsigned char kCtrlZ = 26;

const std::string kMosquito = "Data/Models/Creatures/mosquito.md2";
const std::string kHuman = "Data/Models/Creatures/human.md2";
const std::string kChair = "Data/Models/Furniture/chair.md2";
const std::string kMarker = "Data/Models/Objects/marker.md2";  // a key location
const std::string kFloor = "Data/Models/Rooms/livingroom_floor.md2";

// Ids 1 to 6: mosquito (the player), chair, key location, human, key location, floor.
const std::string kLevel = LevelBlock(kMosquito, "-1,1,1", "ISPLAYER\n") +
                           LevelBlock(kChair, "0,0,-2") + LevelBlock(kMarker, "2,1,0") +
                           LevelBlock(kHuman, "3,0,0") + LevelBlock(kMarker, "4,1,0") +
                           LevelBlock(kFloor, "0,0,0");

std::string MissionText(const std::string& name, const std::string& level,
                        const std::string& objectives) {
    return "START\nNAME=" + name + "\nMAP=" + level + "\nLIGHTSET=-1\n" + objectives +
           "CAMPAIGN=none\nUNLOCKED\nEND\n";
}

class EditorInStep : public LevelTestBed {
protected:
    EditorInStep() { Menu::gameMenu = &game; }
    ~EditorInStep() override { Menu::gameMenu = nullptr; }

    // Two missions play the edited level, a third another level; the first is opened in the
    // editor. Returns what loading printed.
    std::string OpenInEditor(const std::string& firstObjectives =
                                 "OBJ=REACHLOCATION,3,5\nOBJ=BITE,4\n") {
        scratch.WriteFile("Data/Level/edit.txt", kLevel);
        scratch.WriteFile("Data/Level/other.txt", kLevel);
        WriteMissions({{"a.txt", MissionText("ALPHA", "Data/Level/edit.txt", firstObjectives)},
                       {"b.txt", MissionText("BETA", "Data/Level/edit.txt", "OBJ=REACHLOCATION,5\n")},
                       {"c.txt", MissionText("GAMMA", "Data/Level/other.txt", "OBJ=REACHLOCATION,99\n")}});
        Start();
        controls.SetGameMenu(&game);
        game.SetState(GameMenu::kEditorListState);
        Frame();
        game.Select();
        Frame();
        testing::internal::CaptureStdout();
        const bool loaded = RunUntilLoaded();
        Step();
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(loaded && game.EditorMode());
        return printed;
    }

    void Key(unsigned char key) { controls.KeyPressed(key, 320, 240); }
    // One idle pass and one display frame, as the game runs them.
    void GameFrame(double seconds = 0.02) {
        controls.Update(seconds);
        Step(seconds);
    }
    void Select(const std::string& model) {
        const auto& objects = game.Level().allObjects;
        for (std::size_t i = 0; i < objects.size(); ++i) {
            if (objects[i]->model->Path() == model) {
                game.SelectObject(static_cast<int>(i));
                return;
            }
        }
        FAIL() << model << " is not in the level";
    }
    bool Save(bool asNewMap = false) {
        testing::internal::CaptureStdout();
        const bool saved = asNewMap ? game.SaveNewMap() : game.SaveMap();
        printed = testing::internal::GetCapturedStdout();
        return saved;
    }
    const MissionRecord& Record(int index) { return game.Missions().Missions()[index]; }
    SceneObject* Selected() { return controls.ControlledObject(); }

    // The collision world flies the selected object and holds every other object of the level
    // that gets a model (eggs on the floor and models of over 200 frames get none).
    void ExpectCollisionFollowsTheLevel(const std::string& after) {
        const CollisionWorld& world = game.Collision();
        EXPECT_EQ(world.Player(), Selected()) << after;
        const auto& objects = game.Level().allObjects;
        const long others = std::count_if(objects.begin(), objects.end(), [&](SceneObject* o) {
            return o != Selected() && !(o->isWorld && o->creatureKind == Egg) &&
                   o->model->FrameCount() <= CollisionWorld::kMaxFrames;
        });
        EXPECT_EQ(world.StaticModelCount() + world.AnimatedObjectCount(), others) << after;
    }

    std::string printed;
};

}  // namespace

TEST_F(EditorInStep, CollisionFollowsSelectionAddDeleteUndoAndRedo) {
    OpenInEditor();
    Key('v');
    Step();
    ASSERT_TRUE(game.CollisionEnabled());
    ExpectCollisionFollowsTheLevel("switching on");

    // A newly selected object is the one that meets the floor: flown down, it stops on it.
    Select(kChair);
    Step();
    ExpectCollisionFollowsTheLevel("selecting the chair");
    SceneObject* chair = Selected();
    controls.KeyPressed('f', 320, 240);
    for (int i = 0; i < 60; ++i) GameFrame();
    controls.KeyReleased('f', 320, 240);
    GameFrame();
    EXPECT_GE(chair->position.y, 0.14f) << "the selected chair went through the floor";

    Key(kTab);
    Step();
    ExpectCollisionFollowsTheLevel("Tab");
    game.AddObject(0);
    Step();
    ExpectCollisionFollowsTheLevel("adding");
    game.DeleteSelectedObject();
    Step();
    ExpectCollisionFollowsTheLevel("deleting");
    game.DeleteSelectedObject();
    Step();
    ExpectCollisionFollowsTheLevel("deleting again");
    Key(kCtrlZ);
    Step();
    ExpectCollisionFollowsTheLevel("undo");
    Key(kCtrlZ);
    Step();
    ExpectCollisionFollowsTheLevel("second undo");
    Key(kCtrlY);
    Step();
    ExpectCollisionFollowsTheLevel("redo");
    game.DeleteAllObjects();
    Step();
    EXPECT_EQ(game.Collision().Player(), nullptr);
    EXPECT_EQ(game.Collision().StaticModelCount() + game.Collision().AnimatedObjectCount(), 0);
    Key(kCtrlZ);
    Step();
    ExpectCollisionFollowsTheLevel("undoing delete all");
}

// The object a mission knows as id 19 stays its target after objects before it were deleted;
// an objective whose object went is taken out and the designer is told.
TEST_F(EditorInStep, SavingRenumbersTheMissionsOfTheLevel) {
    OpenInEditor();
    const std::string otherMission = scratch.ReadFile("Data/Mission/c.txt");
    // Deleting the human and taking it back changes nothing.
    Select(kHuman);
    game.DeleteSelectedObject();
    Key(kCtrlZ);
    Select(kChair);
    game.DeleteSelectedObject();
    game.AddObject(0);  // appended: no id before it moves
    ASSERT_TRUE(Save());
    EXPECT_EQ(scratch.ReadFile("Data/Mission/a.txt"),
              MissionText("ALPHA", "Data/Level/edit.txt", "OBJ=REACHLOCATION,2,4\nOBJ=BITE,3\n"));
    EXPECT_EQ(scratch.ReadFile("Data/Mission/b.txt"),
              MissionText("BETA", "Data/Level/edit.txt", "OBJ=REACHLOCATION,4\n"));
    EXPECT_EQ(scratch.ReadFile("Data/Mission/c.txt"), otherMission);
    EXPECT_EQ(Record(0).objectives.biteIds, std::vector<int>{3});
    EXPECT_EQ(printed.find("lost"), std::string::npos) << printed;

    // Saved again unchanged: the ids now count from the saved file.
    ASSERT_TRUE(Save());
    EXPECT_EQ(Record(1).objectives.reachIds, std::vector<int>{4});

    // The first key location goes: ALPHA loses it, BETA's moves up.
    Select(kMarker);
    game.DeleteSelectedObject();
    ASSERT_TRUE(Save());
    EXPECT_EQ(scratch.ReadFile("Data/Mission/a.txt"),
              MissionText("ALPHA", "Data/Level/edit.txt", "OBJ=REACHLOCATION,3\nOBJ=BITE,2\n"));
    EXPECT_EQ(scratch.ReadFile("Data/Mission/b.txt"),
              MissionText("BETA", "Data/Level/edit.txt", "OBJ=REACHLOCATION,3\n"));
    EXPECT_THAT(printed, HasSubstr("ALPHA lost key location 2"));
    const auto& lines = game.Messages().MessageTexts();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("ALPHA lost key location 2") != std::string::npos;
    }));

    // The last key location and the human go: both objectives are dropped, BETA is left with
    // nothing to do and says so.
    Select(kMarker);
    game.DeleteSelectedObject();
    Select(kHuman);
    game.DeleteSelectedObject();
    ASSERT_TRUE(Save());
    EXPECT_EQ(scratch.ReadFile("Data/Mission/a.txt"), MissionText("ALPHA", "Data/Level/edit.txt", ""));
    EXPECT_THAT(printed, HasSubstr("ALPHA lost key location 3, bite target 2"));
    EXPECT_THAT(printed, HasSubstr("BETA lost key location 3"));
    EXPECT_FALSE(Record(1).objectives.hasObjectives);
}

// A save as a new map whose mission list cannot be written writes nothing at all and leaves
// the editor saving to the level it had; once the list can be written, the new mission's ids
// follow the objects as they stand.
TEST_F(EditorInStep, AFailedSaveAsNewMapChangesNothing) {
    OpenInEditor();
    const std::string level = scratch.ReadFile("Data/Level/edit.txt");
    const std::string list = scratch.ReadFile("Data/Mission/mislist.txt");
    Select(kChair);
    game.DeleteSelectedObject();
    // The list's temporary file cannot be made, even by root.
    std::filesystem::create_directories("Data/Mission/mislist.txt.saving");
    EXPECT_FALSE(Save(true));
    EXPECT_THAT(printed, HasSubstr("Couldn't save Data/Level/newmap_4.txt"));
    EXPECT_EQ(game.Messages().MessageTexts().back(), "Map NOT saved (see error.txt)");
    EXPECT_EQ(game.Level().LevelFileName(), "Data/Level/edit.txt");
    EXPECT_EQ(game.Missions().Missions().size(), 3u);
    EXPECT_EQ(game.Missions().ListedFiles().size(), 3u);
    EXPECT_FALSE(std::filesystem::exists("Data/Level/newmap_4.txt"));
    EXPECT_FALSE(std::filesystem::exists("Data/Mission/newmap_4.txt"));
    EXPECT_EQ(scratch.ReadFile("Data/Mission/mislist.txt"), list);
    EXPECT_EQ(scratch.ReadFile("Data/Level/edit.txt"), level);

    std::filesystem::remove("Data/Mission/mislist.txt.saving");
    ASSERT_TRUE(Save(true));
    EXPECT_EQ(game.Level().LevelFileName(), "Data/Level/newmap_4.txt");
    EXPECT_EQ(scratch.ReadFile("Data/Mission/newmap_4.txt"),
              "START\nNAME=NEW MAP 4\nMAP=Data/Level/newmap_4.txt\nLIGHTSET=-1\n"
              "OBJ=REACHLOCATION,2,4\nOBJ=BITE,3\nCAMPAIGN=none\nUNLOCKED\nSAVED\nEND\n");
    // The missions of the level left behind keep their ids, as its file is unchanged.
    EXPECT_EQ(scratch.ReadFile("Data/Level/edit.txt"), level);
    EXPECT_EQ(Record(0).objectives.reachIds, (std::vector<int>{3, 5}));
}

TEST_F(EditorInStep, ALoadedLevelReportsObjectivesItsObjectsCannotMeet) {
    std::filesystem::remove(ComponentLog::kErrorFileName);
    const std::string printed =
        OpenInEditor("OBJ=REACHLOCATION,3,9\nOBJ=BITE,4,2\nOBJ=FINDITEM,1\n");
    const std::string errors = scratch.ReadFile(ComponentLog::kErrorFileName);
    for (const char* line : {"Data/Mission/a.txt (ALPHA): key location 9 names no object",
                             "Data/Mission/a.txt (ALPHA): bite target 2 is ",
                             "Data/Mission/a.txt (ALPHA): FINDITEM asks for 1 eggs, the level holds 0"}) {
        EXPECT_THAT(printed, HasSubstr(line));
        EXPECT_THAT(errors, HasSubstr(line));
    }
    EXPECT_THAT(errors, HasSubstr("not a human"));
    // The objectives the level can meet, and the other level's mission, are not named.
    EXPECT_EQ(errors.find("key location 3"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("bite target 4"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("GAMMA"), std::string::npos) << errors;
}
