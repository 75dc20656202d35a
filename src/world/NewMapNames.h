// The file names and mission name a level gets when the editor saves it as a new map.
#pragma once

#include <string>

struct NewMapNames {
    std::string levelFile;    // "Data/Level/newmap_<N>.txt"
    std::string missionFile;  // "Data/Mission/newmap_<N>.txt"
    std::string missionName;  // "NEW MAP <N>"
};

// N is one more than the number of missions listed, in decimal without leading zeros.
NewMapNames NewMapNamesFor(int missionCount);
