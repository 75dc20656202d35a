// Decides while a level runs whether its mission is still running, accomplished or lost.
// Holds the mission's objectives as its working state. One instance exists, owned by Mission.
#pragma once

#include "world/Objectives.h"

class MissionLogic {
public:
    // Back to "no mission": no objective active, every done flag true, nothing failed.
    void ResetObjectives();

    const Objectives& GetObjectives() const { return objectives; }
    // Level start copies the chosen mission's objectives in.
    void SetObjectives(const Objectives& missionObjectives) { objectives = missionObjectives; }

private:
    Objectives objectives;
};
