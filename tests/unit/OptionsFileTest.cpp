// SPDX-License-Identifier: GPL-3.0-or-later
// The options file: what it writes reads back the same, damaged lines and damaged files fall
// back to the defaults with a message, and a key bound elsewhere swaps.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include "input/OptionsFile.h"
#include "support/ScratchDirectory.h"

namespace {

using ::testing::HasSubstr;

// A plain character binding: the false flag marks the value as a character byte. The true-flagged
// Pause binding below holds a special-key code instead.
KeyBinding Byte(char c) { return {false, static_cast<unsigned char>(c)}; }

// Options set away from the defaults in many fields, so a round trip that drops or mangles any of
// them shows up as a mismatch.
GameOptions Unusual() {
    GameOptions options;
    options.keys.Assign(PlayKey::Forward, Byte('z'));
    options.keys.Assign(PlayKey::Left, Byte('q'));
    options.keys.Assign(PlayKey::Pause, {true, 101});  // the up arrow
    options.keys.Assign(PlayKey::TakeOff, Byte('\t'));
    options.mouseSensitivity = 0.25f;
    options.invertMouseY = true;
    options.volume = 30;
    options.fullscreen = true;
    options.windowWidth = 1280;
    options.windowHeight = 960;
    options.drawingPath = 0;
    options.displayLists = false;
    options.culling = -1;
    options.textureFilter = 0;
    options.transparency = false;
    options.softFocus = false;
    return options;
}

TEST(OptionsFile, WhatIsWrittenReadsBackTheSame) {
    // Both the defaults and the unusual set must parse back equal to what was written, with
    // nothing reported.
    for (const GameOptions& options : {GameOptions{}, Unusual()}) {
        std::ostringstream problems;
        const std::string text = OptionsText(options);
        EXPECT_TRUE(ParseOptions(text, problems) == options) << text;
        EXPECT_EQ(problems.str(), "");
    }
    const std::string text = OptionsText(Unusual());
    // Spot-checks how values are spelled: a tab as TAB, the up arrow as UP_ARROW, culling −1 as
    // NONE, booleans as ON, numbers in plain decimal.
    for (const char* line : {"FORWARD=z\n", "TAKEOFF=TAB\n", "PAUSE=UP_ARROW\n", "VOLUME=30\n",
                             "CULLING=NONE\n", "INVERT_MOUSE_Y=ON\n", "WINDOW_WIDTH=1280\n"})
        EXPECT_THAT(text, HasSubstr(line));
}

TEST(OptionsFile, AReplayPlaysWithTheRecordedOptionsInTheViewersWindowAndVolume) {
    const GameOptions recorded = Unusual();
    GameOptions viewer;
    viewer.volume = 70;
    viewer.windowWidth = 960;
    viewer.windowHeight = 720;
    viewer.showGhost = false;
    // The replay keeps the recorded keys, mouse and drawing settings, and shows the ghost even
    // though the viewer turned it off. Volume and window size come from the viewer, and it is not
    // fullscreen although the recording was.
    const GameOptions played = ReplayedOptions(recorded, viewer);
    EXPECT_TRUE(played.keys == recorded.keys);
    EXPECT_EQ(played.mouseSensitivity, 0.25f);
    EXPECT_TRUE(played.invertMouseY);
    EXPECT_EQ(played.drawingPath, 0);
    EXPECT_EQ(played.culling, -1);
    EXPECT_TRUE(played.showGhost);
    EXPECT_EQ(played.volume, 70);
    EXPECT_FALSE(played.fullscreen);
    EXPECT_EQ(played.windowWidth, 960);
    EXPECT_EQ(played.windowHeight, 720);
}

TEST(OptionsFile, ABadLineIsReportedWithItsNumberAndKeepsThatDefault) {
    struct Case {
        const char* line;
        const char* message;
    };
    // Covers out-of-range and unparsable numbers, including one too large for an int, NaN and a
    // sensitivity above 4 written in exponent form. It also covers bad words, unknown keys, a
    // reserved key, a key already taken by another action and a line with no "=".
    const Case cases[] = {
        {"JUMP=x", "unknown option JUMP"},
        {"VOLUME=150", "VOLUME must be a whole number from 0 to 100"},
        {"VOLUME=-5", "VOLUME must be"},
        {"VOLUME=loud", "VOLUME must be"},
        {"VOLUME=99999999999999999999", "VOLUME must be"},
        {"MOUSE_SENSITIVITY=9", "MOUSE_SENSITIVITY must be a number from 0.25 to 4"},
        {"MOUSE_SENSITIVITY=0.1", "MOUSE_SENSITIVITY must be"},
        {"MOUSE_SENSITIVITY=nan", "MOUSE_SENSITIVITY must be"},
        {"MOUSE_SENSITIVITY=1e1", "MOUSE_SENSITIVITY must be"},
        {"WINDOW_WIDTH=10", "WINDOW_WIDTH must be"},
        {"INVERT_MOUSE_Y=maybe", "INVERT_MOUSE_Y must be ON or OFF"},
        {"CULLING=fast", "CULLING must be NONE, OCCLUSION or Z"},
        {"DRAWING_PATH=", "DRAWING_PATH must be"},
        {"FORWARD=jump", "no key is called \"jump\""},
        {"FORWARD=F5", "F5 keeps its own job"},
        {"FORWARD=b", "b is already bound to ZOZUDEZETIME"},
        {"just words", "expected KEY=VALUE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::ostringstream problems;
        const GameOptions options =
            ParseOptions(std::string("# mine\n\nVOLUME=40\n") + c.line + "\nINVERT_MOUSE_Y=on\n",
                         problems);
        EXPECT_THAT(problems.str(), HasSubstr(std::string("options: line 4: ") + c.message));
        GameOptions expected;
        expected.volume = 40;
        expected.invertMouseY = true;
        // The good lines around the bad one still count.
        EXPECT_TRUE(options == expected) << OptionsText(options);
    }
}

TEST(OptionsFile, SwappedKeysReadInAnyOrderAndAClashFallsBackOnTheLaterLine) {
    std::ostringstream problems;
    // Setting BACK to forward's key and then FORWARD to back's key parses cleanly, so a swapped
    // pair reads in either order.
    GameOptions options = ParseOptions("BACK=w\nFORWARD=s\n", problems);
    EXPECT_EQ(problems.str(), "");
    EXPECT_TRUE(options.keys.Get(PlayKey::Forward) == Byte('s'));
    EXPECT_TRUE(options.keys.Get(PlayKey::Back) == Byte('w'));

    // When two lines claim x, the later one is reported by its line number, and RIGHT keeps its
    // own key d.
    options = ParseOptions("LEFT=x\nRIGHT=x\n", problems);
    EXPECT_THAT(problems.str(), HasSubstr("line 2: x is already bound to LEFT"));
    EXPECT_TRUE(options.keys.Get(PlayKey::Left) == Byte('x'));
    EXPECT_TRUE(options.keys.Get(PlayKey::Right) == Byte('d'));
}

TEST(OptionsFile, AKeyBoundElsewhereSwapsUnlessTheTwoNeverActTogether) {
    KeyBindings keys;
    // Assign returns the action that held the key and hands that action the assigned one's old
    // key. Here Back gets w.
    EXPECT_EQ(keys.Assign(PlayKey::Forward, Byte('s')), PlayKey::Back);
    EXPECT_TRUE(keys.Get(PlayKey::Back) == Byte('w'));
    // Up (free camera) and zoom (flight) share r from the start, down and the flying
    // ZozudezeTime key f. Zoom may take down's key, not the flying ZozudezeTime's: they swap.
    EXPECT_TRUE(keys.Get(PlayKey::Up) == keys.Get(PlayKey::Zoom));
    EXPECT_TRUE(keys.Get(PlayKey::Down) == keys.Get(PlayKey::ZozudezeTimeFlying));
    EXPECT_EQ(keys.Assign(PlayKey::Zoom, Byte('f')), PlayKey::ZozudezeTimeFlying);
    EXPECT_TRUE(keys.Get(PlayKey::Down) == Byte('f'));
    EXPECT_TRUE(keys.Get(PlayKey::ZozudezeTimeFlying) == Byte('r'));
    // Pause takes r from both actions that shared it, and both move to p.
    EXPECT_EQ(keys.Assign(PlayKey::Pause, Byte('r')), PlayKey::Up);
    EXPECT_TRUE(keys.Get(PlayKey::Up) == Byte('p'));
    EXPECT_TRUE(keys.Get(PlayKey::ZozudezeTimeFlying) == Byte('p'));
    // After all these moves no action's key clashes with another's, and Conflict reports no clash
    // as PlayKey::Count.
    for (int i = 0; i < kPlayKeyCount; ++i) {
        const PlayKey action = static_cast<PlayKey>(i);
        EXPECT_EQ(keys.Conflict(action, keys.Get(action)), PlayKey::Count) << PlayKeyName(action);
    }
}

TEST(OptionsFile, DamagedFilesGiveTheDefaultsAndSaySo) {
    ScratchDirectory scratch;
    // A comment-only text of 70000 bytes, so its only problem is its size.
    std::string huge(70000, '#');
    struct Case {
        const char* what;
        std::string path;
        const char* message;  // "" for none
    };
    // The length must be given because the literal holds a NUL, which would end a plain C string
    // early.
    scratch.WriteFile("binary.txt", std::string("VOLUME=10\n\0\x01\xff", 14));
    scratch.WriteFile("empty.txt", "");
    scratch.WriteFile("huge.txt", huge);
    std::filesystem::create_directories(scratch.Path() / "folder.txt");
    const Case cases[] = {
        {"missing", "missing.txt", ""},
        {"empty", "empty.txt", ""},
        {"binary", "binary.txt", "not a text file"},
        {"a folder in its place", "folder.txt", "it is not a file"},
        {"too large", "huge.txt", "it is too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ostringstream problems;
        // Missing and empty files give the defaults silently. A binary file, a folder and an
        // oversized file give the defaults with a message.
        EXPECT_TRUE(ReadOptionsFile((scratch.Path() / c.path).string(), problems) == GameOptions{});
        if (*c.message == '\0') EXPECT_EQ(problems.str(), "");
        else EXPECT_THAT(problems.str(), HasSubstr(c.message));
    }
}

// Runs `check` in a child process that cannot read past file permissions: root's children
// give up the two capabilities that would let them. True when `check` held there.
bool HoldsWithoutPermissionOverride(const std::function<bool()>& check) {
    // Forking confines the dropped capabilities to the child. The child exits 2 if capget or
    // capset fails, 1 if the check fails and 0 if it holds. A failed fork, a signal or any
    // non-zero exit makes the result false.
    const pid_t child = fork();
    if (child == 0) {
        // A version 3 header with pid 0 addresses the calling process. Version 3 spreads the
        // capability bits over two 32-bit words, hence data[2] and the index capability / 32.
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2] = {};
        if (syscall(SYS_capget, &header, data) != 0) _exit(2);
        for (int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            data[capability / 32].effective &= ~(1u << (capability % 32));
        if (syscall(SYS_capset, &header, data) != 0) _exit(2);
        _exit(check() ? 0 : 1);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

TEST(OptionsFile, AnUnreadableFileGivesTheDefaults) {
    ScratchDirectory scratch;
    scratch.WriteFile("locked.txt", "VOLUME=10\n");
    const std::string path = (scratch.Path() / "locked.txt").string();
    // With no permissions even the owner cannot read. Root could still read through the overrides,
    // which is why the check runs in the child.
    std::filesystem::permissions(path, std::filesystem::perms::none);
    EXPECT_TRUE(HoldsWithoutPermissionOverride([&path] {
        std::ostringstream problems;
        return ReadOptionsFile(path, problems) == GameOptions{} &&
               problems.str().find("cannot read " + path) != std::string::npos;
    }));
    // The same check where the file can be read fails: the child really reads.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    EXPECT_FALSE(HoldsWithoutPermissionOverride([&path] {
        std::ostringstream problems;
        // The file now reads as VOLUME=10, not the defaults, so the check must fail if the child
        // really opens it.
        return ReadOptionsFile(path, problems) == GameOptions{};
    }));
}

TEST(OptionsFile, SavingMakesTheFolderAndAFailedSaveIsReported) {
    ScratchDirectory scratch;
    const std::string path = (scratch.Path() / "config" / "zumbrel" / "options.txt").string();
    std::ostringstream problems;
    // The save creates the missing config/zumbrel folders, and the saved options read back
    // unchanged.
    ASSERT_TRUE(WriteOptionsFile(path, Unusual(), problems));
    EXPECT_TRUE(ReadOptionsFile(path, problems) == Unusual());
    EXPECT_EQ(problems.str(), "");

    // A folder occupying the target path makes the save fail and report "cannot save" with the
    // path.
    std::filesystem::create_directories(scratch.Path() / "blocked" / "options.txt");
    const std::string blocked = (scratch.Path() / "blocked" / "options.txt").string();
    EXPECT_FALSE(WriteOptionsFile(blocked, Unusual(), problems));
    EXPECT_THAT(problems.str(), HasSubstr("cannot save " + blocked));
}

TEST(OptionsFile, ThePathFollowsXdgConfigHomeElseHome) {
    // XDG_CONFIG_HOME is used only when it is absolute. An empty or relative value falls back to
    // HOME's .config, and with neither set the path is empty.
    EXPECT_EQ(OptionsFilePath("/x/cfg", "/home/p"), "/x/cfg/zumbrel/options.txt");
    EXPECT_EQ(OptionsFilePath("", "/home/p"), "/home/p/.config/zumbrel/options.txt");
    EXPECT_EQ(OptionsFilePath("relative", "/home/p"), "/home/p/.config/zumbrel/options.txt");
    EXPECT_EQ(OptionsFilePath("", ""), "");
}

}  // namespace
