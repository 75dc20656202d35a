// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the generated files under one root directory. Each file is written beside its target
// under a temporary name and then renamed over it, so a reader never sees half a file; a file
// that already holds the same bytes is left untouched.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace contentgen {

class OutputTree {
public:
    explicit OutputTree(std::filesystem::path root);

    // `relativePath` such as "Data/Models/Creatures/human.md2". Throws std::runtime_error when
    // the file cannot be written.
    void Write(const std::string& relativePath, const std::string& bytes);
    const std::vector<std::string>& Written() const { return written; }

private:
    std::filesystem::path root;
    std::vector<std::string> written;
};

}  // namespace contentgen
