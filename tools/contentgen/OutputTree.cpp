// SPDX-License-Identifier: GPL-3.0-or-later
// Safe writing of generated files.
#include "OutputTree.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace contentgen {

// The root is only stored here; directories are created by Write.
OutputTree::OutputTree(std::filesystem::path rootPath) : root(std::move(rootPath)) {}

void OutputTree::Write(const std::string& relativePath, const std::string& bytes) {
    std::filesystem::path target = root / relativePath;
    std::filesystem::create_directories(target.parent_path());
    // The path is recorded before the comparison, so Written also lists files left unchanged.
    written.push_back(relativePath);
    {
        std::ifstream existing(target, std::ios::binary);
        if (existing) {
            std::string current((std::istreambuf_iterator<char>(existing)), std::istreambuf_iterator<char>());
            if (current == bytes) return;
        }
    }
    std::filesystem::path temporary = target;
    // The temporary name is the full target name plus .tmp in the same directory, so the rename
    // stays on one filesystem.
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // The flush comes before the stream check, so a failed write shows up as an exception.
        out.flush();
        if (!out) throw std::runtime_error("cannot write " + temporary.string());
    }
    // The rename replaces any existing target in one step.
    std::filesystem::rename(temporary, target);
}

}  // namespace contentgen
