// SPDX-License-Identifier: GPL-3.0-or-later
#include "world/LevelLoader.h"

#include <filesystem>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "input/Camera.h"
#include "world/ContentText.h"
#include "support/ScratchDirectory.h"

using ::testing::HasSubstr;

namespace {

// The reader prints this exact line once for each line it rejects. Tests concatenate copies of it
// to check how many lines were rejected.
constexpr const char* kUnknown = "LoadLevel - LoadLogic: Unknown cmd\n";

// SetUp stores this as bird.md2's model-info file, at the model path plus ".ini". As the tests
// read it, FPS=1,12 gives fpsValues {12} and SOUND=...,tweet gives soundNames {"tweet"}.
const char* const kBirdInfo =
    "NAME=BIRD\n"
    "TYPE=PSO\n"
    "MODEL=Data/Models/bird.md2\n"
    "TEXTURE=Data/Textures/bird.png\n"
    "SCALE=0.5\n"
    "MROT=10\n"
    "ANIM=1\n"
    "LOOPANIM\n"
    "FPS=1,12\n"
    "PFDIR=0,1,0\n"
    "SOUND=Data/Sounds/tweet.wav,tweet\n";

// The camera sits at (4,5,6) and is handed to Reset, so coordinates that a level block leaves out
// come from it. The error counter restarts at 1 so error.txt entries are numbered from ERROR1.
class LevelLoaderRead : public ::testing::Test {
protected:
    void SetUp() override {
        ComponentLog::errorNumber = 1;
        scratch.WriteFile("Data/Models/bird.md2.ini", kBirdInfo);
        camera.SetPosition(Vector3(4.0f, 5.0f, 6.0f));
        loader.Reset(&camera);
    }

    // Loads `text` as a level file and returns what it printed.
    std::string LoadLevel(const std::string& text, const std::string& name = "level.txt") {
        scratch.WriteFile(name, text);
        testing::internal::CaptureStdout();
        // EXPECT is used rather than ASSERT because gtest's ASSERT macros only work in functions
        // that return void.
        EXPECT_TRUE(loader.LoadFile(name, ListKind::Level));
        return testing::internal::GetCapturedStdout();
    }

    ScratchDirectory scratch;
    Camera camera;
    LevelLoader loader;
};

}  // namespace

// The model info is applied when the MODEL= line is read, and lines after it then override it:
// blue.png replaces bird.png and SCALE=2 replaces 0.5. POSITION=1,2 sets only x and y. After END
// the reader is outside any block and the chain is back at its first step.
TEST_F(LevelLoaderRead, BlockTakesModelInfoThenItsOwnOverrides) {
    const std::string output = LoadLevel(
        "comment outside a block\n"
        "START\n"
        "NAME=SPARROW\n"
        "TYPE=SO\n"
        "MODEL=Data/Models/bird.md2\n"
        "TEXTURE=Data/Textures/blue.png\n"
        "ISPLAYER\n"
        "POSITION=1,2\n"
        "SCALE=2\n"
        "END\n");
    EXPECT_EQ(output, "");
    ASSERT_EQ(loader.levelRecords.size(), 1u);
    const ModelInfo& bird = loader.levelRecords[0];
    EXPECT_EQ(bird.name, "BIRD");  // NAME= and TYPE= before MODEL= are overwritten
    EXPECT_EQ(bird.kind, 2);
    EXPECT_EQ(bird.typeName, "SO");  // the type text itself is the block's
    EXPECT_EQ(bird.modelFile, "Data/Models/bird.md2");
    EXPECT_EQ(bird.textureFile, "Data/Textures/blue.png");
    EXPECT_TRUE(bird.isPlayer);
    EXPECT_FLOAT_EQ(bird.position.x, 1.0f);
    EXPECT_FLOAT_EQ(bird.position.y, 2.0f);
    EXPECT_FLOAT_EQ(bird.position.z, 6.0f);  // the camera's z stays
    EXPECT_FLOAT_EQ(bird.scale, 2.0f);
    EXPECT_TRUE(bird.modelRotationGiven);
    EXPECT_FLOAT_EQ(bird.modelRotation, 10.0f);
    EXPECT_TRUE(bird.loopAnimation);
    EXPECT_EQ(bird.fpsValues, std::vector<int>{12});
    EXPECT_FLOAT_EQ(bird.pushDirection.y, 1.0f);
    EXPECT_EQ(bird.soundNames, std::vector<std::string>{"tweet"});
    EXPECT_EQ(loader.LevelFileName(), "level.txt");
    EXPECT_FALSE(loader.InsideBlock());
    EXPECT_EQ(loader.ChainStep(), 1);
}

