// SPDX-License-Identifier: GPL-3.0-or-later
// The culler on real objects in a GL context: the three methods on one scene, the staged
// drawing with view blockers and force boxes, the see-through fade.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Application.h"
#include "assets/Lights.h"
#include "base/GL.h"
#include "input/Camera.h"
#include "render/Culler.h"
#include "render/ModelDrawing.h"
#include "support/GlPixels.h"
#include "support/ScratchDirectory.h"
#include "world/LevelLoader.h"

namespace {

const std::string kEgg = "Data/Models/Objects/egg.md2";        // about 0.15 wide, 0.22 high
const std::string kChair = "Data/Models/Furniture/chair.md2";   // 0.44 wide, 0.97 high
const std::string kWindow = "Data/Models/Rooms/window.md2";    // glass: transparent
const std::string kBird = "Data/Models/Creatures/bird.md2";    // a force object

std::string Block(const std::string& model, const std::string& position) {
    return "START\nMODEL=" + model + "\nPOSITION=" + position + "\nEND\n";
}

// The camera stands at (0, 1, 0) and looks down -z.
const std::string kScene = Block(kEgg, "0,1,-5")        // 1: in front
                           + Block(kChair, "0,0.5,5")   // 2: behind
                           + Block(kEgg, "20,1,-5")     // 3: far off to the side
                           + Block(kChair, "0,0.5,0")   // 4: its box holds the camera: depth 0
                           + Block(kChair, "0,0.5,-2")  // 5: in front
                           + Block(kEgg, "0,1,-6")      // 6: hidden behind the chair
                           + Block(kWindow, "0,0.3,-3") // 7: transparent, in front
                           + Block(kBird, "0,1,6");     // 8: force object behind

std::vector<int> Ids(const std::vector<SceneObject*>& list) {
    std::vector<int> ids;
    for (const SceneObject* object : list) ids.push_back(object->id);
    return ids;
}

class CullerGl : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories("Data");
        for (const char* folder : {"Data/Models", "Data/Textures"})
            std::filesystem::copy(BuildDirectory() / folder, folder,
                                  std::filesystem::copy_options::recursive);
        scratch.WriteFile("Data/Level/scene.txt", kScene);
        camera.SetAll(Vector3(0, 1, 0), Vector3(0, 0, -1), Vector3(0, 1, 0));
        level.Reset(&camera);
        ASSERT_TRUE(level.LoadFile("Data/Level/scene.txt", ListKind::Level));
        for (ModelInfo& record : level.levelRecords) {
            SceneObject* object = level.CreateObject(record);
            object->model->ApplyMaterial(false, true);
            DrawBox(*object, false, true);
        }
        ASSERT_EQ(level.allObjects.size(), 8u);
        culler.Bind(&level);

        OnReshape(640, 480);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glLoadIdentity();
        camera.Look();
        while (glGetError() != GL_NO_ERROR) {
        }
    }
    void TearDown() override {
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        level.FreeContents();
    }

    void Cull(int method) {
        level.visibleOpaque.clear();
        level.visibleTransparent.clear();
        level.effectList.clear();
        culler.Cull(method, CullView{camera.GetPosition(), camera.GetEyePosition(),
                                     camera.GetView()});
    }

    SceneObject& Object(int id) { return *level.allObjects[static_cast<std::size_t>(id - 1)]; }

    // Pixels around the middle of the picture that are not the black background.
    static int LitPixelsInTheMiddle() {
        const FrameCapture shot;
        return 60 * 60 - shot.Count(Rgb{0, 0, 0}, 290, 210, 349, 269);
    }

    ScratchDirectory scratch;
    Camera camera;
    LevelLoader level;
    Culler culler;
};

}  // namespace

TEST_F(CullerGl, EachMethodKeepsItsOwnObjects) {
    struct Case {
        int method;
        std::vector<int> opaque;
        std::vector<int> transparent;
    };
    // Occlusion queries keep what any box pixel shows, also behind other objects; the camera
    // plane keeps static objects behind the camera but not force objects; no culling keeps all.
    const Case cases[] = {
        {0, {1, 4, 5, 6}, {7}},
        {1, {1, 2, 3, 4, 5, 6}, {7}},
        {-1, {1, 2, 3, 4, 5, 6, 8}, {7}},
    };
    for (const Case& c : cases) {
        Cull(c.method);
        EXPECT_EQ(Ids(level.visibleOpaque), c.opaque) << c.method;
        EXPECT_EQ(Ids(level.visibleTransparent), c.transparent) << c.method;
        EXPECT_FLOAT_EQ(Object(7).depth, 3.0f) << c.method;
    }
    Cull(0);
    EXPECT_FLOAT_EQ(Object(1).depth, 5.0f);
    EXPECT_FLOAT_EQ(Object(4).depth, 0.0f);
}

