// SPDX-License-Identifier: GPL-3.0-or-later
// The model-info files and the model palette, read by the game's own key chain: every line of
// every model-info file is a key in chain order (a key out of order would be dropped without
// a word), every model has its model-info file and is in the palette, and each model's record
// gives it the role the game expects (names, kinds, sounds, forces and force boxes).
#include <cmath>
#include <map>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "support/ContentTree.h"
#include "assets/MD2Loader.h"
#include "input/Camera.h"
#include "world/ContentText.h"
#include "world/KeyChain.h"
#include "world/LevelLoader.h"
#include "world/ObjectBuildRules.h"

namespace {

class ContentModelInfo : public ContentTree {
protected:
    // The palette records by model file, as the editor reads them.
    std::map<std::string, ModelInfo> Palette() {
        LevelLoader loader;
        loader.Reset(&camera);
        testing::internal::CaptureStdout();
        EXPECT_TRUE(loader.LoadFile(LevelLoader::kModelListFile, ListKind::ModelList));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        std::map<std::string, ModelInfo> records;
        for (const ModelInfo& record : loader.modelListRecords) records[record.modelFile] = record;
        return records;
    }

    // The force box of a force object made from `record`, as the level loader computes it.
    static void ForceBox(const ModelInfo& record, Vector3& boxMin, Vector3& boxMax) {
        MD2Loader model;
        model.SetDrawMode(0);
        ASSERT_TRUE(model.Load(record.modelFile, false)) << record.modelFile;
        model.ComputeBoundingBoxes(false);
        const BoundingBox& box = model.Box(0);
        boxMin = Vector3(box.min[0], box.min[1], box.min[2]) * record.scale;
        boxMax = Vector3(box.max[0], box.max[1], box.max[2]) * record.scale;
        ApplyBoxEdits(record.boxEdits, boxMin, boxMax);
    }

    Camera camera;
};

struct Role {
    const char* model;
    const char* name;
    int kind;
    bool isWorld;
    int sounds;
};

// The roles the game gives objects: creatures by NAME, force objects by TYPE "PSO" (only they
// can be touched or push), static geometry by ISWORLD (only world objects collide).
const Role kRoles[] = {
    {"Data/Models/Creatures/mosquito.md2", "MOSQUITO", 1, false, 1},
    {"Data/Models/Creatures/human.md2", "HUMAN", 2, false, 2},
    {"Data/Models/Creatures/bird.md2", "BIRD", 2, false, 2},
    {"Data/Models/Objects/egg.md2", "EGG", 2, true, 0},
    {"Data/Models/Objects/antimos.md2", "ANTIMOS", 2, true, 0},
    {"Data/Models/Objects/marker.md2", "KEY", 2, true, 0},
    {"Data/Models/Objects/zapper.md2", "ZAPPER", 2, true, 0},
    {"Data/Models/Objects/fan.md2", "FAN", 2, true, 0},
};

}  // namespace

TEST_F(ContentModelInfo, EveryLineOfEveryModelInfoFileIsAKeyInChainOrder) {
    std::vector<std::string> files = FilesUnder("Data/Models", ".md2.ini");
    ASSERT_GE(files.size(), 30u);
    for (const std::string& file : files) {
        std::istringstream text(ReadText(file));
        ModelInfo record = ApplyDefaults(ModelInfo{});
        int step = kChainStart;
        std::string line;
        while (ReadContentLine(text, line)) {
            if (line.empty()) continue;
            EXPECT_NE(ApplyChainLine(record, line, step, ChainFile::ModelInfo, Vector3()), 0)
                << file << ": \"" << line << "\" is not read";
        }
        // The model-info cache finds the entry under its own MODEL= value.
        EXPECT_EQ(record.modelFile + ".ini", file);
    }
}

TEST_F(ContentModelInfo, PaletteHoldsEveryModelAndEveryModelHasItsFiles) {
    std::map<std::string, ModelInfo> palette = Palette();
    std::vector<std::string> infoFiles = FilesUnder("Data/Models", ".md2.ini");
    EXPECT_EQ(palette.size(), infoFiles.size());
    for (const std::string& file : infoFiles) EXPECT_EQ(palette.count(file.substr(0, file.size() - 4)), 1u) << file;
    for (const auto& [model, record] : palette) {
        EXPECT_TRUE(std::filesystem::is_regular_file(model)) << model;
        EXPECT_NE(record.textureFile, "Data/Textures/grey.png") << model << " has no texture of its own";
        EXPECT_TRUE(std::filesystem::is_regular_file(record.textureFile)) << record.textureFile;
        EXPECT_FLOAT_EQ(record.scale, 1.0f) << model << ": one scale for everything";
        for (const std::string& sound : record.soundFiles) EXPECT_TRUE(std::filesystem::is_regular_file(sound)) << sound;
        bool creature = model.find("/Creatures/") != std::string::npos;
        EXPECT_EQ(record.isWorld, !creature) << model << ": furniture, rooms and objects are static geometry";
    }
}

