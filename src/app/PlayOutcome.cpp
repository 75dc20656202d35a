// SPDX-License-Identifier: GPL-3.0-or-later
// The closing line of a recording or replay.
#include "app/PlayOutcome.h"

#include <cstdio>

#include "game/GameMenu.h"

void PlayOutcome::Observe(GameMenu& game) {
    if (game.State() != GameMenu::kRunningLevelState || !game.LevelLoaded() || game.EditorMode())
        return;
    const std::vector<SceneObject*>& players = game.Level().playerObjects;
    if (players.empty()) return;
    // The frame that gives the verdict already moves the current mission on to the next one;
    // the mission played is the one that was current while it was still running.
    const MissionRecord* record = game.CurrentMissionRecord();
    if (game.MissionResult() == MissionLogic::kMissionRunning || mission == "none")
        mission = record != nullptr ? record->missionFile : "none";
    verdict = game.MissionResult();
    blood = players.front()->blood;
    position = players.front()->position;
}

std::string PlayOutcome::Line(const std::string& prefix, std::uint64_t frames) const {
    const char* verdictText = verdict == MissionLogic::kMissionAccomplished ? "accomplished"
                              : verdict == MissionLogic::kMissionFailed   ? "lost"
                                                                          : "running";
    char numbers[160];
    std::snprintf(numbers, sizeof numbers, "blood=%.2f position=%.3f,%.3f,%.3f frames=%llu",
                  static_cast<double>(blood), static_cast<double>(position.x),
                  static_cast<double>(position.y), static_cast<double>(position.z),
                  static_cast<unsigned long long>(frames));
    return prefix + ": mission=" + mission + " verdict=" + verdictText + " " + numbers;
}
