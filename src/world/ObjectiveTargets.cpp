// SPDX-License-Identifier: GPL-3.0-or-later
// Renumbering objective ids with their level, and checking them against a loaded level.
#include "world/ObjectiveTargets.h"

#include <algorithm>

#include "world/SceneObject.h"

namespace {

// Renumbers `ids` (and their parallel flags); returns the ids taken out.
std::vector<int> RenumberIds(std::vector<int>& ids, std::vector<bool>& flags,
                             const std::function<int(int)>& newId) {
    // newId returning zero or less means the object is no longer in the level; for ids {4, 7} with
    // 4 → 2 and 7 → 0, ids become {2}, flags keep only 4's flag, and 7 is returned.
    std::vector<int> kept, gone;
    std::vector<bool> keptFlags;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const int renumbered = newId(ids[i]);
        if (renumbered <= 0) {
            gone.push_back(ids[i]);
            continue;
        }
        kept.push_back(renumbered);
        // A flag list that is shorter than the id list is padded with false instead of being read
        // past its end.
        keptFlags.push_back(i < flags.size() && flags[i]);
    }
    ids = kept;
    flags = keptFlags;
    return gone;
}

const SceneObject* ObjectWithId(const std::vector<SceneObject*>& objects, int id) {
    const auto found = std::find_if(objects.begin(), objects.end(),
                                    [id](const SceneObject* object) { return object->id == id; });
    // The first object with the id is returned, or null when none has it.
    return found == objects.end() ? nullptr : *found;
}

}  // namespace

std::vector<std::string> RenumberObjectives(Objectives& goals,
                                            const std::function<int(int)>& newId) {
    std::vector<std::string> lost;
    if (goals.reachActive && !goals.reachIds.empty()) {
        for (int id : RenumberIds(goals.reachIds, goals.reached, newId))
            lost.push_back("key location " + std::to_string(id));
        // A list that has lost every id would never complete, so its objective is switched off and
        // counted as done.
        if (goals.reachIds.empty()) {
            goals.reachActive = false;
            goals.reachDone = true;
        }
    }
    if (goals.biteActive && !goals.biteIds.empty()) {
        for (int id : RenumberIds(goals.biteIds, goals.bitten, newId))
            lost.push_back("bite target " + std::to_string(id));
        if (goals.biteIds.empty()) {
            goals.biteActive = false;
            goals.biteDone = true;
        }
    }
    // Recomputed after the changes, so a mission whose lists have all been emptied and that has no
    // other objective can no longer be accomplished.
    goals.hasObjectives =
        goals.reachActive || goals.findActive || goals.biteActive || goals.bloodActive;
    return lost;
}

std::vector<std::string> UnmeetableObjectives(const Objectives& goals,
                                              const std::vector<SceneObject*>& objects) {
    std::vector<std::string> problems;
    // meets is a generic parameter, so each caller can pass its own lambda; each id yields at most
    // one problem, either missing or of the wrong kind.
    const auto check = [&](const std::vector<int>& ids, const char* what, auto meets,
                           const char* needed) {
        for (int id : ids) {
            const SceneObject* object = ObjectWithId(objects, id);
            if (object == nullptr) {
                problems.push_back(std::string(what) + " " + std::to_string(id) +
                                   " names no object of the level");
            } else if (!meets(*object)) {
                problems.push_back(std::string(what) + " " + std::to_string(id) + " is " +
                                   object->instanceName + ", not " + needed);
            }
        }
    };
    if (goals.reachActive) {
        check(goals.reachIds, "key location",
              [](const SceneObject& object) { return object.isForceObject; },
              "an object with a force box");
    }
    if (goals.biteActive) {
        check(goals.biteIds, "bite target",
              [](const SceneObject& object) {
                  // A bite target must have a force box as well as being a human, since reactions
                  // come only from force-box touches.
                  return object.isForceObject && object.creatureKind == Human;
              },
              "a human");
    }
    if (goals.findActive) {
        // Eggs are counted rather than named: FINDITEM 5 in a level that holds 3 eggs with force
        // boxes is reported, while exactly 3 passes.
        const long eggs = std::count_if(objects.begin(), objects.end(), [](const SceneObject* o) {
            return o->isForceObject && o->creatureKind == Egg;
        });
        if (goals.findCount > eggs) {
            problems.push_back("FINDITEM asks for " + std::to_string(goals.findCount) +
                               " eggs, the level holds " + std::to_string(eggs));
        }
    }
    return problems;
}
