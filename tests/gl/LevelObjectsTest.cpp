// SPDX-License-Identifier: GPL-3.0-or-later
// Scene objects made from level records with real MD2 models and image textures, and levels
// saved and read back through them.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <FreeImage.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "assets/MD2Loader.h"
#include "assets/Texture.h"
#include "game/GameMenu.h"
#include "input/Camera.h"
#include "support/ScratchDirectory.h"
#include "world/ForceObject.h"
#include "world/LevelLoader.h"

using ::testing::HasSubstr;

namespace {

// Tests that LevelLoader turns level records into scene objects that share models and textures,
// sorts them into lists by transparency, kind, player flag and world flag, and saves a level that
// reads back to the same objects. SetUp writes two small MD2 models and two PNG images, built byte
// by byte, and an ini file per model. It then points the loader at a camera with Reset, which has
// to come before any loading. LoadAndCreate reads a level text and calls CreateObject on each
// record in file order, which fixes ids and instance names, and keeps what was printed meanwhile
// in levelOutput.
struct Frame {
    const char* name;
    std::vector<std::uint8_t> xyz;  // three packed coordinates per vertex
};

// Writes the value little-endian, low byte first: 258 becomes 02 01 00 00.
void Put32(std::vector<std::uint8_t>& out, std::int32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
// Only the low 16 bits are kept, low byte first, so 65536 would be written as 00 00.
void Put16(std::vector<std::uint8_t>& out, int value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}
// Copies the float's bit pattern into an integer and writes it like any other 32-bit field.
void PutFloat(std::vector<std::uint8_t>& out, float value) {
    std::int32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    Put32(out, bits);
}

// A one-triangle MD2 model whose frames hold the given packed vertices (scale 1, no
// translation), so its coordinates are the byte values.
void WriteModel(const std::string& path, const std::vector<Frame>& frames) {
    // Takes the vertex count from the first frame, so frames must not be empty and every frame
    // needs the same number of coordinates. A frame is 12 bytes of scale, 12 of translation and 16
    // of name (40 bytes), plus 4 bytes per vertex: three vertices give 52.
    const int vertices = static_cast<int>(frames[0].xyz.size() / 3);
    const int frameSize = 40 + 4 * vertices;
    // The header is 17 four-byte fields (68 bytes). One texture coordinate of two shorts takes 4
    // bytes, and one triangle of six shorts takes 12.
    const int offsetST = 68, offsetTris = offsetST + 4, offsetFrames = offsetTris + 12;
    const int end = offsetFrames + frameSize * static_cast<int>(frames.size());
    std::vector<std::uint8_t> out;
    // Fields follow the MD2 header order: identifier, version 8, an 8 x 8 skin, frame size, 0
    // skins, vertex count, 1 texture coordinate, 1 triangle, 0 GL commands and frame count. The
    // offsets follow; skins share offsetST because there are none, and GL commands and end both
    // point past the last frame.
    const std::int32_t header[] = {0x32504449, 8,  8,          8,           frameSize,
                                   0,          vertices, 1,     1,           0,
                                   static_cast<std::int32_t>(frames.size()), offsetST,
                                   offsetST,   offsetTris, offsetFrames, end, end};
    for (std::int32_t value : header) Put32(out, value);
    Put16(out, 0);  // one texture coordinate
    Put16(out, 0);
    // The one triangle joins vertices 0, 1 and 2, and all three of its corners use texture
    // coordinate 0.
    for (int corner : {0, 1, 2}) Put16(out, corner);
    for (int i = 0; i < 3; ++i) Put16(out, 0);
    for (const Frame& frame : frames) {
        // Scale (1, 1, 1) and translation (0, 0, 0) make each decoded coordinate equal its byte.
        for (int i = 0; i < 3; ++i) PutFloat(out, 1.0f);
        for (int i = 0; i < 3; ++i) PutFloat(out, 0.0f);
        // The name field is zero-filled to 16 bytes and copied with at most 15 characters, so it
        // always ends in a zero byte.
        char name[16] = {};
        std::strncpy(name, frame.name, sizeof name - 1);
        out.insert(out.end(), name, name + sizeof name);
        for (std::size_t v = 0; v < frame.xyz.size(); v += 3) {
            out.insert(out.end(), frame.xyz.begin() + static_cast<long>(v),
                       frame.xyz.begin() + static_cast<long>(v) + 3);
            out.push_back(0);  // normal index
        }
    }
    // The temporary stream closes at the end of the statement, so the file is complete before any
    // loader opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(out.data()),
                                                static_cast<std::streamsize>(out.size()));
}

// A 2 x 2 PNG; with `alpha` one pixel is half transparent.
void WriteImage(const std::string& path, bool alpha) {
    // Each row holds two pixels, so 6 bytes are filled at 24 bits and 8 at 32. Every channel
    // becomes 200, and then the first pixel's alpha in each row becomes 128.
    FIBITMAP* image = FreeImage_Allocate(2, 2, alpha ? 32 : 24);
    for (unsigned y = 0; y < 2; ++y) {
        BYTE* row = FreeImage_GetScanLine(image, static_cast<int>(y));
        std::memset(row, 200, alpha ? 8 : 6);
        if (alpha) row[FI_RGBA_ALPHA] = 128;
    }
    FreeImage_Save(FIF_PNG, image, path.c_str(), 0);
    FreeImage_Unload(image);
}

class LevelObjects : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories("Data/Models");
        std::filesystem::create_directories("Data/Textures");
        // Frames 0 and 1 form the set "stand", frame 2 the set "fly"; the box over all
        // frames spans MD2 x 0..10, y 0..10, z 0..40, i.e. box x 0..10, y 0..40, z 0..10.
        WriteModel("Data/Models/fan.md2", {{"stand001", {0, 0, 0, 10, 0, 0, 0, 10, 20}},
                                           {"stand002", {0, 0, 0, 10, 0, 0, 0, 10, 20}},
                                           {"fly001", {0, 0, 0, 10, 0, 0, 0, 10, 40}}});
        // The tree has one frame, and that frame's vertices span 0..4, 0..4 and 0..8.
        WriteModel("Data/Models/tree.md2", {{"idle001", {0, 0, 0, 4, 4, 4, 2, 2, 8}}});
        WriteImage("Data/Textures/solid.png", false);
        WriteImage("Data/Textures/glass.png", true);
        // TYPE=PSO makes the fan a force object. The box edits and the push keys are then applied
        // to the model box scaled by 2: y 40 x 2 = 80, and "*,2" gives 160. PFDIR (0,3,4) is made
        // unit, ANIM=1 starts set 1, and FPS=1,11 gives set 1 eleven frames per second. The two
        // SOUND lines name files that do not exist.
        scratch.WriteFile("Data/Models/fan.md2.ini",
                          "NAME=BIRD\nTYPE=PSO\nMODEL=Data/Models/fan.md2\n"
                          "TEXTURE=Data/Textures/solid.png\nSCALE=2\nMROT=15\nANIM=1\n"
                          "LOOPANIM\nFPS=1,11\nPFORCE=3\nPFSTRENGTH=7\nPFGRAVRAD=1.5\n"
                          "PFDIR=0,3,4\nFBMAXY=*,2\nFBMINZ=+,-1\nSOUND=a.wav,flap\n"
                          "SOUND=b.wav,caw\nFX_REFLECTION,0.6\n");
        // TYPE=SO and ISWORLD put tree objects in the static and world lists, and NAME=EGG gives
        // them the Egg creature kind.
        scratch.WriteFile("Data/Models/tree.md2.ini",
                          "NAME=EGG\nTYPE=SO\nMODEL=Data/Models/tree.md2\n"
                          "TEXTURE=Data/Textures/solid.png\nISWORLD\nANIM=1\n");
        // Player records without POSITION= take this camera position (x 5) and this up vector (z
        // 1).
        camera.SetAll(Vector3(5.0f, 6.0f, 7.0f), Vector3(0.0f, 0.0f, -1.0f),
                      Vector3(0.0f, 0.0f, 1.0f));
        loader.Reset(&camera);
    }

    // Reads `text` as the level file and creates all its objects.
    void LoadAndCreate(LevelLoader& into, const std::string& text) {
        scratch.WriteFile("Data/Level/level.txt", text);
        // Loading and creation both print, so both run while stdout is captured.
        testing::internal::CaptureStdout();
        ASSERT_TRUE(into.LoadFile("Data/Level/level.txt", ListKind::Level));
        for (ModelInfo& record : into.levelRecords) into.CreateObject(record);
        levelOutput = testing::internal::GetCapturedStdout();
    }

    ScratchDirectory scratch;
    Camera camera;
    LevelLoader loader;
    std::string levelOutput;
};

