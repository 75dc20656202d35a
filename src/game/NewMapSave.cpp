// Saving the edited level as a new map with a mission of its own.
#include "game/GameMenu.h"
#include "world/NewMapNames.h"

bool GameMenu::SaveAsNewMap() {
    const int missionCount = static_cast<int>(missions.Missions().size());
    if (!level->SaveAsNewMap(missionCount)) return false;

    const NewMapNames names = NewMapNamesFor(missionCount);
    MissionRecord record;
    if (const MissionRecord* current = CurrentMissionRecord()) record = *current;
    else missions.NewMissionRecord(record);
    record.levelFile = names.levelFile;
    record.name = names.missionName;
    record.missionFile = names.missionFile;
    missions.AddMission(record);
    const bool listWritten = missions.WriteMissionList();
    return missions.WriteMission(record.missionFile, record) && listWritten;
}
