// Saving the edited level as a new map with a mission of its own.
#include "game/GameMenu.h"
#include "world/NewMapNames.h"

bool GameMenu::SaveAsNewMap() {
    const NewMapNames names = FreeNewMapNames(missions.ListedFiles());
    if (!level->SaveAsNewMap(names.levelFile)) return false;

    MissionRecord record;
    if (const MissionRecord* current = CurrentMissionRecord()) record = *current;
    else missions.NewMissionRecord(record);
    record.levelFile = names.levelFile;
    record.name = names.missionName;
    record.missionFile = names.missionFile;
    // A saved map stands on its own: out of the campaign, without its successor and briefing,
    // and open to the load list.
    record.saved = true;
    record.unlocked = true;
    record.campaign = MissionRecord().campaign;
    record.nextLevelGiven = false;
    record.nextLevel.clear();
    record.briefing.clear();
    missions.AddMission(record);
    // The mission file before the list, so that the list never names a file not written.
    return missions.WriteMissionFile(record.missionFile) && missions.WriteMissionList();
}
