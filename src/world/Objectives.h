// SPDX-License-Identifier: GPL-3.0-or-later
// The goals of one mission and, while a level runs, how far the player has got with them.
// A plain value record: a mission record holds the goals as read, the mission logic a working
// copy. The defaults mean "nothing to do": no objective active and every done flag true.
#pragma once

#include <vector>

struct Objectives {
    std::vector<int> reachIds;  // object ids of the key locations
    std::vector<bool> reached;  // one per id, in the same order
    bool reachActive = false;
    bool reachDone = true;
    bool findActive = false;
    int findCount = 0;  // eggs to collect
    bool findDone = true;
    bool biteActive = false;
    std::vector<int> biteIds;  // object ids of the humans to suck
    std::vector<bool> bitten;  // one per id, in the same order
    bool biteDone = true;
    bool bloodActive = false;
    int bloodAmount = 0;  // blood level to reach
    bool bloodDone = true;
    bool failed = false;
    bool hasObjectives = false;  // at least one objective was given
};
