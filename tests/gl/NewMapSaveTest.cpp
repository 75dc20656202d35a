// The editor's "save as new map": a new level file, a new mission file and a fourth list entry.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/MenuTestBed.h"

class NewMapSave : public MenuTestBed {};

TEST_F(NewMapSave, ThreeListedMissionsGiveNumberFour) {
    WriteMissions({{"a.txt", "START\nNAME=A\nMAP=Data/Level/a.txt\nLIGHTSET=1\nEND\n"},
                   {"b.txt", "START\nNAME=B\nMAP=Data/Level/b.txt\nEND\n"},
                   {"c.txt", "START\nNAME=C\nMAP=Data/Level/c.txt\nEND\n"}});
    scratch.WriteFile("Data/Level/.keep", "");
    Start();
    ASSERT_EQ(game.Missions().Missions().size(), 3u);

    ASSERT_TRUE(game.SaveAsNewMap());
    EXPECT_TRUE(std::filesystem::exists("Data/Level/newmap_4.txt"));
    EXPECT_TRUE(std::filesystem::exists("Data/Mission/newmap_4.txt"));
    const std::string list = scratch.ReadFile("Data/Mission/mislist.txt");
    EXPECT_NE(list.find("Data/Mission/newmap_4.txt"), std::string::npos) << list;
    EXPECT_EQ(list.rfind("Data/Mission/newmap_4.txt"), list.find("Data/Mission/newmap_4.txt"));

    // The list reads back with the new mission last, naming the new level.
    GameMenu reread;
    reread.Init(&camera, &controls, &text);
    glutSetCursor(GLUT_CURSOR_INHERIT);
    ASSERT_EQ(reread.Missions().Missions().size(), 4u);
    const MissionRecord& added = reread.Missions().Missions().back();
    EXPECT_EQ(added.name, "NEW MAP 4");
    EXPECT_EQ(added.levelFile, "Data/Level/newmap_4.txt");
    EXPECT_EQ(added.missionFile, "Data/Mission/newmap_4.txt");
}

TEST_F(NewMapSave, UnwritableLevelAddsNoMission) {
    WriteMissions({{"a.txt", "START\nNAME=A\nMAP=Data/Level/a.txt\nEND\n"}});
    Start();  // no Data/Level folder: the level cannot be written
    testing::internal::CaptureStdout();
    EXPECT_FALSE(game.SaveAsNewMap());
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(game.Missions().Missions().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists("Data/Mission/newmap_2.txt"));
}