TEST_F(LevelLoaderRead, MisplacedAndForeignLinesAreReportedAndSkipped) {
    const std::string output = LoadLevel(
        "START\n"
        "MODEL=Data/Models/bird.md2\n"
        "SCALE=3\n"
        "TEXTURE=Data/Textures/late.png\n"
        "START\n"
        "\n"
        "ENDING soon\n"
        "START\n"
        "END\n");
    EXPECT_EQ(output, std::string(kUnknown) + kUnknown + kUnknown);
    ASSERT_EQ(loader.levelRecords.size(), 2u);
    EXPECT_EQ(loader.levelRecords[0].textureFile, "Data/Textures/bird.png");
    EXPECT_FLOAT_EQ(loader.levelRecords[0].scale, 3.0f);
    // The second block names no model: it keeps the previous one's file but not its values.
    EXPECT_EQ(loader.levelRecords[1].modelFile, "Data/Models/bird.md2");
    // UNDEFINED is the default name of a record that got no model info.
    EXPECT_EQ(loader.levelRecords[1].name, "UNDEFINED");
}

// Every block is the same 37 characters (6 + 27 + 4), so size / 10 is exactly the first block.
// Only that one reads the .ini file. The other nine must get BIRD from the cache, since the file
// has been deleted by then.
TEST_F(LevelLoaderRead, ModelInfoIsReadOnceWhenItNamesItsModel) {
    std::string level;
    for (int i = 0; i < 10; ++i) level += "START\nMODEL=Data/Models/bird.md2\nEND\n";
    LoadLevel(level.substr(0, level.size() / 10));
    std::filesystem::remove("Data/Models/bird.md2.ini");  // later blocks must use the cache
    LoadLevel(level.substr(level.size() / 10));
    ASSERT_EQ(loader.levelRecords.size(), 10u);
    EXPECT_EQ(loader.ModelInfoCache().size(), 1u);
    for (const ModelInfo& record : loader.levelRecords) EXPECT_EQ(record.name, "BIRD");

    // A model-info file that names another model is cached under that name and read anew
    // on every use.
    scratch.WriteFile("Data/Models/egg.md2.ini", "NAME=EGG\nMODEL=Data/Models/egg2.md2\n");
    LoadLevel("START\nMODEL=Data/Models/egg.md2\nEND\nSTART\nMODEL=Data/Models/egg.md2\nEND\n");
    EXPECT_EQ(loader.ModelInfoCache().size(), 3u);
    EXPECT_EQ(loader.levelRecords.back().name, "EGG");
    // The record keeps the model file named in the level, not the other model that the .ini file
    // names.
    EXPECT_EQ(loader.levelRecords.back().modelFile, "Data/Models/egg.md2");
}

// The first, good block comes first, so this checks that its values do not carry into the block
// whose .ini file is missing. The missing file is named in the output.
TEST_F(LevelLoaderRead, MissingModelInfoGivesDefaults) {
    const std::string output =
        LoadLevel("START\nMODEL=Data/Models/bird.md2\nEND\nSTART\nMODEL=none.md2\nEND\n");
    EXPECT_THAT(output, HasSubstr("none.md2.ini"));
    ASSERT_EQ(loader.levelRecords.size(), 2u);
    const ModelInfo& missing = loader.levelRecords[1];
    EXPECT_EQ(missing.name, "UNDEFINED");
    EXPECT_EQ(missing.textureFile, "Data/Textures/grey.png");
    EXPECT_FLOAT_EQ(missing.scale, 1.0f);
    EXPECT_FALSE(missing.modelRotationGiven);
    EXPECT_TRUE(missing.fpsValues.empty());
    EXPECT_EQ(missing.modelFile, "none.md2");
}

// The list kind decides which vector receives the records. The two named list kinds leave the
// level name alone. A kind that is none of these, such as 7, sets the level name but adds no level
// record.
TEST_F(LevelLoaderRead, ListKindsChooseTheList) {
    scratch.WriteFile("Data/Textures/texlist.txt",
                      "START\nTEXTURE=a.png\nEND\nSTART\nTEXTURE=b.png\nEND\n");
    scratch.WriteFile("Data/Models/md2list.txt", "START\nMODEL=Data/Models/bird.md2\nEND\n");
    scratch.WriteFile("other.txt", "START\nEND\n");
    loader.SetLevelFileName("kept.txt");
    EXPECT_TRUE(loader.LoadFile(LevelLoader::kTextureListFile, ListKind::TextureList));
    EXPECT_TRUE(loader.LoadFile(LevelLoader::kModelListFile, ListKind::ModelList));
    EXPECT_EQ(loader.LevelFileName(), "kept.txt");  // the two list files are not levels
    EXPECT_TRUE(loader.LoadFile("other.txt", static_cast<ListKind>(7)));
    EXPECT_EQ(loader.LevelFileName(), "other.txt");

    ASSERT_EQ(loader.textureListRecords.size(), 2u);
    EXPECT_EQ(loader.textureListRecords[1].textureFile, "b.png");
    ASSERT_EQ(loader.modelListRecords.size(), 1u);
    EXPECT_EQ(loader.modelListRecords[0].name, "BIRD");
    EXPECT_TRUE(loader.levelRecords.empty());
}

