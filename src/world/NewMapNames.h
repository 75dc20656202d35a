// SPDX-License-Identifier: GPL-3.0-or-later
// The file names and mission name a level gets when the editor saves it as a new map.
#pragma once

#include <string>
#include <vector>

struct NewMapNames {
    std::string levelFile;    // "Data/Level/newmap_<N>.txt"
    std::string missionFile;  // "Data/Mission/newmap_<N>.txt"
    std::string missionName;  // "NEW MAP <N>"
};

// The names for number N, in decimal without leading zeros.
NewMapNames NewMapNamesFor(int number);

// The names of the first N, counting from one more than the number of `listedFiles`, whose
// level and mission files do not exist and whose mission file is not listed: a new map never
// overwrites an earlier one, even when a listed mission failed to load or a file was left
// behind by hand.
NewMapNames FreeNewMapNames(const std::vector<std::string>& listedFiles);
