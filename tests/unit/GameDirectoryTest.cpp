// SPDX-License-Identifier: GPL-3.0-or-later
// The per-user game directory: seeded from the shipped content, refreshed by updates, and never
// overwriting a file the game has written; and the choice of the folder the game runs in.
#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>

#include "app/GameDirectory.h"
#include "app/Sha256.h"
#include "support/ScratchDirectory.h"

namespace {

namespace fs = std::filesystem;

// The fixture keeps "shipped" and "game" under one scratch directory. Shipped files sit directly
// under shipped/, and the game's copies sit under game/Data/, so a shipped path maps to game/Data/
// followed by the same path.
class GameDirectoryUpdate : public ::testing::Test {
protected:
    // Clears the captured messages first so that each assertion sees only this update's output. A
    // new GameDirectory is built on every call, so anything remembered between updates must be on
    // disk, such as game/.shipped.
    bool Update() {
        messages.str("");
        return GameDirectory(scratch.Path() / "game").UpdateFrom(scratch.Path() / "shipped", messages);
    }
    void Ship(const std::string& file, const std::string& text) { scratch.WriteFile("shipped/" + file, text); }
    void PlayerWrites(const std::string& file, const std::string& text) { scratch.WriteFile("game/Data/" + file, text); }
    std::string InGame(const std::string& file) { return scratch.ReadFile("game/Data/" + file); }

