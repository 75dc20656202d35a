// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ScratchDirectory.h"

#include <fstream>
#include <iterator>
#include <random>

// Remembers the working directory to come back to, then draws random names under the temp
// directory until create_directory reports that it made a new one; a name that already exists
// returns false and is drawn again.
ScratchDirectory::ScratchDirectory() : previous(std::filesystem::current_path()) {
    std::random_device seed;
    const auto base = std::filesystem::temp_directory_path();
    do {
        path = base / ("zumbrel-test-" + std::to_string(seed()));
    } while (!std::filesystem::create_directory(path));
    std::filesystem::current_path(path);
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code ignored;
    // The error_code overloads keep the destructor from throwing; the old working directory is
    // restored first, so the scratch directory is no longer in use when it is removed.
    std::filesystem::current_path(previous, ignored);
    std::filesystem::remove_all(path, ignored);
}

void ScratchDirectory::WriteFile(const std::string& relativePath,
                                 const std::string& contents) const {
    const auto target = path / relativePath;
    std::filesystem::create_directories(target.parent_path());
    std::ofstream(target, std::ios::binary) << contents;
}

std::string ScratchDirectory::ReadFile(const std::string& relativePath) const {
    std::ifstream file(path / relativePath, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}
