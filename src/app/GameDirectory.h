// SPDX-License-Identifier: GPL-3.0-or-later
// Where the game runs and how its content gets there.
//
// The game reads Data/ and writes its logs and saves in its working directory. Started in a
// folder that holds Data/ (a developer's copy, a test's scratch folder), it runs there as it
// is. Anywhere else, and in the per-user game directory itself, it runs in the per-user game
// directory ($XDG_DATA_HOME/zumbrel, by default ~/.local/share/zumbrel), which it first
// brings up to date from the content shipped beside the program (when none is shipped, a
// per-user directory that already holds Data/ is played as it is).
#pragma once

#include <filesystem>
#include <ostream>
#include <string>

// What the start-up decision depends on, read from the process by the caller.
struct StartFacts {
    std::filesystem::path workingDirectory;
    std::filesystem::path executable;  // the program's own file, links resolved
    std::string xdgDataHome;           // empty when unset
    std::string home;                  // empty when unset
    // The installed content relative to the program's folder ("../share/games/zumbrel/Data").
    std::string installedDataFromProgram;
};

struct GameFolderChoice {
    std::filesystem::path folder;           // where the game runs; empty when there is none
    std::filesystem::path shippedContent;   // refresh folder/Data from here; empty: use as is
    std::string problem;                    // why there is no folder
};

// The per-user game directory, or empty when neither $XDG_DATA_HOME (absolute) nor $HOME is
// known. A relative $XDG_DATA_HOME is ignored, as the XDG base directory rules ask.
std::filesystem::path PerUserGameDirectory(const std::string& xdgDataHome, const std::string& home);

// The installed content (beside the program as installed, or the build tree's Data/ beside the
// built program), or empty when neither exists.
std::filesystem::path FindShippedContent(const std::filesystem::path& executable,
                                         const std::string& installedDataFromProgram);

GameFolderChoice ChooseGameFolder(const StartFacts& facts);

// The per-user game directory and the rule that keeps it up to date: a shipped file is copied
// in when it is new, or when the copy there still holds what was shipped last time. A file the
// game has written since (a saved level, an unlocked mission) is never overwritten. The
// checksums of what was shipped are kept in ".shipped" beside Data/, one "<sha256> <path>"
// line per file.
class GameDirectory {
public:
    explicit GameDirectory(std::filesystem::path root) : root(std::move(root)) {}

    // Creates the directory when needed and refreshes Data/ from `shippedData`. Files that
    // cannot be read or written are reported on `messages` and skipped; returns false when
    // the directory itself cannot be made or the checksums not kept.
    bool UpdateFrom(const std::filesystem::path& shippedData, std::ostream& messages);

    static constexpr const char* kManifestName = ".shipped";

private:
    std::filesystem::path root;
};
