// SPDX-License-Identifier: GPL-3.0-or-later
// Content paths that are not regular files (a folder, /dev/zero, a FIFO) are refused by every
// reader exactly like a missing file: reported, skipped, no exception, no endless read, no wait
// for a writer.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "input/Camera.h"
#include "world/ContentText.h"
#include "world/LevelLoader.h"
#include "world/Mission.h"
#include "support/ScratchDirectory.h"

using ::testing::HasSubstr;

namespace {

enum class Kind { kFolder, kZeroDevice, kFifo };

const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::kFolder: return "folder";
        case Kind::kZeroDevice: return "/dev/zero";
        case Kind::kFifo: return "FIFO";
    }
    return "";
}

// Puts a non-regular file of `kind` at `path`, creating the folders above it.
void MakeNonRegular(Kind kind, const std::string& path) {
    // The parent folders have to exist before the folder, symlink or FIFO can be made at the path.
    // For the folder kind, the second call also creates the last folder.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    switch (kind) {
        case Kind::kFolder: std::filesystem::create_directories(path); break;
        // The path is a symlink that resolves to /dev/zero, so the reader sees an endless stream
        // of zero bytes rather than a regular file.
        case Kind::kZeroDevice: std::filesystem::create_symlink("/dev/zero", path); break;
        // With mode 0600 only the owner can read and write. Opening a FIFO for reading blocks
        // until a writer opens it, and that is the wait every reader must avoid.
        case Kind::kFifo: ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << path; break;
    }
}

// Describes one reader under test. `what` names it in failure labels, and `path` is where the
// non-regular entry is placed before `run` is called.
struct Reader {
    const char* what;
    std::string path;  // where the non-regular file goes
    // Runs the reader and checks its outcome; `kind` labels the failures.
    std::function<void(const std::string& kind)> run;
};

class NonRegularContent : public ::testing::TestWithParam<Kind> {
protected:
    // Resets the shared error counter before each test. The first logged error is then numbered 1,
    // which the mission-skip test compares against literally.
    void SetUp() override { ComponentLog::errorNumber = 1; }
    ScratchDirectory scratch;
};

TEST_P(NonRegularContent, EveryReaderRefusesItLikeAMissingFile) {
    const Kind kind = GetParam();
    // All level-loader readers share this camera. Each loader is Reset against it before LoadFile.
    Camera camera;
    // The lambdas capture `camera` and this fixture's `scratch` by reference. They are called only
    // inside the loop below, while both are alive.
    const Reader readers[] = {
        {"level", "Data/Level/odd.txt",
         [&](const std::string& k) {
             LevelLoader loader;
             loader.Reset(&camera);
             // The loader refuses the path: it returns false and adds no level records.
             EXPECT_FALSE(loader.LoadFile("Data/Level/odd.txt", ListKind::Level)) << k;
             EXPECT_TRUE(loader.levelRecords.empty()) << k;
         }},
        {"model list", LevelLoader::kModelListFile,
         [&](const std::string& k) {
             LevelLoader loader;
             loader.Reset(&camera);
             EXPECT_FALSE(loader.LoadFile(LevelLoader::kModelListFile, ListKind::ModelList)) << k;
         }},
        {"texture list", LevelLoader::kTextureListFile,
         [&](const std::string& k) {
             LevelLoader loader;
             loader.Reset(&camera);
             EXPECT_FALSE(loader.LoadFile(LevelLoader::kTextureListFile, ListKind::TextureList))
                 << k;
         }},
        {"model-info", "Data/Models/odd.md2.ini",
         [&](const std::string& k) {
             // The model-info file is not opened directly. The level names Data/Models/odd.md2,
             // and the non-regular entry sits at that path plus ".ini".
             scratch.WriteFile("Data/Level/uses_odd.txt",
                               "START\nMODEL=Data/Models/odd.md2\nSCALE=2\nEND\n");
             LevelLoader loader;
             loader.Reset(&camera);
             // The level itself still loads. Only the model's info is refused, so the record keeps
             // the name UNDEFINED while the level's own SCALE=2 still applies.
             EXPECT_TRUE(loader.LoadFile("Data/Level/uses_odd.txt", ListKind::Level)) << k;
             ASSERT_EQ(loader.levelRecords.size(), 1u) << k;
             EXPECT_EQ(loader.levelRecords[0].name, "UNDEFINED") << k;
             EXPECT_EQ(loader.levelRecords[0].scale, 2.0f) << k;
         }},
        {"mission list", Mission::kMissionListFile,
         [&](const std::string& k) {
             Mission mission;
             // With an unreadable mission list, LoadMissions reports failure and holds no
             // missions.
             EXPECT_FALSE(mission.LoadMissions()) << k;
             EXPECT_TRUE(mission.Missions().empty()) << k;
         }},
    };
    // Each reader starts with no Data tree and no error.txt. A leftover entry from an earlier
    // reader can then neither satisfy nor break this one's check.
    for (const Reader& reader : readers) {
        const std::string label = std::string(KindName(kind)) + " as " + reader.what;
        std::filesystem::remove_all("Data");
        std::filesystem::remove("error.txt");
        MakeNonRegular(kind, reader.path);
        // Stdout is captured so the test can check that the reader's report names the refused
        // path.
        testing::internal::CaptureStdout();
        reader.run(label);
        const std::string console = testing::internal::GetCapturedStdout();
        EXPECT_THAT(console, HasSubstr("Couldn't open " + reader.path)) << label;
    }
}

