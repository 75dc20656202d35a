// SPDX-License-Identifier: GPL-3.0-or-later
// Names of a level saved as a new map.
#include "world/NewMapNames.h"

#include <algorithm>
#include <filesystem>

NewMapNames NewMapNamesFor(int number) {
    const std::string text = std::to_string(number);
    return {"Data/Level/newmap_" + text + ".txt", "Data/Mission/newmap_" + text + ".txt",
            "NEW MAP " + text};
}

namespace {
// Anything at the path, even a dangling link, or a path that cannot be checked, counts as taken.
bool Taken(const std::string& path) {
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() !=
           std::filesystem::file_type::not_found;
}
}  // namespace

NewMapNames FreeNewMapNames(const std::vector<std::string>& listedFiles) {
    for (int number = static_cast<int>(listedFiles.size()) + 1;; ++number) {
        NewMapNames names = NewMapNamesFor(number);
        const bool listed = std::find(listedFiles.begin(), listedFiles.end(), names.missionFile) !=
                            listedFiles.end();
        if (!listed && !Taken(names.levelFile) && !Taken(names.missionFile)) return names;
    }
}
