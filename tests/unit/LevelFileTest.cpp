// SPDX-License-Identifier: GPL-3.0-or-later
#include <csignal>
#include <filesystem>
#include <string>

#include <sys/resource.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/SafeFileWrite.h"
#include "support/ScratchDirectory.h"
#include "world/ForceObject.h"
#include "world/LevelFileFormat.h"
#include "world/LevelLoader.h"

using ::testing::HasSubstr;

namespace {

// Builds a force-object entry with every optional field set. The values are picked to show how
// numbers print: 1000000 comes out as 1e+06, while 0.125 and 0.0001 come out as written.
LevelFileEntry ForceEntry() {
    LevelFileEntry entry;
    entry.modelFile = "Data/Models/fan.md2";
    entry.textureFile = "Data/Textures/fan.png";
    entry.position = Vector3(1.5f, -2.0f, 1000000.0f);
    entry.scale = 0.125f;
    entry.modelRotation = 0.0f;
    entry.isForce = true;
    entry.boxMin = Vector3(-1.0f, 0.0f, -3.25f);
    entry.boxMax = Vector3(1.0f, 12.5f, 0.0001f);
    entry.yawOnceSet = true;
    entry.yawOnce = 90.0f;
    entry.reflectionOn = true;
    entry.reflectionStrength = 0.6f;
    return entry;
}

// Builds a player entry that leaves scale and model rotation untouched. The expected text below
// shows SCALE=1 and no MROT line for it.
LevelFileEntry PlayerEntry() {
    LevelFileEntry entry;
    entry.modelFile = "Data/Models/mosquito.md2";
    entry.textureFile = "Data/Textures/mosquito.png";
    entry.isPlayer = true;
    entry.position = Vector3(0.1f, 2.0f, 3.0f);
    entry.yawOnceSet = true;  // set but 0: not written
    return entry;
}

}  // namespace

// The blocks come out in the order they are passed, each ending in END and a blank line. The box
// is written per axis, min before max, so boxMin (-1,0,-3.25) and boxMax (1,12.5,0.0001)
// interleave as -1, 1, 0, 12.5, -3.25, 0.0001. Every box line uses the "=" operator.
TEST(LevelFileFormat, BlocksInChainOrder) {
    EXPECT_EQ(FormatLevelFile({ForceEntry(), PlayerEntry()}),
              "START\n"
              "MODEL=Data/Models/fan.md2\n"
              "TEXTURE=Data/Textures/fan.png\n"
              "POSITION=1.5,-2,1e+06\n"
              "SCALE=0.125\n"
              "MROT=0\n"
              "FBMINX==,-1\n"
              "FBMAXX==,1\n"
              "FBMINY==,0\n"
              "FBMAXY==,12.5\n"
              "FBMINZ==,-3.25\n"
              "FBMAXZ==,0.0001\n"
              "ROTONCEY=90\n"
              "FX_REFLECTION,0.6\n"
              "END\n"
              "\n"
              "START\n"
              "MODEL=Data/Models/mosquito.md2\n"
              "TEXTURE=Data/Textures/mosquito.png\n"
              "ISPLAYER\n"
              "POSITION=0.1,2,3\n"
              "SCALE=1\n"
              "END\n"
              "\n");
}

TEST(LevelFileFormat, WrittenBlocksReadBackToTheSameRecords) {
    ScratchDirectory scratch;
    scratch.WriteFile("Data/Models/fan.md2.ini",
                      "NAME=FAN\nTYPE=PSO\nMODEL=Data/Models/fan.md2\nFBMINX=+,-4\nFBMAXY=*,2\n"
                      "FX_REFLECTION,0.2\n");
    scratch.WriteFile("level.txt", FormatLevelFile({ForceEntry(), PlayerEntry()}));
    LevelLoader loader;
    loader.Reset(nullptr);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(loader.LoadFile("level.txt", ListKind::Level));
    EXPECT_THAT(testing::internal::GetCapturedStdout(), ::testing::Not(HasSubstr("Unknown")));
    ASSERT_EQ(loader.levelRecords.size(), 2u);

    const ModelInfo& fan = loader.levelRecords[0];
    EXPECT_EQ(fan.kind, 2);
    EXPECT_EQ(fan.textureFile, "Data/Textures/fan.png");
    EXPECT_FLOAT_EQ(fan.position.z, 1000000.0f);
    EXPECT_FLOAT_EQ(fan.scale, 0.125f);
    EXPECT_TRUE(fan.modelRotationGiven);
    // The loop indexes this array by the side value, so it relies on MinX being 0 and on the six
    // sides being consecutive in the order MinX, MaxX, MinY, MaxY, MinZ, MaxZ.
    const float expectedBox[] = {-1.0f, 1.0f, 0.0f, 12.5f, -3.25f, 0.0001f};
    for (int side = MinX; side <= MaxZ; ++side) {
        EXPECT_TRUE(fan.boxEdits[side].given);
        EXPECT_EQ(fan.boxEdits[side].op, "=");  // replaces the model-info "*" and "+" edits
        EXPECT_FLOAT_EQ(fan.boxEdits[side].value, expectedBox[side]);
    }
    EXPECT_FLOAT_EQ(fan.yawOnce, 90.0f);
    EXPECT_FLOAT_EQ(fan.reflection, 0.6f);
    EXPECT_FALSE(fan.isPlayer);

    const ModelInfo& player = loader.levelRecords[1];
    EXPECT_TRUE(player.isPlayer);
    EXPECT_FLOAT_EQ(player.position.x, 0.1f);  // the written position wins over the camera's
    // The entry had yawOnceSet, but since a zero yaw is not written, the reread record has no yaw
    // at all.
    EXPECT_FALSE(player.yawOnceGiven);
    EXPECT_FALSE(player.reflectionGiven);
    EXPECT_FALSE(player.modelRotationGiven);
}