TEST_F(ContentModelInfo, CreaturesAndMissionObjectsHaveTheirRoles) {
    std::map<std::string, ModelInfo> palette = Palette();
    for (const Role& role : kRoles) {
        SCOPED_TRACE(role.model);
        ASSERT_EQ(palette.count(role.model), 1u);
        const ModelInfo& record = palette[role.model];
        EXPECT_EQ(record.name, role.name);
        EXPECT_EQ(record.kind, role.kind);
        EXPECT_EQ(record.isWorld, role.isWorld);
        EXPECT_EQ(static_cast<int>(record.soundFiles.size()), role.sounds);
    }
    // The creatures start looping their idle sets: the human's set 10, the bird's flight.
    EXPECT_TRUE(palette["Data/Models/Creatures/human.md2"].animationGiven);
    EXPECT_EQ(palette["Data/Models/Creatures/human.md2"].animation, 10);
    EXPECT_TRUE(palette["Data/Models/Creatures/human.md2"].loopAnimation);
    EXPECT_EQ(palette["Data/Models/Creatures/bird.md2"].animation, 1);
    EXPECT_TRUE(palette["Data/Models/Creatures/bird.md2"].loopAnimation);

    const ModelInfo& lamp = palette["Data/Models/Objects/zapper.md2"];
    EXPECT_TRUE(lamp.pushForceGiven);
    EXPECT_EQ(lamp.pushForce, 1);
    EXPECT_GT(lamp.pushStrength, 0);
    EXPECT_GT(lamp.gravityRadius, 0.0f);
    const ModelInfo& fan = palette["Data/Models/Objects/fan.md2"];
    EXPECT_EQ(fan.pushForce, 2);
    EXPECT_TRUE(fan.pushDirectionGiven);
    EXPECT_GT(fan.pushDirection.Length(), 0.5f);

    // Exactly one floor mirrors.
    int mirrors = 0;
    for (const auto& [model, record] : palette)
        if (record.reflectionGiven) {
            ++mirrors;
            EXPECT_NE(model.find("_floor.md2"), std::string::npos) << model;
        }
    EXPECT_EQ(mirrors, 1);
}

TEST_F(ContentModelInfo, ForceBoxesCanBeEnteredByTheMosquito) {
    std::map<std::string, ModelInfo> palette = Palette();
    Vector3 low, high;
    // A walking mosquito is kept 0.15 above the floor: an egg on the floor must reach over it.
    ForceBox(palette["Data/Models/Objects/egg.md2"], low, high);
    EXPECT_LT(low.y, 0.15f);
    EXPECT_GT(high.y, 0.3f);
    EXPECT_GT(high.x - low.x, 0.25f);
    // A ring flown through at full speed (10 units a second, a sixth of a unit per frame at
    // 60 frames a second) must not be skipped over, whichever way it is turned.
    ForceBox(palette["Data/Models/Objects/marker.md2"], low, high);
    EXPECT_GT(high.z - low.z, 0.5f);
    EXPECT_GT(high.x - low.x, 0.5f);
    // The plug makes the mosquito sick from a distance, on whichever wall it is.
    ForceBox(palette["Data/Models/Objects/antimos.md2"], low, high);
    EXPECT_GE(high.x - low.x, 4.0f);
    EXPECT_GE(high.z - low.z, 4.0f);
    EXPECT_LT(low.y, -0.2f);
    // The lamp pulls from around it; the fan blows along its direction in front of it.
    ForceBox(palette["Data/Models/Objects/zapper.md2"], low, high);
    EXPECT_GE(high.x - low.x, 3.0f);
    EXPECT_LT(low.y, -1.5f);
    const ModelInfo& fan = palette["Data/Models/Objects/fan.md2"];
    ForceBox(fan, low, high);
    EXPECT_LT(low.z, -3.0f);
    EXPECT_LT(fan.pushDirection.z, 0.0f) << "the draught runs out of the fan's front (-z)";
}