// Two fan records and two tree records. The second of each uses glass.png, whose alpha makes it
// transparent. The second fan's MROT=99 and FPS=1,50 are model-level keys, and the checks below
// show the first record's values in force. Both trees are players, and only the second has a
// position.
const char* const kLevel =
    "START\nMODEL=Data/Models/fan.md2\nPOSITION=1,2,3\nEND\n"
    "START\nMODEL=Data/Models/fan.md2\nTEXTURE=Data/Textures/glass.png\nPOSITION=4,0,0\n"
    "MROT=99\nFPS=1,50\nEND\n"
    "START\nMODEL=Data/Models/tree.md2\nISPLAYER\nSCALE=0.5\nROTONCEY=45\nEND\n"
    "START\nMODEL=Data/Models/tree.md2\nTEXTURE=Data/Textures/glass.png\nISPLAYER\n"
    "POSITION=9,9,9\nEND\n";

}  // namespace

TEST_F(LevelObjects, RecordsBecomeObjectsSharingModelsAndTextures) {
    LoadAndCreate(loader, kLevel);
    // The only lines are the sound system's reports of the two WAV files that do not exist.
    std::istringstream lines(levelOutput);
    std::string line;
    int missingSounds = 0;
    while (std::getline(lines, line)) {
        // rfind with start 0 matches only at the start, so each line must begin with this text.
        EXPECT_EQ(line.rfind("alut couldn't open file: ", 0), 0u) << line;
        ++missingSounds;
    }
    EXPECT_EQ(missingSounds, 2);
    // allObjects follows record order, so indices 0..3 are the four records above.
    ASSERT_EQ(loader.allObjects.size(), 4u);
    SceneObject* fan1 = loader.allObjects[0];
    SceneObject* fan2 = loader.allObjects[1];
    SceneObject* tree1 = loader.allObjects[2];
    SceneObject* tree2 = loader.allObjects[3];

    // One model and one texture per file name, shared.
    EXPECT_EQ(loader.models.size(), 2u);
    EXPECT_EQ(loader.textures.size(), 2u);
    EXPECT_EQ(fan1->model, fan2->model);
    EXPECT_EQ(fan1->model, loader.models[0]);
    EXPECT_EQ(tree1->texture, fan1->texture);
    EXPECT_EQ(tree2->texture, fan2->texture);
    EXPECT_TRUE(fan2->texture->HasAlpha());
    EXPECT_FALSE(fan1->texture->HasAlpha());
    EXPECT_TRUE(loader.levelRecords[1].transparent);
    // The split between transparent and opaque follows the texture's alpha, and each list keeps
    // creation order.
    EXPECT_EQ(loader.transparentObjects, (std::vector<SceneObject*>{fan2, tree2}));
    EXPECT_EQ(loader.opaqueObjects, (std::vector<SceneObject*>{fan1, tree1}));

    // Model-level keys come from the first record of a model only.
    EXPECT_TRUE(fan1->model->modelRotation);
    EXPECT_FLOAT_EQ(fan1->model->modelRotationAngle, 15.0f);
    // Set 0 is "stand" (frames 0 and 1) and set 1 is "fly" (frame 2); FPS=1,11 changed only set 1.
    ASSERT_EQ(fan1->model->AnimationSets().size(), 2u);
    EXPECT_EQ(fan1->model->AnimationSets()[1].fps, 11);
    // models[1] is the tree model, loaded second.
    EXPECT_TRUE(loader.models[1]->IsStatic());
    EXPECT_FALSE(fan1->model->IsStatic());

    // Ids and instance names in creation order.
    const char* const names[] = {"fan_1", "fan_2", "tree_3", "tree_4"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(loader.allObjects[static_cast<std::size_t>(i)]->id, i + 1);
        EXPECT_EQ(loader.allObjects[static_cast<std::size_t>(i)]->instanceName, names[i]);
        EXPECT_EQ(loader.levelRecords[static_cast<std::size_t>(i)].instanceName, names[i]);
    }
    EXPECT_EQ(loader.ObjectCounter(), 4);

    // Two players: both listed, the first created is the player.
    EXPECT_EQ(loader.playerObjects, (std::vector<SceneObject*>{tree1, tree2}));
    EXPECT_TRUE(tree1->isPlayer && tree2->isPlayer && !fan1->isPlayer);
    EXPECT_FLOAT_EQ(tree1->position.x, 5.0f);  // ISPLAYER without POSITION=: the camera's
    EXPECT_FLOAT_EQ(tree2->position.x, 9.0f);
    EXPECT_FLOAT_EQ(tree1->upVector.z, 1.0f);

    // Kinds and the lists by kind and world flag.
    EXPECT_EQ(loader.forceObjects.size(), 2u);
    EXPECT_EQ(loader.otherForceObjects.size(), 2u);
    EXPECT_TRUE(loader.worldForceObjects.empty());
    EXPECT_EQ(loader.staticObjects, (std::vector<SceneObject*>{tree1, tree2}));
    EXPECT_EQ(loader.worldObjects, (std::vector<SceneObject*>{tree1, tree2}));
    EXPECT_EQ(loader.otherObjects, (std::vector<SceneObject*>{fan1, fan2}));
    EXPECT_TRUE(fan1->isForceObject && !tree1->isForceObject);
    EXPECT_EQ(fan1->creatureKind, Bird);
    EXPECT_EQ(tree1->creatureKind, Egg);

    // Force box from the model box times the scale, then the edits.
    auto* force = static_cast<ForceObject*>(fan1);
    EXPECT_FLOAT_EQ(force->boxMax.x, 20.0f);
    EXPECT_FLOAT_EQ(force->boxMax.y, 160.0f);  // 40 x scale 2, then "*" 2
    EXPECT_FLOAT_EQ(force->boxMax.z, 20.0f);
    EXPECT_FLOAT_EQ(force->boxMin.z, -1.0f);  // 0, then "+" -1
    EXPECT_FLOAT_EQ(force->pushDirection.y, 0.6f);  // (0, 3, 4) of length 5 made unit
    EXPECT_FLOAT_EQ(force->pushDirection.z, 0.8f);
    EXPECT_FLOAT_EQ(force->pushStrength, 7.0f);
    EXPECT_EQ(force->pushForce, 3);
    EXPECT_FLOAT_EQ(force->gravityRadius, 1.5f);

    // Per-object values.
    EXPECT_TRUE(fan1->reflection.on);
    EXPECT_FLOAT_EQ(fan1->reflection.strength, 0.6f);
    EXPECT_FALSE(tree1->reflection.on);
    EXPECT_TRUE(tree1->yawOnceSet);
    EXPECT_FLOAT_EQ(tree1->yawOnce, 45.0f);
    EXPECT_FLOAT_EQ(tree1->scale, 0.5f);
    EXPECT_FLOAT_EQ(fan1->scale, 2.0f);
    ASSERT_EQ(fan1->sounds.SoundCount(), 2);
    EXPECT_EQ(fan1->sounds.SoundName(0), "flap");
    EXPECT_EQ(fan1->sounds.SoundFile(1), "b.wav");

    // Each object has its own copy of the sets; ANIM= starts a set, one past the last is 0.
    EXPECT_EQ(fan1->animation.SetCount(), 2);
    EXPECT_TRUE(fan1->animation.animating);
    // ANIM=1 started set 1, and LOOPANIM set loop.
    EXPECT_EQ(fan1->animation.currentSet, 1);
    EXPECT_TRUE(fan1->animation.loop);
    EXPECT_EQ(tree1->animation.SetCount(), 1);
    EXPECT_EQ(tree1->animation.currentSet, 0);
    // Changing fan1's copy must leave fan2's set 0 at its loaded rate of 6.
    fan1->animation.sets[0].fps = 99;
    EXPECT_EQ(fan2->animation.sets[0].fps, 6);
}

