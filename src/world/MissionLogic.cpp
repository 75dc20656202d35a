// Mission logic: the working state of the running mission's objectives.
#include "world/MissionLogic.h"

void MissionLogic::ResetObjectives() { objectives = Objectives(); }