// A failed open reports the path both on the console and in error.txt, where the number rises with
// each error. It keeps the records already loaded, yet the failed path still becomes the level
// name.
TEST_F(LevelLoaderRead, UnopenableFileIsReportedInErrorLog) {
    LoadLevel("START\nEND\n");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(loader.LoadFile("Data/Level/missing.txt", ListKind::Level));
    EXPECT_FALSE(loader.LoadFile("Data/Level/missing2.txt", ListKind::Level));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "ERROR (LevelLoader): LevelLoader: Couldn't open Data/Level/missing.txt\n\n"
              "ERROR (LevelLoader): LevelLoader: Couldn't open Data/Level/missing2.txt\n\n");
    EXPECT_EQ(scratch.ReadFile("error.txt"),
              "ERROR1(LevelLoader): LevelLoader: Couldn't open Data/Level/missing.txt\n\n"
              "ERROR2(LevelLoader): LevelLoader: Couldn't open Data/Level/missing2.txt\n\n");
    EXPECT_EQ(loader.levelRecords.size(), 1u);
    EXPECT_EQ(loader.LevelFileName(), "Data/Level/missing2.txt");
}

// A file that ends inside a block reports it, drops the half-read block, and leaves the reader
// outside any block. The next file's START is therefore read as a fresh block.
TEST_F(LevelLoaderRead, UnfinishedBlockDoesNotRunIntoTheNextFile) {
    const std::string output = LoadLevel("START\nMODEL=Data/Models/bird.md2\nSCALE=9\n");
    EXPECT_THAT(output, HasSubstr("ends inside a block"));
    EXPECT_TRUE(loader.levelRecords.empty());
    EXPECT_FALSE(loader.InsideBlock());
    EXPECT_EQ(LoadLevel("START\nTEXTURE=x.png\nEND\n", "next.txt"), "");
    ASSERT_EQ(loader.levelRecords.size(), 1u);
    EXPECT_EQ(loader.levelRecords[0].textureFile, "x.png");
}

// Lines ending in \r\n are accepted. A line over the limit is never applied, even in part: the
// texture is the in-limit one. In the model info, the overlong NAME and SCALE lines are skipped,
// leaving "short" and the default scale of 1.
TEST_F(LevelLoaderRead, OverlongLinesAreNeverApplied) {
    const std::string longest(kMaxLineLength - 8, 'a');  // "TEXTURE=" + this: 1999 characters
    const std::string tooLong(kMaxLineLength, 'b');
    const std::string output = LoadLevel("START" + tooLong + "\n"
                                         "START\r\n"
                                         "TEXTURE=" + tooLong + "\r\n"
                                         "TEXTURE=" + longest + "\r\n"
                                         "END" + tooLong + "\n"
                                         "END\r\n");
    EXPECT_EQ(output, std::string(kUnknown) + kUnknown);
    ASSERT_EQ(loader.levelRecords.size(), 1u);
    EXPECT_EQ(loader.levelRecords[0].textureFile, longest);

    scratch.WriteFile("Data/Models/long.md2.ini",
                      "NAME=" + tooLong + "\nNAME=short\nSCALE=" + tooLong + "\n");
    LoadLevel("START\nMODEL=Data/Models/long.md2\nEND\n");
    EXPECT_EQ(loader.levelRecords.back().name, "short");
    EXPECT_FLOAT_EQ(loader.levelRecords.back().scale, 1.0f);
}

// After START and MODEL the chain is at step 4. Reset clears the block state, the file name, the
// new-map number and the object counter, but the model-info cache survives with its one entry.
TEST_F(LevelLoaderRead, ResetStartsOverButKeepsRecords) {
    LoadLevel("START\nMODEL=Data/Models/bird.md2\n");
    loader.SetLevelFileName("x.txt");
    loader.ProcessLine("START", ListKind::Level);
    loader.ProcessLine("MODEL=Data/Models/bird.md2", ListKind::Level);
    EXPECT_TRUE(loader.InsideBlock());
    EXPECT_EQ(loader.ChainStep(), 4);
    loader.Reset(&camera);
    EXPECT_FALSE(loader.InsideBlock());
    EXPECT_EQ(loader.ChainStep(), 1);
    EXPECT_EQ(loader.LevelFileName(), "");
    EXPECT_EQ(loader.NewMapNumber(), 0);
    EXPECT_EQ(loader.ObjectCounter(), 0);
    EXPECT_EQ(loader.ModelInfoCache().size(), 1u);
}