TEST_F(LevelObjects, ForceObjectWithoutDirectionAndEditorObjectsContinueIds) {
    // Replaces the tree ini before loading. With TYPE=PSO and no PFDIR the push direction stays
    // zero. "=" sets box max x to -2, the unknown "?" leaves box min x at 0, and NAME=x matches no
    // creature.
    scratch.WriteFile("Data/Models/tree.md2.ini",
                      "NAME=x\nTYPE=PSO\nMODEL=Data/Models/tree.md2\nFBMAXX==,-2\n"
                      "FBMINX=?,5\n");
    LoadAndCreate(loader, "START\nMODEL=Data/Models/tree.md2\nEND\n");
    auto* force = static_cast<ForceObject*>(loader.allObjects.at(0));
    EXPECT_FLOAT_EQ(force->pushDirection.Length(), 0.0f);
    EXPECT_FLOAT_EQ(force->boxMax.x, -2.0f);
    EXPECT_FLOAT_EQ(force->boxMin.x, 0.0f);  // an unknown operator changes nothing
    EXPECT_EQ(force->creatureKind, NoCreature);

    // A copied record, as an editor palette would hold one. CreateObject takes it by reference,
    // continues the id count from 1 to 2, writes the new name into the copy and reuses the model
    // already loaded.
    ModelInfo paletteRecord = loader.levelRecords[0];
    SceneObject* added = loader.CreateObject(paletteRecord);
    EXPECT_EQ(added->id, 2);
    EXPECT_EQ(paletteRecord.instanceName, "tree_2");
    EXPECT_EQ(loader.models.size(), 1u);
}

