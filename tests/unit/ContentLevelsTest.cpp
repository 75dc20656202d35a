// SPDX-License-Identifier: GPL-3.0-or-later
// The mission list, the missions and their levels, read by the game's own readers: the
// campaign starts with its only unlocked mission and chains through the rest, every level
// reads without an unknown line, has one player (the mosquito) and keeps its objects inside
// its room, on or above the floor, every mission asks only for what its level offers, the
// missions grow harder one after the other and together show everything the game has.
#include <algorithm>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "support/ContentTree.h"
#include "assets/MD2Loader.h"
#include "input/Camera.h"
#include "world/LevelLoader.h"
#include "world/Mission.h"
#include "world/ObjectBuildRules.h"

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
    ASSERT_EQ(missions.size(), 6u);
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

TEST_F(ContentLevels, EveryMissionAsksOnlyForWhatItsLevelOffers) {
    for (const MissionRecord& mission : Missions()) {
        SCOPED_TRACE(mission.missionFile);
        const Objectives& goals = mission.objectives;
        EXPECT_TRUE(goals.hasObjectives) << "a mission without objectives can never be won";
        LevelLoader level;
        level.Reset(&camera);
        testing::internal::CaptureStdout();
        ASSERT_TRUE(level.LoadFile(mission.levelFile, ListKind::Level));
        testing::internal::GetCapturedStdout();
        const std::vector<ModelInfo>& records = level.levelRecords;
        // Object ids count the level's blocks from 1.
        const auto record = [&records](int id) -> const ModelInfo* {
            return id >= 1 && id <= static_cast<int>(records.size()) ? &records[id - 1] : nullptr;
        };
        const Vector3 start = [&records] {
            for (const ModelInfo& r : records)
                if (r.isPlayer) return r.position;
            return Vector3();
        }();

        EXPECT_EQ(goals.reachActive, !goals.reachIds.empty());
        for (int id : goals.reachIds) {
            const ModelInfo* key = record(id);
            ASSERT_NE(key, nullptr) << id;
            // Only force objects have a box the mosquito can enter: one above the floor and
            // below the ceiling, clear of the start, and no creature to react.
            EXPECT_EQ(key->kind, Force) << id;
            EXPECT_EQ(CreatureKindFromName(key->name), NoCreature) << id;
            MD2Loader model;
            model.SetDrawMode(0);
            ASSERT_TRUE(model.Load(key->modelFile, false));
            model.ComputeBoundingBoxes(false);
            const BoundingBox& box = model.Box(0);
            Vector3 low(box.min[0] * key->scale, box.min[1] * key->scale, box.min[2] * key->scale);
            Vector3 high(box.max[0] * key->scale, box.max[1] * key->scale, box.max[2] * key->scale);
            ApplyBoxEdits(key->boxEdits, low, high);
            low = low + key->position;
            high = high + key->position;
            EXPECT_LT(std::max(low.y, 0.15f), std::min(high.y, 2.85f)) << id;
            const bool atStart = low.x < start.x && start.x < high.x && low.y < start.y &&
                                 start.y < high.y && low.z < start.z && start.z < high.z;
            EXPECT_FALSE(atStart) << id;
        }
        if (goals.findActive) {
            int eggs = 0;
            for (const ModelInfo& r : records) eggs += r.name == "EGG" && r.kind == Force ? 1 : 0;
            EXPECT_GE(goals.findCount, 1);
            EXPECT_LE(goals.findCount, eggs);
        }
        EXPECT_EQ(goals.biteActive, !goals.biteIds.empty());
        for (int id : goals.biteIds) {
            const ModelInfo* target = record(id);
            ASSERT_NE(target, nullptr) << id;
            EXPECT_EQ(target->name, "HUMAN") << id;
            EXPECT_EQ(target->kind, Force) << id;
        }
        if (goals.bloodActive) {
            // More than the mosquito starts with, and only blood sucked from a human brings it.
            EXPECT_GT(goals.bloodAmount, 30);
            EXPECT_LE(goals.bloodAmount, 100);
            bool human = false;
            for (const ModelInfo& r : records) human = human || (r.name == "HUMAN" && r.kind == Force);
            EXPECT_TRUE(human);
        }
    }
}

namespace {

// A rough measure of how much a mission asks: each key location and egg one, each bite three
// (slowing time and getting behind a human), and every five units of blood beyond the start one.
int Demand(const Objectives& goals) {
    int demand = 0;
    if (goals.reachActive) demand += static_cast<int>(goals.reachIds.size());
    if (goals.findActive) demand += goals.findCount;
    if (goals.biteActive) demand += 3 * static_cast<int>(goals.biteIds.size());
    if (goals.bloodActive) demand += (goals.bloodAmount - 30 + 4) / 5;
    return demand;
}

}  // namespace

TEST_F(ContentLevels, CampaignGrowsHarderAndShowsEverythingTheGameHas) {
    std::vector<MissionRecord> missions = Missions();
    ASSERT_GE(missions.size(), 6u);
    std::set<std::string> seen;
    std::set<int> lightSets;
    int previous = 0;
    for (const MissionRecord& mission : missions) {
        SCOPED_TRACE(mission.missionFile);
        const Objectives& goals = mission.objectives;
        const int demand = Demand(goals);
        EXPECT_GT(demand, previous) << "each mission asks more than the one before";
        previous = demand;
        if (goals.reachActive) seen.insert("REACHLOCATION");
        if (goals.findActive) seen.insert("FINDITEM");
        if (goals.biteActive) seen.insert("BITE");
        if (goals.bloodActive) seen.insert("BLOOD");
        lightSets.insert(mission.lightSet);

        LevelLoader level;
        level.Reset(&camera);
        testing::internal::CaptureStdout();
        ASSERT_TRUE(level.LoadFile(mission.levelFile, ListKind::Level));
        testing::internal::GetCapturedStdout();
        int id = 0;
        for (const ModelInfo& record : level.levelRecords) {
            ++id;
            const bool bitten = std::find(goals.biteIds.begin(), goals.biteIds.end(), id) !=
                                goals.biteIds.end();
            if (record.name == "HUMAN") seen.insert(bitten ? "human to freeze" : "awake human");
            if (record.name == "BIRD") seen.insert("bird");
            if (record.name == "ANTIMOS") seen.insert("plug");
            if (record.pushForce == 1) seen.insert("pull");
            if (record.pushForce == 2) seen.insert("push");
            if (record.reflectionGiven && record.modelFile.find("kitchen") != std::string::npos)
                seen.insert("kitchen mirror");
        }
        // The briefing says what to do: it names every kind of objective the mission has.
        std::string briefing;
        for (const std::string& line : mission.briefing) briefing += line + " ";
        for (char& c : briefing) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::vector<std::string> words;
        if (goals.reachActive) words.push_back("ring");
        if (goals.findActive) words.push_back("egg");
        if (goals.biteActive) words.push_back("bite");
        if (goals.bloodActive) words.push_back(std::to_string(goals.bloodAmount));
        for (const std::string& word : words) EXPECT_NE(briefing.find(word), std::string::npos) << word;
    }
    const std::set<std::string> everything = {
        "REACHLOCATION", "FINDITEM", "BITE", "BLOOD", "awake human", "human to freeze", "bird",
        "plug", "pull", "push", "kitchen mirror"};
    for (const std::string& thing : everything) EXPECT_EQ(seen.count(thing), 1u) << thing;
    EXPECT_EQ(lightSets, (std::set<int>{-1, 0, 1}));
}
