// SPDX-License-Identifier: GPL-3.0-or-later
// The working directory of one fuzzing process: made on the first input, removed at exit, so
// the files the readers are fed never touch the game's own and no run leaves litter behind.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include <unistd.h>

// True on the first call, when the directory was just made and entered.
inline bool EnterFuzzScratchDirectory(const std::string& target,
                                      const std::filesystem::path& subfolder = {}) {
    static std::filesystem::path directory;
    if (!directory.empty()) return false;
    directory = std::filesystem::temp_directory_path() /
                ("zumbrel-fuzz-" + target + "-" + std::to_string(getpid()));
    std::filesystem::create_directories(directory / subfolder);
    std::filesystem::current_path(directory);
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
        std::filesystem::remove_all(directory, ignored);
    });
    // The readers' console lines for damaged input are noise here.
    std::cout.setstate(std::ios::badbit);
    return true;
}