TEST_F(LevelObjects, SavedLevelReadsBackToTheSameObjects) {
    LoadAndCreate(loader, kLevel);
    // Edits as the editor makes them: move, scale, turn and widen a box.
    loader.allObjects[0]->position = Vector3(-1.5f, 0.25f, 100.0f);
    loader.allObjects[1]->scale = 3.0f;
    loader.allObjects[3]->yawOnceSet = true;
    loader.allObjects[3]->yawOnce = -90.0f;
    static_cast<ForceObject*>(loader.allObjects[1])->boxMin.y = -7.5f;
    // SaveLevel writes to this name instead of the file that was loaded.
    loader.SetLevelFileName("Data/Level/saved.txt");
    ASSERT_TRUE(loader.SaveLevel());

    // A fresh loader, reset with the same camera, so positions taken from the camera match.
    LevelLoader reread;
    reread.Reset(&camera);
    LoadAndCreate(reread, scratch.ReadFile("Data/Level/saved.txt"));
    EXPECT_EQ(levelOutput, "");
    ASSERT_EQ(reread.allObjects.size(), loader.allObjects.size());
    for (std::size_t i = 0; i < loader.allObjects.size(); ++i) {
        SCOPED_TRACE(i);
        const SceneObject& before = *loader.allObjects[i];
        const SceneObject& after = *reread.allObjects[i];
        EXPECT_EQ(after.id, before.id);
        EXPECT_EQ(after.instanceName, before.instanceName);
        EXPECT_EQ(after.model->Path(), before.model->Path());
        EXPECT_EQ(after.texture->Path(), before.texture->Path());
        EXPECT_FLOAT_EQ(after.position.x, before.position.x);
        EXPECT_FLOAT_EQ(after.position.y, before.position.y);
        EXPECT_FLOAT_EQ(after.position.z, before.position.z);
        EXPECT_FLOAT_EQ(after.scale, before.scale);
        EXPECT_EQ(after.isPlayer, before.isPlayer);
        EXPECT_EQ(after.isForceObject, before.isForceObject);
        EXPECT_EQ(after.yawOnceSet, before.yawOnceSet);
        EXPECT_FLOAT_EQ(after.yawOnce, before.yawOnce);
        EXPECT_EQ(after.reflection.on, before.reflection.on);
        EXPECT_FLOAT_EQ(after.reflection.strength, before.reflection.strength);
        EXPECT_FLOAT_EQ(after.model->modelRotationAngle, before.model->modelRotationAngle);
        if (before.isForceObject) {
            const auto& boxBefore = static_cast<const ForceObject&>(before);
            const auto& boxAfter = static_cast<const ForceObject&>(after);
            // All six sides are compared, so fan2's edited boxMin.y of -7.5 has to survive the
            // save.
            const float sides[][2] = {{boxAfter.boxMin.x, boxBefore.boxMin.x},
                                      {boxAfter.boxMin.y, boxBefore.boxMin.y},
                                      {boxAfter.boxMin.z, boxBefore.boxMin.z},
                                      {boxAfter.boxMax.x, boxBefore.boxMax.x},
                                      {boxAfter.boxMax.y, boxBefore.boxMax.y},
                                      {boxAfter.boxMax.z, boxBefore.boxMax.z}};
            for (const auto& side : sides) EXPECT_FLOAT_EQ(side[0], side[1]);
        }
    }
    EXPECT_EQ(reread.playerObjects.size(), 2u);
    // The first player created is tree_3, whose id is 3.
    EXPECT_EQ(reread.playerObjects[0]->id, 3);
}

