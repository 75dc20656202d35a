// SPDX-License-Identifier: GPL-3.0-or-later
// The built content tree for the content tests: a copy of <build>/Data in a scratch directory
// (loading a model writes its log beside it, and the game reads "Data/..." relative paths),
// and helpers that list its files and the files its text names.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/ScratchDirectory.h"

class ContentTree : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        scratch = std::make_unique<ScratchDirectory>();
        std::filesystem::copy(BuildDirectory() / "Data", "Data", std::filesystem::copy_options::recursive);
    }
    static void TearDownTestSuite() { scratch.reset(); }

    // Relative paths ("Data/...") of the files under `folder` whose names end in `ending`.
    static std::vector<std::string> FilesUnder(const std::string& folder, const std::string& ending) {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            std::string path = entry.path().generic_string();
            if (entry.is_regular_file() && path.size() >= ending.size() &&
                path.compare(path.size() - ending.size(), ending.size(), ending) == 0)
                files.push_back(path);
        }
        std::sort(files.begin(), files.end());
        return files;
    }

    static std::string ReadText(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    // Every "Data/..." file that a text file of the tree names (model-info files, lists, levels,
    // missions), with the files the game's code names itself.
    static std::set<std::string> NamedFiles() {
        std::set<std::string> named = {
            "Data/Models/Static/bg.md2",         "Data/Textures/bg.jpg",
            "Data/Textures/sky.jpg",             "Data/Textures/green.jpg",
            "Data/Textures/fx_softmb2.png",      "Data/Textures/grey.png",
            "Data/Mission/mislist.txt",          "Data/Models/md2list.txt",
            "Data/Textures/texlist.txt",         "Data/Sounds/status/Zum_victory_stereo.wav",
            "Data/Sounds/status/dying_stereo_nnnn.wav"};
        const std::regex reference(R"(Data/[A-Za-z0-9_./-]+\.(md2|jpg|png|wav|txt))");
        for (const std::string& file : FilesUnder("Data", ".txt")) {
            if (file.find(".md2.txt") != std::string::npos) continue;  // model logs
            std::string text = ReadText(file);
            for (std::sregex_iterator it(text.begin(), text.end(), reference), end; it != end; ++it)
                named.insert(it->str());
        }
        for (const std::string& file : FilesUnder("Data", ".ini")) {
            std::string text = ReadText(file);
            for (std::sregex_iterator it(text.begin(), text.end(), reference), end; it != end; ++it)
                named.insert(it->str());
        }
        return named;
    }

    static std::unique_ptr<ScratchDirectory> scratch;
};

inline std::unique_ptr<ScratchDirectory> ContentTree::scratch;
