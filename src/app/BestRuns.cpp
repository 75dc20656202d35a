// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and keeping best runs.
#include "app/BestRuns.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "base/SafeFileWrite.h"

// Non-ASCII characters become one '_' per byte: "missions/Kitchen 2.mis" becomes
// "best/Kitchen_2.zrp", and a path with no stem becomes "_.zrp". Names differing only in replaced
// characters share a file, which Load tells apart by the stored mission file.
std::string BestRuns::FileFor(const std::string& missionFile) const {
    std::string name = std::filesystem::path(missionFile).stem().string();
    for (char& c : name) {
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!kept) c = '_';
    }
    if (name.empty()) name = "_";
    return (std::filesystem::path(folder) / (name + ".zrp")).string();
}

bool BestRuns::Load(const std::string& missionFile, const std::string& missionDigest, Replay& run,
                    std::string& problem) const {
    problem.clear();
    const std::string file = FileFor(missionFile);
    std::error_code error;
    // Any error while checking counts as no file, leaving `problem` empty.
    if (!std::filesystem::exists(file, error)) return false;
    ReplayReadResult read = ReadReplayFile(file);
    // Only the first failed check is reported, prefixed by the file's path.
    if (!read.ok) problem = read.error;
    else if (!read.replay.hasPath) problem = "it has no path";
    else if (read.replay.missionFile != missionFile)
        problem = "it is a run of " + read.replay.missionFile;
    else if (read.replay.missionDigest != missionDigest)
        problem = "the mission or its level changed since it was won";
    if (!problem.empty()) {
        problem = file + ": " + problem;
        return false;
    }
    run = std::move(read.replay);
    return true;
}

bool BestRuns::Save(const Replay& run, std::string& error) const {
    std::error_code made;
    // Succeeds without error when the folder already exists.
    std::filesystem::create_directories(folder, made);
    if (made) {
        error = "cannot make " + folder + ": " + made.message();
        return false;
    }
    const std::vector<std::uint8_t> bytes = EncodeReplay(run);
    const std::string file = FileFor(run.missionFile);
    if (!WriteFileSafely(file, std::string(bytes.begin(), bytes.end()))) {
        error = "cannot write " + file + ": " + std::strerror(errno);
        return false;
    }
    return true;
}
