// Names of a level saved as a new map.
#include "world/NewMapNames.h"

NewMapNames NewMapNamesFor(int missionCount) {
    const std::string number = std::to_string(missionCount + 1);
    return {"Data/Level/newmap_" + number + ".txt", "Data/Mission/newmap_" + number + ".txt",
            "NEW MAP " + number};
}
