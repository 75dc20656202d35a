// SPDX-License-Identifier: GPL-3.0-or-later
// A fresh empty directory that becomes the working directory for one test and is removed
// afterwards, so tests that write "error.txt", logs or level files never see each other's.
#pragma once

#include <filesystem>
#include <string>

class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& Path() const { return path; }
    // Writes a text or binary file relative to the scratch directory, creating folders.
    void WriteFile(const std::string& relativePath, const std::string& contents) const;
    std::string ReadFile(const std::string& relativePath) const;

private:
    std::filesystem::path path;
    std::filesystem::path previous;
};

// The built content tree (the directory that holds Data/).
inline std::filesystem::path BuildDirectory() { return ZUMBREL_BUILD_DIR; }