    ScratchDirectory scratch;
    std::ostringstream messages;
};

// Runs three updates. The first seeds the game directory. The second refreshes untouched shipped
// files and adds new ones, while keeping a shipped file the player changed and a file only the
// player has. The third shows the changed file still stays the player's.
TEST_F(GameDirectoryUpdate, UpdatesShippedFilesAndKeepsThePlayersThroughEveryUpdate) {
    Ship("Level/level.txt", "shipped 1");
    Ship("Mission/mission.txt", "locked");
    ASSERT_TRUE(Update()) << messages.str();
    EXPECT_EQ(InGame("Level/level.txt"), "shipped 1");
    EXPECT_EQ(InGame("Mission/mission.txt"), "locked");

    // Overwrites a file the first update copied, so its content no longer matches what was
    // shipped. newmap_7.txt exists only in the game directory.
    PlayerWrites("Mission/mission.txt", "unlocked by the player");
    PlayerWrites("Level/newmap_7.txt", "the player's own level");
    Ship("Level/level.txt", "shipped 2");
    Ship("Mission/mission.txt", "locked, reworded");
    Ship("Models/New/model.md2", "new model");
    ASSERT_TRUE(Update()) << messages.str();
    EXPECT_EQ(InGame("Level/level.txt"), "shipped 2") << "an untouched shipped file was not refreshed";
    EXPECT_EQ(InGame("Models/New/model.md2"), "new model") << "a new file was not copied";
    EXPECT_EQ(InGame("Mission/mission.txt"), "unlocked by the player");
    EXPECT_EQ(InGame("Level/newmap_7.txt"), "the player's own level");

    // The shipped version changes again after the player's edit, and the player's text must still
    // win. So the file counts as the player's for every later update, not just the next one.
    Ship("Mission/mission.txt", "locked, reworded again");
    ASSERT_TRUE(Update()) << messages.str();
    EXPECT_EQ(InGame("Mission/mission.txt"), "unlocked by the player");
}

// The manifest is game/.shipped, beside Data rather than inside it. It holds one line per shipped
// file: the digest, one space, the path relative to the shipped root, then a newline. The digest
// here is the same string the Sha256 test expects for "abc".
TEST_F(GameDirectoryUpdate, KeepsTheFormatOfTheChecksumFile) {
    Ship("Level/level.txt", "abc");
    ASSERT_TRUE(Update());
    // As sha256sum prints it, so directories made by earlier versions keep working.
    EXPECT_EQ(scratch.ReadFile("game/.shipped"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad Level/level.txt\n");
}

// With no manifest yet, a file already in the game directory has no recorded shipped digest. It is
// expected to be kept as the player's, both on the first update and on the next.
TEST_F(GameDirectoryUpdate, AFileThatWasThereBeforeAnyManifestIsThePlayers) {
    PlayerWrites("Level/level.txt", "saved before the first update");
    Ship("Level/level.txt", "shipped");
    ASSERT_TRUE(Update());
    EXPECT_EQ(InGame("Level/level.txt"), "saved before the first update");
    Ship("Level/level.txt", "shipped again");
    ASSERT_TRUE(Update());
    EXPECT_EQ(InGame("Level/level.txt"), "saved before the first update");
}

// A directory standing where a shipped file should go is expected to be named in the messages. The
// update still returns true and copies the other files.
TEST_F(GameDirectoryUpdate, AFolderInTheWayIsReportedAndTheRestStillCopied) {
    fs::create_directories(scratch.Path() / "game/Data/Level/level.txt");
    Ship("Level/level.txt", "shipped");
    Ship("Mission/mislist.txt", "list");
    EXPECT_TRUE(Update());
    EXPECT_NE(messages.str().find("level.txt"), std::string::npos) << messages.str();
    EXPECT_EQ(InGame("Mission/mislist.txt"), "list");
}

// A plain file at the game path stops the game directory from being created. The update then
// returns false and reports "cannot create".
TEST_F(GameDirectoryUpdate, AGameDirectoryThatCannotBeMadeFails) {
    scratch.WriteFile("game", "a file where the directory should be");
    Ship("Level/level.txt", "shipped");
    EXPECT_FALSE(Update());
    EXPECT_NE(messages.str().find("cannot create"), std::string::npos) << messages.str();
}

// Covers the empty input, a one-block message, a message whose padding needs a second block, and a
// million-byte input.
TEST(Sha256, KnownDigests) {
    // FIPS 180-4 examples, including messages whose padding spills into a second block.
    EXPECT_EQ(Sha256::OfText(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256::OfText("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Sha256::OfText("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(Sha256::OfText(std::string(1000000, 'a')),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
    // A file that cannot be opened gives the empty string, which cannot equal any 64-character
    // digest.
    EXPECT_EQ(Sha256::OfFile("/nonexistent/file"), "");
}

// The folder the game runs in, for each kind of start.
class ChooseGameFolderTest : public ::testing::Test {
protected:
    // Builds three layouts. One is an installed layout, whose data lies at ../share/zumbrel/Data
    // from the program's bin folder. One is a checkout with its own Data. One is a folder with no
    // Data. The xdg and home paths are set but not created.
    ChooseGameFolderTest() {
        fs::create_directories(scratch.Path() / "prefix/bin");
        fs::create_directories(scratch.Path() / "prefix/share/zumbrel/Data");
        fs::create_directories(scratch.Path() / "elsewhere");
        fs::create_directories(scratch.Path() / "checkout/Data");
        facts.executable = scratch.Path() / "prefix/bin/zumbrel";
        facts.installedDataFromProgram = "../share/zumbrel/Data";
        facts.xdgDataHome = (scratch.Path() / "xdg").string();
        facts.home = (scratch.Path() / "home").string();
    }
    ScratchDirectory scratch;
    StartFacts facts;
};

// A working directory that holds Data is played as it is, with no shipped content. Otherwise the
// per-user directory under the XDG data home is chosen, and it is refreshed from the installed
// data found relative to the executable.
TEST_F(ChooseGameFolderTest, RunsInAFolderWithDataAsItIsAndElsewhereInThePerUserDirectory) {
    facts.workingDirectory = scratch.Path() / "checkout";
    GameFolderChoice choice = ChooseGameFolder(facts);
    EXPECT_EQ(choice.folder, scratch.Path() / "checkout");
    EXPECT_TRUE(choice.shippedContent.empty());

    facts.workingDirectory = scratch.Path() / "elsewhere";
    choice = ChooseGameFolder(facts);
    EXPECT_EQ(choice.folder, scratch.Path() / "xdg/zumbrel");
    EXPECT_EQ(choice.shippedContent, scratch.Path() / "prefix/share/zumbrel/Data");

    // Started in the per-user directory itself (as the play command does), it is refreshed too.
    fs::create_directories(scratch.Path() / "xdg/zumbrel/Data");
    facts.workingDirectory = scratch.Path() / "xdg/zumbrel";
    choice = ChooseGameFolder(facts);
    EXPECT_EQ(choice.folder, scratch.Path() / "xdg/zumbrel");
    EXPECT_EQ(choice.shippedContent, scratch.Path() / "prefix/share/zumbrel/Data");
}

// From checkout/zumbrel, the installed relative path would lead to share/zumbrel/Data under the
// scratch root, which does not exist. The Data folder beside the executable is used instead.
TEST_F(ChooseGameFolderTest, FindsTheBuildTreesContentBesideABuiltProgram) {
    facts.workingDirectory = scratch.Path() / "elsewhere";
    facts.executable = scratch.Path() / "checkout/zumbrel";
    EXPECT_EQ(ChooseGameFolder(facts).shippedContent, scratch.Path() / "checkout/Data");
}

// The XDG value is used only when it is absolute. An empty or relative value falls back to
// HOME/.local/share. With both empty the result is an empty path.
TEST_F(ChooseGameFolderTest, PerUserDirectoryFollowsTheXdgRules) {
    EXPECT_EQ(PerUserGameDirectory("/data", "/home/p"), fs::path("/data/zumbrel"));
    EXPECT_EQ(PerUserGameDirectory("", "/home/p"), fs::path("/home/p/.local/share/zumbrel"));
    EXPECT_EQ(PerUserGameDirectory("relative/data", "/home/p"), fs::path("/home/p/.local/share/zumbrel"));
    EXPECT_EQ(PerUserGameDirectory("", ""), fs::path());
}

// The first call has no XDG value and no HOME, so the problem text names HOME. In the second call
// the executable also has no content near it, and the problem text then says there is no game
// content.
TEST_F(ChooseGameFolderTest, ExplainsWhyThereIsNoFolder) {
    facts.workingDirectory = scratch.Path() / "elsewhere";
    facts.xdgDataHome.clear();
    facts.home.clear();
    GameFolderChoice choice = ChooseGameFolder(facts);
    EXPECT_TRUE(choice.folder.empty());
    EXPECT_NE(choice.problem.find("HOME"), std::string::npos) << choice.problem;

    facts.executable = scratch.Path() / "elsewhere/zumbrel";
    choice = ChooseGameFolder(facts);
    EXPECT_TRUE(choice.folder.empty());
    EXPECT_NE(choice.problem.find("no game content"), std::string::npos) << choice.problem;
}

// The game starts inside the per-user directory, and neither installed nor build-tree content can
// be found from the executable. That directory is then played as it is, with nothing to refresh it
// from.
TEST_F(ChooseGameFolderTest, WithNothingInstalledThePerUserDirectoryIsPlayedAsItIs) {
    fs::create_directories(scratch.Path() / "xdg/zumbrel/Data");
    facts.workingDirectory = scratch.Path() / "xdg/zumbrel";
    facts.executable = scratch.Path() / "elsewhere/zumbrel";
    GameFolderChoice choice = ChooseGameFolder(facts);
    EXPECT_EQ(choice.folder, scratch.Path() / "xdg/zumbrel");
    EXPECT_TRUE(choice.shippedContent.empty());
}

}  // namespace
