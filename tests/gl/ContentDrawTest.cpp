// SPDX-License-Identifier: GPL-3.0-or-later
// Every model of the palette and the menu backdrop, created the way a level creates its
// objects (texture upload, model in buffer-object mode) and drawn with the game's object draw:
// each animation set shows a textured model seen from its front.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "assets/MD2Loader.h"
#include "assets/Texture.h"
#include "base/GL.h"
#include "input/Camera.h"
#include "render/ModelDrawing.h"
#include "support/ContentTree.h"
#include "support/GlPixels.h"
#include "world/LevelLoader.h"

namespace {

class ContentDraw : public ContentTree {
protected:
    // Clears to black and looks at the object's box from its front (-z), left and above; from
    // below for a ceiling and from +z for the backdrop, which faces the menu camera.
    static void Frame(const SceneObject& object, const std::string& modelFile) {
        glViewport(0, 0, 640, 480);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);
        glDisable(GL_LIGHTING);
        glDisable(GL_BLEND);
        const BoundingBox& box = object.model->Box(0);
        float centre[3], radius = 0.0f;
        for (int i = 0; i < 3; ++i) {
            centre[i] = (box.max[i] + box.min[i]) * 0.5f * object.scale;
            float half = (box.max[i] - box.min[i]) * 0.5f * object.scale;
            radius += half * half;
        }
        radius = std::max(std::sqrt(radius), 0.01f);
        float direction[3] = {-0.5f, 0.45f, -1.0f};
        if (modelFile.find("ceiling") != std::string::npos) direction[1] = -0.6f;
        if (modelFile.find("/bg.md2") != std::string::npos) direction[0] = direction[1] = 0, direction[2] = 1;
        float length = std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] + direction[2] * direction[2]);
        float distance = radius / std::sin(0.45f) * 1.05f;
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(60.0, 640.0 / 480.0, distance * 0.05, distance * 4.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gluLookAt(centre[0] + direction[0] / length * distance, centre[1] + direction[1] / length * distance,
                  centre[2] + direction[2] / length * distance, centre[0], centre[1], centre[2], 0, 1, 0);
    }
};

}  // namespace

TEST_F(ContentDraw, EveryModelDrawsTexturedInEachOfItsSets) {
    Camera camera;
    LevelLoader level;
    level.Reset(&camera);
    ASSERT_TRUE(level.LoadFile(LevelLoader::kModelListFile, ListKind::ModelList));
    std::vector<ModelInfo> records = level.modelListRecords;
    ModelInfo backdrop = ApplyDefaults(ModelInfo{});
    backdrop.modelFile = "Data/Models/Static/bg.md2";
    backdrop.textureFile = "Data/Textures/bg.jpg";
    records.push_back(backdrop);
    ASSERT_GE(records.size(), 32u);
    Texture::SetFilterMode(2);
    const std::set<std::string> blended = {"Data/Textures/glass.png", "Data/Textures/marker.png"};
    for (ModelInfo& record : records) {
        SCOPED_TRACE(record.modelFile);
        SceneObject* object = level.CreateObject(record);
        ASSERT_NE(object, nullptr);
        ASSERT_TRUE(object->model->IsLoaded());
        EXPECT_EQ(object->model->DrawMode(), 2);
        ASSERT_NE(object->texture, nullptr);
        EXPECT_GT(object->texture->Width(), 0);
        EXPECT_EQ(record.transparent, blended.count(record.textureFile) == 1);
        object->position = Vector3();
        int sets = std::max(1, object->animation.SetCount());
        for (int set = 0; set < sets; ++set) {
            SCOPED_TRACE("set " + std::to_string(set));
            if (object->animation.SetCount() > 1) object->animation.StartSet(set, true);
            Frame(*object, record.modelFile);
            Draw(*object, 0.0);
            FrameCapture frame;
            int covered = 0;
            std::set<int> colours;
            for (int y = 0; y < frame.Height(); ++y)
                for (int x = 0; x < frame.Width(); ++x) {
                    Rgb c = frame.At(x, y);
                    if (c == Rgb{}) continue;
                    ++covered;
                    colours.insert((c.r / 8) << 10 | (c.g / 8) << 5 | (c.b / 8));
                }
            // Seen from the front with back faces culled, the model covers a part of the picture
            // (thin legs and limbs leave much of the box empty) in several colours of its
            // texture: untextured, it would be flat white with lighting off.
            EXPECT_GT(covered, frame.Width() * frame.Height() / 100);
            EXPECT_GE(colours.size(), 4u);
        }
    }
    level.FreeContents();
}