TEST_F(CullerGl, OcclusionTestLeavesTheFrameAsItFoundItButForDepth) {
    glClearDepth(0.5);
    glClear(GL_DEPTH_BUFFER_BIT);
    glClearDepth(1.0);
    Cull(0);
    GLboolean mask[4];
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    for (GLboolean channel : mask) EXPECT_TRUE(channel);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(std::vector<int>(viewport, viewport + 4), (std::vector<int>{0, 0, 640, 480}));
    GLint depthFunction = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunction);
    EXPECT_EQ(depthFunction, GL_LEQUAL);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    // Nothing reached the colour buffer, and the boxes' depth is gone.
    EXPECT_EQ(LitPixelsInTheMiddle(), 0);
    float depth = 0.0f;
    glReadPixels(320, 240, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    EXPECT_FLOAT_EQ(depth, 1.0f);
}

TEST_F(CullerGl, StagesDrawEachListOnceAndViewBlockersOnlySeeThrough) {
    Lights lights;
    lights.SetUpLights(-1);
    lights.PlaceLights();
    DrawFrame frame;
    frame.realSeconds = 0.02;

    // Only the window: a transparent object that stands between camera and player.
    Cull(-1);
    level.visibleOpaque.clear();
    SceneObject& window = Object(7);
    window.viewBlocking = true;
    level.effectList.push_back(&window);
    EXPECT_EQ(culler.DrawLists(Culler::kVisibleOpaqueStage, frame), 0);
    EXPECT_EQ(culler.DrawLists(Culler::kVisibleTransparentStage, frame), 0);
    EXPECT_EQ(LitPixelsInTheMiddle(), 0);
    EXPECT_EQ(culler.DrawLists(Culler::kEffectListStage, frame), 1);
    EXPECT_GT(LitPixelsInTheMiddle(), 0);

    // Not blocking the view, it is drawn with the transparent list instead.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    window.viewBlocking = false;
    level.effectList.clear();
    EXPECT_EQ(culler.DrawLists(Culler::kEffectListStage, frame), 0);
    EXPECT_EQ(LitPixelsInTheMiddle(), 0);
    EXPECT_EQ(culler.DrawLists(Culler::kVisibleTransparentStage, frame), 1);
    EXPECT_GT(LitPixelsInTheMiddle(), 0);

    // Without culling every object is drawn once, the blocker in stage 2 only.
    Cull(-1);
    Object(5).viewBlocking = true;
    level.effectList.push_back(&Object(5));
    EXPECT_EQ(culler.DrawLists(Culler::kAllStages, frame),
              static_cast<int>(level.allObjects.size()));
    Object(5).viewBlocking = false;

    testing::internal::CaptureStdout();
    lights.RemoveLights();
    testing::internal::GetCapturedStdout();
}

TEST_F(CullerGl, ForceBoxesOnlyWhenAsked) {
    Object(8).position = Vector3(0, 1, -3);  // the bird's box in front of the camera
    DrawFrame frame;
    EXPECT_EQ(culler.DrawLists(Culler::kForceBoxStage, frame), 0);
    EXPECT_EQ(LitPixelsInTheMiddle(), 0);
    frame.drawForceBoxes = true;
    EXPECT_EQ(culler.DrawLists(Culler::kForceBoxStage, frame), 0);  // boxes are not object draws
    // (0, 0.5, 0.5) at alpha 0.3 over black, once for the near and once for the far face.
    const FrameCapture shot;
    EXPECT_EQ(shot.At(320, 240), (Rgb{0, 65, 65}));
}

TEST_F(CullerGl, SeeThroughFadeFallsToItsLimitAndStartsOverWhenNobodyBlocks) {
    DrawFrame frame;
    frame.realSeconds = 1.0;  // 0.3 per second
    level.effectList.push_back(&Object(5));
    const float expected[] = {0.7f, 0.4f, 0.4f};
    for (float alpha : expected) {
        culler.DrawLists(Culler::kEffectListStage, frame);
        EXPECT_NEAR(culler.FadeAlpha(), alpha, 1e-6);
    }
    level.effectList.clear();
    culler.DrawLists(Culler::kEffectListStage, frame);
    EXPECT_FLOAT_EQ(culler.FadeAlpha(), 1.0f);
    // With the switch off the effect list is drawn plainly and the fade stands still.
    frame.seeThrough = false;
    level.effectList.push_back(&Object(5));
    EXPECT_EQ(culler.DrawLists(Culler::kEffectListStage, frame), 1);
    EXPECT_FLOAT_EQ(culler.FadeAlpha(), 1.0f);
}
