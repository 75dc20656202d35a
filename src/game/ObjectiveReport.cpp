// SPDX-License-Identifier: GPL-3.0-or-later
// The objectives a level that just loaded cannot meet, reported where a designer looks.
#include "game/GameMenu.h"

#include "world/ObjectiveTargets.h"

void GameMenu::ReportUnmeetableObjectives() {
    for (const MissionRecord& mission : missions.Missions()) {
        if (mission.levelFile != run.level->LevelFileName()) continue;
        for (const std::string& problem :
             UnmeetableObjectives(mission.objectives, run.level->allObjects)) {
            log.buffer << "GameMenu: " << mission.missionFile << " (" << mission.name
                       << "): " << problem;
            log.ReportError();
        }
    }
}
