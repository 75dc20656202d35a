// SPDX-License-Identifier: GPL-3.0-or-later
// The best run of each mission, kept in the game directory as "best/<mission>.zrp": an
// ordinary replay file of the winning run with its path (the mosquito's place each frame) and
// its time on the mission clock. A best run counts only while the mission and its level are
// the ones it was won on.
#pragma once

#include <string>

#include "app/ReplayFile.h"

class BestRuns {
public:
    explicit BestRuns(std::string folder = kFolder) : folder(std::move(folder)) {}

    // The file that keeps the best run of `missionFile` (its name without folders and ending,
    // letters, digits, '-' and '_' kept, anything else as '_').
    std::string FileFor(const std::string& missionFile) const;

    // Reads the best run of `missionFile` into `run`. False when there is none, or when the
    // kept one is unsound, has no path, names another mission or was won on other content
    // (`problem` then says which; it stays empty when there is no file).
    bool Load(const std::string& missionFile, const std::string& missionDigest, Replay& run,
              std::string& problem) const;

    // Keeps `run` (with its path) as its mission's best run, replacing the old file only once
    // the new one is whole on disk. False, with `error`, when that failed.
    bool Save(const Replay& run, std::string& error) const;

    static constexpr const char* kFolder = "best";

private:
    std::string folder;
};
