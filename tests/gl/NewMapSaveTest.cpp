// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's "save as new map": a new level file, a new mission file and a list entry, never
// overwriting an earlier map, and a saved map that stands outside the campaign.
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

// A listed mission that failed to load and a map saved earlier: the new map takes the first
// free number and leaves both alone; the list keeps every line it had, each once.
TEST_F(NewMapSave, NeverOverwritesAnEarlierMapAndKeepsTheListAsRead) {
    WriteMissions({{"a.txt", "START\nNAME=A\nMAP=Data/Level/a.txt\nEND\n"},
                   {"c.txt", "START\nNAME=C\nMAP=Data/Level/c.txt\nEND\n"},
                   {"newmap_4.txt", "START\nNAME=NEW MAP 4\nMAP=Data/Level/newmap_4.txt\nEND\n"}});
    scratch.WriteFile("Data/Mission/mislist.txt",
                      "Data/Mission/a.txt\nData/Mission/b.txt\nData/Mission/c.txt\n"
                      "Data/Mission/a.txt\nData/Mission/newmap_4.txt");
    scratch.WriteFile("Data/Level/newmap_4.txt", "earlier map");
    testing::internal::CaptureStdout();
    Start();
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(game.Missions().Missions().size(), 3u);

    ASSERT_TRUE(game.SaveAsNewMap());
    EXPECT_EQ(scratch.ReadFile("Data/Level/newmap_4.txt"), "earlier map");
    EXPECT_EQ(scratch.ReadFile("Data/Mission/newmap_4.txt"),
              "START\nNAME=NEW MAP 4\nMAP=Data/Level/newmap_4.txt\nEND\n");
    EXPECT_TRUE(std::filesystem::exists("Data/Level/newmap_5.txt"));
    EXPECT_EQ(game.Level().LevelFileName(), "Data/Level/newmap_5.txt");
    EXPECT_EQ(scratch.ReadFile("Data/Mission/mislist.txt"),
              "Data/Mission/a.txt\nData/Mission/b.txt\nData/Mission/c.txt\n"
              "Data/Mission/newmap_4.txt\nData/Mission/newmap_5.txt");
}

// Saved from a campaign level, the copy is a saved map of its own: out of the campaign list,
// without successor or briefing, and reachable from the load list.
TEST_F(NewMapSave, SavedCampaignLevelLeavesTheCampaign) {
    WriteMissions({{"a.txt", "START\nNAME=A\nMAP=Data/Level/a.txt\nOBJ=BLOOD,40\n"
                             "NEXTLEVEL=Data/Mission/b.txt\nCAMPAIGN=ZUMBREL\nUNLOCKED\n"
                             "BRIEFING=Bite.\nEND\n"},
                   {"b.txt", "START\nNAME=B\nMAP=Data/Level/b.txt\nCAMPAIGN=ZUMBREL\nEND\n"}});
    scratch.WriteFile("Data/Level/.keep", "");
    Start();
    game.SetState(GameMenu::kCampaignListState);
    Frame();
    game.Select();
    Frame();
    ASSERT_EQ(game.CurrentMission(), 0);

    ASSERT_TRUE(game.SaveAsNewMap());
    EXPECT_EQ(scratch.ReadFile("Data/Mission/newmap_3.txt"),
              "START\nNAME=NEW MAP 3\nMAP=Data/Level/newmap_3.txt\nLIGHTSET=-1\nOBJ=BLOOD,40\n"
              "CAMPAIGN=none\nUNLOCKED\nSAVED\nEND\n");

    GameMenu reread;
    reread.Init(&camera, &controls, &text);
    glutSetCursor(GLUT_CURSOR_INHERIT);
    Mission& missions = reread.Missions();
    missions.FillCampaignList();
    ASSERT_EQ(missions.CampaignList().size(), 2u);
    EXPECT_EQ(missions.UnlockedCampaignCount(), 1);
    missions.FillLoadList();
    ASSERT_FALSE(missions.LoadList().empty());
    EXPECT_EQ(missions.LoadList().front().name, "NEW MAP 3");
    testing::internal::CaptureStdout();
    game.SetState(GameMenu::kMainMenuState);
    testing::internal::GetCapturedStdout();
}
