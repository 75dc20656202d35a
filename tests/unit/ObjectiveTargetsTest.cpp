// SPDX-License-Identifier: GPL-3.0-or-later
// Objective ids following their objects when a level is saved, and the objectives a loaded
// level's objects cannot meet.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "world/ForceObject.h"
#include "world/ObjectiveTargets.h"

namespace {

Objectives Goals(std::vector<int> reach, std::vector<int> bite, bool blood = false) {
    Objectives goals;
    goals.reachActive = !reach.empty();
    goals.reachIds = reach;
    goals.reached.assign(reach.size(), false);
    goals.reachDone = reach.empty();
    goals.biteActive = !bite.empty();
    goals.biteIds = bite;
    goals.bitten.assign(bite.size(), false);
    goals.biteDone = bite.empty();
    goals.bloodActive = blood;
    goals.bloodDone = !blood;
    goals.hasObjectives = goals.reachActive || goals.biteActive || blood;
    return goals;
}

}  // namespace

TEST(ObjectiveTargets, IdsFollowTheirObjectsAndThoseOfDeletedObjectsGo) {
    // Old id -> new id for a level of six objects whose second and fifth were deleted.
    const std::map<int, int> renumbering = {{1, 1}, {3, 2}, {4, 3}, {6, 4}};
    const auto newId = [&](int id) {
        const auto found = renumbering.find(id);
        return found == renumbering.end() ? 0 : found->second;
    };
    struct Case {
        Objectives goals;
        std::vector<int> reach, bite;
        bool reachActive, biteActive, hasObjectives;
        std::vector<std::string> lost;
    };
    const Case cases[] = {
        {Goals({6, 3}, {4}), {4, 2}, {3}, true, true, true, {}},
        {Goals({2, 6}, {5, 1}), {4}, {1}, true, true, true, {"key location 2", "bite target 5"}},
        // Every id of an objective gone: the objective goes, the others stay.
        {Goals({5}, {4}), {}, {3}, false, true, true, {"key location 5"}},
        {Goals({2}, {}, true), {}, {}, false, false, true, {"key location 2"}},
        {Goals({2, 5}, {9}), {}, {}, false, false, false,
         {"key location 2", "key location 5", "bite target 9"}},
    };
    for (const Case& c : cases) {
        Objectives goals = c.goals;
        EXPECT_EQ(RenumberObjectives(goals, newId), c.lost);
        EXPECT_EQ(goals.reachIds, c.reach);
        EXPECT_EQ(goals.reached.size(), c.reach.size());
        EXPECT_EQ(goals.biteIds, c.bite);
        EXPECT_EQ(goals.bitten.size(), c.bite.size());
        EXPECT_EQ(goals.reachActive, c.reachActive);
        EXPECT_EQ(goals.biteActive, c.biteActive);
        EXPECT_EQ(goals.hasObjectives, c.hasObjectives);
        // A dropped objective counts as done, so that the others decide the verdict.
        EXPECT_TRUE(c.reachActive || goals.reachDone);
        EXPECT_TRUE(c.biteActive || goals.biteDone);
    }
}

TEST(ObjectiveTargets, ObjectivesTheObjectsCannotMeetAreNamed) {
    std::vector<std::unique_ptr<SceneObject>> owned;
    const auto add = [&](bool force, CreatureKind kind, const char* name) {
        owned.push_back(force ? std::make_unique<ForceObject>() : std::make_unique<SceneObject>());
        owned.back()->isForceObject = force;
        owned.back()->creatureKind = kind;
        owned.back()->instanceName = name;
        owned.back()->id = static_cast<int>(owned.size());
    };
    add(false, NoCreature, "chair1");    // 1
    add(true, NoCreature, "marker2");    // 2: a key location
    add(true, Human, "human3");          // 3
    add(true, Egg, "egg4");              // 4
    add(false, Human, "statue5");        // 5: a human without a force box is never touched
    std::vector<SceneObject*> objects;
    for (auto& object : owned) objects.push_back(object.get());

    Objectives goals = Goals({2, 1, 7}, {3, 2, 5});
    goals.findActive = true;
    goals.findCount = 2;
    EXPECT_EQ(UnmeetableObjectives(goals, objects),
              (std::vector<std::string>{
                  "key location 1 is chair1, not an object with a force box",
                  "key location 7 names no object of the level",
                  "bite target 2 is marker2, not a human", "bite target 5 is statue5, not a human",
                  "FINDITEM asks for 2 eggs, the level holds 1"}));
    goals = Goals({2}, {3});
    goals.findActive = true;
    goals.findCount = 1;
    EXPECT_TRUE(UnmeetableObjectives(goals, objects).empty());
}
