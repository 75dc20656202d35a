// SPDX-License-Identifier: GPL-3.0-or-later
// What a recording or replay ends with: the mission last played, its verdict, the mosquito's
// blood and position, as one line such as
//   replay: mission=Data/Mission/livingroom.txt verdict=accomplished blood=30.00 position=1.000,2.000,3.000 frames=812
// Watched after every frame; leaving a level keeps what was last seen in it, so a run that
// wins and goes back to the menus still reports the win.
#pragma once

#include <cstdint>
#include <string>

#include "base/Vector3.h"
#include "world/MissionLogic.h"

class GameMenu;

class PlayOutcome {
public:
    // Takes in the running level's mission, verdict, blood and position, if a mission is
    // being played; the editor and the menus change nothing.
    void Observe(GameMenu& game);
    // `prefix` without its colon, e.g. "replay".
    std::string Line(const std::string& prefix, std::uint64_t frames) const;

private:
    std::string mission = "none";
    int verdict = MissionLogic::kMissionRunning;
    float blood = 0.0f;
    Vector3 position;
};