TEST_F(LevelObjects, UnloadingFreesTheLevelAndStartsAFreshOne) {
    GameMenu game;
    // GameMenu holds its own loader, which needs the camera before loading, just as in SetUp.
    game.Level().Reset(&camera);
    scratch.WriteFile("Data/Level/level.txt", kLevel);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(game.Level().LoadFile("Data/Level/level.txt", ListKind::Level));
    for (ModelInfo& record : game.Level().levelRecords) game.Level().CreateObject(record);
    // Going from the running level to the main menu unloads the level, which prints the messages
    // checked below.
    game.SetState(GameMenu::kRunningLevelState);
    game.SetState(GameMenu::kMainMenuState);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_THAT(output, HasSubstr("Garbage Collector at work ;-)\n"));
    EXPECT_THAT(output, HasSubstr("tex deleted\n"));
    EXPECT_TRUE(game.Level().allObjects.empty());
    EXPECT_TRUE(game.Level().levelRecords.empty());
    EXPECT_EQ(game.Level().ObjectCounter(), 0);
    EXPECT_EQ(game.Level().LevelFileName(), "");
}

TEST_F(LevelObjects, MissingModelAndTextureFilesStillGiveAnObject) {
    // A defaulted record whose model and texture files do not exist. It asks for next animation 3
    // on a model that has no sets.
    ModelInfo record = ApplyDefaults(ModelInfo());
    record.modelFile = "Data/Models/gone.md2";
    record.textureFile = "Data/Textures/gone.png";
    record.kind = Force;
    record.animationGiven = true;
    record.nextAnimationGiven = true;
    record.nextAnimation = 3;
    SceneObject* object = loader.CreateObject(record);
    ASSERT_NE(object, nullptr);
    EXPECT_FALSE(object->model->IsLoaded());
    EXPECT_EQ(object->animation.SetCount(), 0);
    EXPECT_FLOAT_EQ(static_cast<ForceObject*>(object)->boxMax.Length(), 0.0f);
    // The name still comes from the missing file's stem, and ids start at 1 in a fresh loader.
    EXPECT_EQ(object->instanceName, "gone_1");
    // A texture that did not load gives no alpha, so the object counts as opaque.
    EXPECT_EQ(loader.opaqueObjects.size(), 1u);
}
