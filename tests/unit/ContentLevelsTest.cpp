// The mission list, the missions and their levels, read by the game's own readers: the
// campaign starts with its only unlocked mission and chains through the rest, every level
// reads without an unknown line, has one player (the mosquito) and keeps its objects inside
// its room, on or above the floor.
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "support/ContentTree.h"
#include "assets/MD2Loader.h"
#include "input/Camera.h"
#include "world/LevelLoader.h"
#include "world/Mission.h"

namespace {

class ContentLevels : public ContentTree {
protected:
    std::vector<MissionRecord> Missions() {
        Mission list;
        testing::internal::CaptureStdout();
        EXPECT_TRUE(list.LoadMissions());
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_FALSE(std::filesystem::exists("error.txt")) << ReadText("error.txt");
        return list.Missions();
    }

    Camera camera;
};

const char* const kMosquito = "Data/Models/Creatures/mosquito.md2";

}  // namespace

TEST_F(ContentLevels, CampaignBeginsWithItsOnlyUnlockedMissionAndChainsThroughAll) {
    std::vector<MissionRecord> missions = Missions();
    ASSERT_EQ(missions.size(), 3u);
    // The writer puts no line break after the last entry; the list keeps to that form.
    std::string list = ReadText(Mission::kMissionListFile);
    EXPECT_NE(list.back(), '\n');
    std::set<std::string> visited;
    std::string next = missions[0].missionFile;
    for (std::size_t i = 0; i < missions.size(); ++i) {
        const MissionRecord& mission = missions[i];
        SCOPED_TRACE(mission.missionFile);
        EXPECT_EQ(mission.campaign, kMainCampaign);
        EXPECT_EQ(mission.unlocked, i == 0);
        EXPECT_FALSE(mission.saved);
        EXPECT_TRUE(std::filesystem::is_regular_file(mission.levelFile));
        EXPECT_GE(mission.lightSet, -1);
        EXPECT_LE(mission.lightSet, 1);
        EXPECT_FALSE(mission.briefing.empty());
        for (const std::string& line : mission.briefing) EXPECT_LE(line.size(), 52u) << line;
        EXPECT_NE(mission.name.rfind("MAP ", 0), 0u) << "the mission has no NAME=";
        EXPECT_EQ(mission.missionFile, next) << "the missions follow one another in list order";
        visited.insert(mission.missionFile);
        next = mission.nextLevelGiven ? mission.nextLevel : "";
    }
    EXPECT_EQ(next, "") << "the last mission ends the campaign";
    EXPECT_EQ(visited.size(), missions.size());
}

TEST_F(ContentLevels, EveryLevelReadsCleanlyWithTheMosquitoAsItsOnlyPlayer) {
    for (const MissionRecord& mission : Missions()) {
        SCOPED_TRACE(mission.levelFile);
        LevelLoader level;
        level.Reset(&camera);
        testing::internal::CaptureStdout();
        ASSERT_TRUE(level.LoadFile(mission.levelFile, ListKind::Level));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "a line of the level was not read";
        int players = 0;
        std::map<std::string, int> uses;
        for (const ModelInfo& record : level.levelRecords) {
            EXPECT_TRUE(std::filesystem::is_regular_file(record.modelFile)) << record.modelFile;
            ++uses[record.modelFile];
            if (record.isPlayer) {
                ++players;
                EXPECT_EQ(record.modelFile, kMosquito);
            }
            // Creatures turn and chase along their own facing angle, which ROTONCEY= does
            // not change: a turned creature would run sideways.
            if (record.name == "HUMAN" || record.name == "BIRD") {
                EXPECT_FALSE(record.yawOnceGiven) << record.modelFile;
            }
        }
        EXPECT_EQ(players, 1);
        EXPECT_EQ(uses[kMosquito], 1);
        EXPECT_GE(level.levelRecords.size(), 15u);
    }
}

TEST_F(ContentLevels, ObjectsStayInsideTheirRoomAboveTheFloor) {
    for (const MissionRecord& mission : Missions()) {
        SCOPED_TRACE(mission.levelFile);
        LevelLoader level;
        level.Reset(&camera);
        testing::internal::CaptureStdout();
        ASSERT_TRUE(level.LoadFile(mission.levelFile, ListKind::Level));
        testing::internal::GetCapturedStdout();
        // The room is the box of its walls model, placed at the origin.
        BoundingBox room;
        int shells = 0;
        for (const ModelInfo& record : level.levelRecords) {
            if (record.modelFile.find("_walls.md2") == std::string::npos) continue;
            ++shells;
            EXPECT_FLOAT_EQ(record.position.Length(), 0.0f);
            MD2Loader walls;
            walls.SetDrawMode(0);
            ASSERT_TRUE(walls.Load(record.modelFile, false));
            walls.ComputeBoundingBoxes(false);
            room = walls.Box(0);
        }
        ASSERT_EQ(shells, 1);
        for (const ModelInfo& record : level.levelRecords) {
            const Vector3& p = record.position;
            EXPECT_GE(p.x, room.min[0] - 0.001f) << record.modelFile;
            EXPECT_LE(p.x, room.max[0] + 0.001f) << record.modelFile;
            EXPECT_GE(p.z, room.min[2] - 0.001f) << record.modelFile;
            EXPECT_LE(p.z, room.max[2] + 0.001f) << record.modelFile;
            EXPECT_GE(p.y, 0.0f) << record.modelFile;
            EXPECT_LT(p.y, room.max[1]) << record.modelFile;
            // The camera follows the player one unit behind it (down +z at the start): it must
            // start inside the room too.
            if (record.isPlayer) {
                EXPECT_LT(p.z + 1.0f, room.max[2]) << "the following camera starts outside the room";
            }
            // Floors lie at height 0, where the reflections mirror.
            if (record.modelFile.find("_floor.md2") != std::string::npos) {
                EXPECT_FLOAT_EQ(p.y, 0.0f);
            }
        }
    }
}
