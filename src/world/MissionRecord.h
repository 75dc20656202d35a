// SPDX-License-Identifier: GPL-3.0-or-later
// One mission as read from its mission file: name, level, light setting, goals, successor,
// campaign, availability and briefing. A plain value record, copied freely.
#pragma once

#include <string>
#include <vector>

#include "world/Objectives.h"

struct MissionRecord {
    std::string name;         // shown on the selection screens; "MAP <n>" until NAME= is read
    std::string missionFile;  // the file the record came from; identifies the mission
    std::string levelFile = "Data/Levels/new.txt";
    int lightSet = -1;
    bool nextLevelGiven = false;
    std::string nextLevel;  // mission file of the successor, when given
    std::string campaign = "none";
    Objectives objectives;
    bool unlocked = false;  // the player may choose it
    bool saved = false;     // a map saved from the editor: kept out of the campaign list
    std::vector<std::string> briefing;
};

// The campaign whose missions the "START GAME" list shows.
constexpr const char* kMainCampaign = "ZUMBREL";