class LevelSave : public ::testing::Test {
protected:
    void SetUp() override {
        ComponentLog::errorNumber = 1;
        loader.Reset(nullptr);
        auto* plain = new SceneObject();
        plain->position = Vector3(1.0f, 2.0f, 3.0f);
        loader.allObjects.push_back(plain);  // the loader owns and frees it
    }

    ScratchDirectory scratch;
    LevelLoader loader;
};

// With no file name set, SaveLevel picks Data/Level/newmap_0.txt, whose folder must already exist,
// and remembers it as the level name. The second save goes over longer old contents and must leave
// exactly the new text, with no tail of the old one. A successful save writes no error.txt.
TEST_F(LevelSave, WritesToTheLevelFileOrToNewMapZero) {
    std::filesystem::create_directories("Data/Level");
    ASSERT_TRUE(loader.SaveLevel());
    EXPECT_EQ(loader.LevelFileName(), "Data/Level/newmap_0.txt");
    EXPECT_EQ(scratch.ReadFile("Data/Level/newmap_0.txt"),
              "START\nMODEL=\nTEXTURE=\nPOSITION=1,2,3\nSCALE=1\nEND\n\n");

    loader.SetLevelFileName("mine.txt");
    scratch.WriteFile("mine.txt", "old contents that are longer than the new ones ...........\n");
    ASSERT_TRUE(loader.SaveLevel());
    EXPECT_EQ(scratch.ReadFile("mine.txt"), scratch.ReadFile("Data/Level/newmap_0.txt"));
    EXPECT_FALSE(std::filesystem::exists("error.txt"));
    for (const auto& entry : std::filesystem::recursive_directory_iterator(".")) {
        EXPECT_NE(entry.path().extension(), ".saving");  // no temporary file left behind
    }
}

TEST_F(LevelSave, UnwritableFileIsReportedAndReturnsFalse) {
    loader.SetLevelFileName("no/such/dir/level.txt");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(loader.SaveLevel());
    // The console line has the unnumbered "ERROR (LevelLoader)" prefix. The error.txt line carries
    // the running number instead, and both end in the system's text for ENOENT.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "ERROR (LevelLoader): LevelLoader: Couldn't write no/such/dir/level.txt: "
              "No such file or directory\n\n");
    EXPECT_EQ(scratch.ReadFile("error.txt"),
              "ERROR1(LevelLoader): LevelLoader: Couldn't write no/such/dir/level.txt: "
              "No such file or directory\n\n");
}

TEST_F(LevelSave, FailedWriteLeavesThePreviousFileWhole) {
    const std::string previous = "START\nMODEL=keep.md2\nEND\n\n";
    scratch.WriteFile("level.txt", previous);
    // The extra 200 objects make the level far longer than the 100-byte limit, so the write is cut
    // off partway through rather than failing at once.
    for (int i = 0; i < 200; ++i) loader.allObjects.push_back(new SceneObject());

    // The disk "fills up" after 100 bytes: the write fails halfway through.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // Left at its default, SIGXFSZ would kill the test process when the limit is hit. Ignored, the
    // write just fails with EFBIG.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, which lets the later setrlimit raise it back to the saved
    // value.
    small.rlim_cur = 100;
    setrlimit(RLIMIT_FSIZE, &small);
    loader.SetLevelFileName("level.txt");
    testing::internal::CaptureStdout();
    const bool saved100 = loader.SaveLevel();
    // Ending the capture is required before the limit and handler are restored; the captured text
    // itself is not checked here.
    testing::internal::GetCapturedStdout();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved100);
    EXPECT_EQ(scratch.ReadFile("level.txt"), previous);
    EXPECT_FALSE(std::filesystem::exists("level.txt.saving"));
    EXPECT_THAT(scratch.ReadFile("error.txt"), HasSubstr("Couldn't write level.txt"));
}

// The first call shows the plain path: the old contents are replaced whole by the new ones.
TEST(SafeFileWrite, ReplacesOnlyWhenComplete) {
    ScratchDirectory scratch;
    scratch.WriteFile("a.txt", "old");
    EXPECT_TRUE(WriteFileSafely("a.txt", "new"));
    EXPECT_EQ(scratch.ReadFile("a.txt"), "new");

    // The temporary file cannot be made: the target stays as it was.
    std::filesystem::create_directory("a.txt.saving");
    EXPECT_FALSE(WriteFileSafely("a.txt", "newer"));
    EXPECT_EQ(scratch.ReadFile("a.txt"), "new");

    // The target is a directory: the rename fails and the temporary file is removed.
    std::filesystem::create_directory("dir.txt");
    EXPECT_FALSE(WriteFileSafely("dir.txt", "x"));
    EXPECT_TRUE(std::filesystem::is_directory("dir.txt"));
    EXPECT_FALSE(std::filesystem::exists("dir.txt.saving"));
}
