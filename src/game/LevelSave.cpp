// SPDX-License-Identifier: GPL-3.0-or-later
// Saving the edited level, alone or as a new map with a mission of its own, together with the
// missions that play it: their objective ids follow the objects to their new places, in the
// same save as the level.
#include "game/GameMenu.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>

#include "base/SafeFileWrite.h"
#include "editor/ObjectListEdits.h"
#include "world/NewMapNames.h"
#include "world/ObjectiveTargets.h"

bool GameMenu::SaveLevelAndMissions() { return SaveEditedLevel(nullptr); }

bool GameMenu::SaveAsNewMap() {
    const NewMapNames names = FreeNewMapNames(missions.ListedFiles());
    return SaveEditedLevel(&names);
}

bool GameMenu::SaveEditedLevel(const NewMapNames* newMap) {
    const std::string levelTarget =
        newMap != nullptr ? newMap->levelFile : run.level->LevelFileToSave();
    // Missions name objects by their place in the file as it is on disk: an object's new id is
    // its place now, 0 when it was deleted (or the id named nothing).
    const std::vector<const SceneObject*>& onDisk = editor.savedOrder;
    const auto newId = [&](int oldId) {
        if (oldId < 1 || oldId > static_cast<int>(onDisk.size())) return 0;
        return IndexOfObject(*run.level, onDisk[static_cast<std::size_t>(oldId - 1)]) + 1;
    };
    std::vector<MissionRecord> records = missions.Missions();
    std::vector<std::string> losses;
    const auto renumber = [&](MissionRecord& record) {
        const std::vector<std::string> lost = RenumberObjectives(record.objectives, newId);
        if (lost.empty()) return;
        std::string line = record.name + " lost";
        for (std::size_t i = 0; i < lost.size(); ++i) line += (i == 0 ? " " : ", ") + lost[i];
        losses.push_back(line + " (its object is gone)");
    };

    FileSet files{{levelTarget, run.level->LevelText()}};
    std::vector<int> changed;
    MissionRecord added;
    if (newMap == nullptr) {
        // The missions of the level as it was: a new map leaves them on the old file.
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (records[i].levelFile != levelTarget) continue;
            renumber(records[i]);
            changed.push_back(static_cast<int>(i));
        }
        for (int i : changed) {
            const std::string& file = records[static_cast<std::size_t>(i)].missionFile;
            const std::string text = Mission::MissionFileText(records, file);
            const bool listed = std::any_of(files.begin(), files.end(),
                                            [&](const auto& entry) { return entry.first == file; });
            if (!listed && text != Mission::MissionFileText(missions.Missions(), file))
                files.push_back({file, text});
        }
    } else {
        if (const MissionRecord* current = CurrentMissionRecord()) added = *current;
        else missions.NewMissionRecord(added);
        added.levelFile = newMap->levelFile;
        added.name = newMap->missionName;
        added.missionFile = newMap->missionFile;
        // A saved map stands on its own: out of the campaign, without its successor and
        // briefing, and open to the load list.
        added.saved = true;
        added.unlocked = true;
        added.campaign = MissionRecord().campaign;
        added.nextLevelGiven = false;
        added.nextLevel.clear();
        added.briefing.clear();
        renumber(added);
        files.push_back({added.missionFile, Mission::MissionFileText({added}, added.missionFile)});
        files.push_back({Mission::kMissionListFile, missions.MissionListText(added.missionFile)});
    }

    // All files or none; nothing in memory changes unless they were written.
    if (!WriteFilesSafely(files)) {
        log.buffer << "GameMenu: Couldn't save " << levelTarget << " with its missions: "
                   << std::strerror(errno);
        log.ReportError();
        return false;
    }
    run.level->SetLevelFileName(levelTarget);
    for (int i : changed) missions.SetMission(i, records[static_cast<std::size_t>(i)]);
    if (newMap != nullptr) missions.AddMission(added);
    editor.savedOrder.assign(run.level->allObjects.begin(), run.level->allObjects.end());
    for (const std::string& line : losses) std::cout << line << std::endl;
    editor.objectiveLosses = losses;
    return true;
}
