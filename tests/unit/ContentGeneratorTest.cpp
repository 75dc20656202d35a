// SPDX-License-Identifier: GPL-3.0-or-later
// The content generator writes the same bytes on every run, and they are the ones the build
// put into <build>/Data.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "support/ScratchDirectory.h"

namespace {

namespace fs = std::filesystem;

// Relative path -> bytes of every file under root.
std::map<std::string, std::string> Tree(const fs::path& root) {
    std::map<std::string, std::string> files;
    // Walks every subdirectory and keeps only regular files; keys are paths relative to root with
    // forward slashes, so the same key can be joined to BuildDirectory() below.
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        // Binary mode keeps the bytes exactly as written, with no line-ending translation.
        std::ifstream file(entry.path(), std::ios::binary);
        files[fs::relative(entry.path(), root).generic_string()] =
            std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    return files;
}

int Generate(const fs::path& output) {
    std::string command = (BuildDirectory() / "tools" / "zumbrel_contentgen").string() + " " + output.string() +
                          " > /dev/null";
    // Returns 0 only when the command ran and exited with status 0, so each caller can check it
    // with one comparison.
    return std::system(command.c_str());
}

}  // namespace

TEST(ContentGenerator, TwoRunsWriteTheSameBytesAsTheBuild) {
    ScratchDirectory scratch;
    // Two separate output directories, so the second run cannot overwrite or reuse the first run's
    // files.
    ASSERT_EQ(Generate(scratch.Path() / "first"), 0);
    ASSERT_EQ(Generate(scratch.Path() / "second"), 0);
    std::map<std::string, std::string> first = Tree(scratch.Path() / "first");
    std::map<std::string, std::string> second = Tree(scratch.Path() / "second");
    ASSERT_GE(first.size(), 60u);
    // Equal counts plus every first-run path being found in the second run mean both runs wrote
    // the same set of paths.
    ASSERT_EQ(first.size(), second.size());
    for (const auto& [path, bytes] : first) {
        ASSERT_EQ(second.count(path), 1u) << path;
        // Comparing with == in EXPECT_TRUE keeps gtest from printing whole file contents when they
        // differ.
        EXPECT_TRUE(second[path] == bytes) << path << " differs between runs";
        std::ifstream built(BuildDirectory() / path, std::ios::binary);
        ASSERT_TRUE(built) << path << " is missing from the build";
        EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(built), std::istreambuf_iterator<char>()) == bytes)
            << path << " in the build is not what the generator writes";
    }
}

TEST(ContentGenerator, RefusesToRunWithoutAnOutputDirectory) {
    // No output directory is given, and stderr is discarded, so only the exit status is checked.
    std::string command = (BuildDirectory() / "tools" / "zumbrel_contentgen").string() + " 2> /dev/null";
    EXPECT_NE(std::system(command.c_str()), 0);
}