// Only the non-regular b.txt is skipped. a.txt and c.txt still load in list order, so C is the
// second mission, but LoadMissions returns false.
TEST_P(NonRegularContent, ListedMissionFileIsSkippedAndTheRestRead) {
    scratch.WriteFile("Data/Mission/a.txt", "START\nNAME=A\nEND\n");
    scratch.WriteFile("Data/Mission/c.txt", "START\nNAME=C\nEND\n");
    MakeNonRegular(GetParam(), "Data/Mission/b.txt");
    scratch.WriteFile(Mission::kMissionListFile,
                      "Data/Mission/a.txt\nData/Mission/b.txt\nData/Mission/c.txt");
    Mission mission;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(mission.LoadMissions());
    // The console output is thrown away; the check is made on error.txt instead.
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(mission.Missions().size(), 2u);
    EXPECT_EQ(mission.Missions()[1].name, "C");
    // Because SetUp reset the counter, the one logged error is numbered 1.
    EXPECT_EQ(scratch.ReadFile("error.txt"),
              "ERROR1(Mission): Mission: Couldn't open Data/Mission/b.txt\n");
}

// The generator gives each instance a readable suffix, for example
// Kinds/NonRegularContent.EveryReaderRefusesItLikeAMissingFile/Fifo. The trailing return only
// covers a value outside the enum.
INSTANTIATE_TEST_SUITE_P(Kinds, NonRegularContent,
                         ::testing::Values(Kind::kFolder, Kind::kZeroDevice, Kind::kFifo),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                             switch (info.param) {
                                 case Kind::kFolder: return std::string("Folder");
                                 case Kind::kZeroDevice: return std::string("DevZero");
                                 case Kind::kFifo: return std::string("Fifo");
                             }
                             return std::string();
                         });

// A stream that fails mid-read (here: a folder opened without the regular-file check) ends the
// line reader quietly instead of throwing out of it.
TEST(ContentText, ReadErrorEndsTheStreamWithoutThrowing) {
    ScratchDirectory scratch;
    std::filesystem::create_directories("folder");
    // Opening the folder succeeds, as the ASSERT requires; only the read that follows fails.
    std::ifstream folder("folder");
    ASSERT_TRUE(folder.is_open());
    // The line starts non-empty, so the test proves ReadContentLine clears it when the read fails.
    std::string line = "left over";
    bool more = true;
    EXPECT_NO_THROW(more = ReadContentLine(folder, line));
    EXPECT_FALSE(more);
    EXPECT_TRUE(line.empty());
    // The failed read leaves badbit set, not only eof or failbit.
    EXPECT_TRUE(folder.bad());
    // A second call on the already bad stream still returns false rather than throwing.
    EXPECT_FALSE(ReadContentLine(folder, line));
}

}  // namespace
