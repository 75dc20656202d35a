// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing objects through the three paths, into the framebuffer of the GL test window.
#include "assets/Lights.h"
#include "gl/ModelTestScene.h"
#include "render/ModelDrawing.h"

using modelscene::BeginFrame;
using modelscene::LitPixels;
using modelscene::LoadModel;
using modelscene::ReadFrame;

namespace {
// Two key frames of set "wave": frame 1 shifted right by 1 and with tilted normals, so that a
// blend between them shows in both position and shading.
MD2Description WavingSquare() {
    MD2Description model = md2test::Square({"wave001", "wave002"}, 1.0f);
    // Element 3 of a vertex is its normal index. Giving the vertices different normals in the two
    // frames makes the lighting depend on the blend as well as the position.
    model.frames[0].vertices[1][3] = static_cast<std::uint8_t>(md2test::NearestNormal(0.7f, 0.7f, 0.0f));
    model.frames[1].vertices[2][3] = static_cast<std::uint8_t>(md2test::NearestNormal(0.6f, 0.0f, 0.8f));
    model.frames[1].vertices[3][3] = static_cast<std::uint8_t>(md2test::NearestNormal(0.6f, -0.6f, 0.5f));
    return model;
}

// Places the object 4 units in front of the camera and copies the model's animation sets, so
// StartSet(0) refers to the model's first set. A null texture gives an untextured draw.
SceneObject PlacedObject(MD2Loader& model, Texture* texture) {
    SceneObject object;
    object.position = Vector3(0.0f, 0.0f, -4.0f);
    object.model = &model;
    object.texture = texture;
    object.animation.CopySets(model.AnimationSets());
    return object;
}

// Lights are set up before the draw and removed again before the read-back, so lighting is left
// off for whatever draws next.
std::vector<unsigned char> DrawLit(SceneObject& object, double dt) {
    BeginFrame();
    glEnable(GL_LIGHTING);
    Lights lights;
    lights.SetUpLights(0);
    lights.PlaceLights();
    Draw(object, dt);
    lights.RemoveLights();
    glDisable(GL_LIGHTING);
    return ReadFrame();
}
}  // namespace

// A fresh object is made for each of modes 2, 1 and 0, so every pass starts its animation anew.
// The picture is stored at the index of its mode, and all three pictures must agree in every
// channel to within 1.
TEST(ModelDrawing, TheThreePathsDrawTheSameLitTexturedPicture) {
    ScratchDirectory scratch;
    auto texture = modelscene::QuadrantTexture();
    auto model = LoadModel(WavingSquare(), 2);
    std::vector<unsigned char> pictures[3];
    for (int mode : {2, 1, 0}) {
        model->SetDrawMode(mode);
        SceneObject object = PlacedObject(*model, texture.get());
        object.animation.StartSet(0, true);
        pictures[mode] = DrawLit(object, 0.1);  // blend 0.6 between the two frames
        EXPECT_NEAR(object.animation.sets[0].blend, 0.6, 1e-9);
    }
    const int lit = LitPixels(pictures[0]);
    EXPECT_GT(lit, 10000);
    // Lit and textured: red and green quadrants both present, shaded below full strength.
    int reddish = 0;
    int greenish = 0;
    // Frames are RGBA, 4 bytes per pixel. A pixel counts toward a quadrant only when one channel
    // is above 40 and the other two colour channels are exactly 0.
    for (std::size_t i = 0; i < pictures[0].size(); i += 4) {
        if (pictures[0][i] > 40 && pictures[0][i + 1] == 0 && pictures[0][i + 2] == 0) ++reddish;
        if (pictures[0][i + 1] > 40 && pictures[0][i] == 0 && pictures[0][i + 2] == 0) ++greenish;
    }
    EXPECT_GT(reddish, 1000);
    EXPECT_GT(greenish, 1000);
    int differing01 = 0;
    int differing02 = 0;
    for (std::size_t i = 0; i < pictures[0].size(); ++i) {
        if (std::abs(pictures[0][i] - pictures[1][i]) > 1) ++differing01;
        if (std::abs(pictures[0][i] - pictures[2][i]) > 1) ++differing02;
    }
    EXPECT_EQ(differing01, 0);
    EXPECT_EQ(differing02, 0);
}

// Buffers exist only in mode 2. Leaving that mode deletes them, and coming back creates buffers
// under new names. Setting the mode the model already has keeps the names, and destroying the
// model deletes the buffers.
TEST(ModelDrawing, BufferObjectsExistExactlyWhileInModeTwo) {
    ScratchDirectory scratch;
    auto model = LoadModel(WavingSquare(), 2);
    auto allExist = [](const unsigned int* names) {
        bool all = true;
        for (int i = 0; i < 4; ++i) all = all && names[i] != 0 && glIsBuffer(names[i]);
        return all;
    };
    ASSERT_TRUE(model->Mesh().HasBuffers());
    unsigned int first[4];
    std::copy_n(model->Mesh().BufferNames(), 4, first);
    EXPECT_TRUE(allExist(first));

    model->SetDrawMode(1);
    EXPECT_FALSE(model->Mesh().HasBuffers());
    for (unsigned int name : first) EXPECT_FALSE(glIsBuffer(name));
    model->SetDrawMode(0);
    EXPECT_FALSE(model->Mesh().HasBuffers());

    model->SetDrawMode(2);
    EXPECT_TRUE(model->Mesh().HasBuffers());
    unsigned int second[4];
    std::copy_n(model->Mesh().BufferNames(), 4, second);
    EXPECT_TRUE(allExist(second));
    GLint positionBytes = 0;
    glBindBuffer(GL_ARRAY_BUFFER, second[1]);
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &positionBytes);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // The size check expects 12 bytes per vertex, that is three 4-byte floats of position.
    EXPECT_EQ(positionBytes, model->Mesh().VertexCount() * 12);

    model->SetDrawMode(2);  // the mode it has: nothing changes
    EXPECT_TRUE(std::equal(second, second + 4, model->Mesh().BufferNames()));

    model.reset();
    for (unsigned int name : second) EXPECT_FALSE(glIsBuffer(name));

    // Loaded in mode 1: no buffers until mode 2.
    auto arrays = LoadModel(WavingSquare(), 1, "arrays.md2");
    EXPECT_FALSE(arrays->Mesh().HasBuffers());
}

// The set is forced to current = next = 1. A world object still draws frame 0, centred on column
// 320. Any other object draws frame 1, centred at x = 2, which at 104 pixels per unit at depth 4
// lands on column 320 + 208 = 528.
TEST(ModelDrawing, WorldObjectsKeepFrameZeroInTheArrayPaths) {
    ScratchDirectory scratch;
    // Frame 1 lies 2 units to the right (x in [1, 3]): apart from frame 0 on screen.
    auto model = LoadModel(md2test::Square({"a001", "a002"}, 2.0f), 2);
    const int centre = 320;
    const int right = 528;
    for (int mode : {1, 2}) {
        model->SetDrawMode(mode);
        for (bool isWorld : {true, false}) {
            SceneObject object = PlacedObject(*model, nullptr);
            object.isWorld = isWorld;
            object.animation.StartSet(0, true);
            object.animation.sets[0].current = 1;
            object.animation.sets[0].next = 1;
            BeginFrame();
            Draw(object, 0.0);
            const FrameCapture frame;
            EXPECT_EQ(frame.At(centre, 240) != Rgb{}, isWorld) << mode << isWorld;
            EXPECT_EQ(frame.At(right, 240) != Rgb{}, !isWorld) << mode << isWorld;
        }
    }
}

TEST(ModelDrawing, ZeroTimeStepDrawsWithoutAdvancingAnything) {
    ScratchDirectory scratch;
    auto model = LoadModel(WavingSquare(), 2);
    for (int mode : {0, 1, 2}) {
        model->SetDrawMode(mode);
        SceneObject object = PlacedObject(*model, nullptr);
        object.animation.StartSet(0, true);
        // One 0.1 step puts the blend at 0.6 before any draw, the same value the first test
        // reaches through a 0.1 draw.
        object.animation.Step(0.1, 1);
        object.spinning = true;
        object.spinRates = Vector3(0.0f, 0.0f, 90.0f);
        const Vector3 waypoint(5.0f, 0.0f, -4.0f);
        object.SetPath(&waypoint, 1, 1.0f, false);
        // A previous position of 9 reveals whether a draw records the current position into it.
        object.previousPosition = Vector3(9.0f, 9.0f, 9.0f);

        BeginFrame();
        Draw(object, 0.0);
        const std::vector<unsigned char> first = ReadFrame();
        BeginFrame();
        Draw(object, 0.0);
        EXPECT_GT(LitPixels(first), 10000) << mode;
        // Two draws with dt 0 must give identical frames and leave the blend, the spin angle, the
        // path position and the previous position untouched. A step of 0.05 must then advance all
        // of them, and the previous position must then equal the new position.
        EXPECT_TRUE(first == ReadFrame()) << mode;
        EXPECT_NEAR(object.animation.sets[0].blend, 0.6, 1e-9) << mode;
        EXPECT_EQ(object.angles[2], 0.0) << mode;
        EXPECT_EQ(object.position.x, 0.0f) << mode;
        EXPECT_EQ(object.previousPosition.x, 9.0f) << mode;

        Draw(object, 0.05);  // a real step moves all three
        EXPECT_GT(object.animation.sets[0].blend, 0.6) << mode;
        EXPECT_GT(object.angles[2], 0.0) << mode;
        EXPECT_GT(object.position.x, 0.0f) << mode;
        EXPECT_EQ(object.previousPosition.x, object.position.x) << mode;
    }
}

// In mode 0, an animating object drawn with dt 0.5 is not drawn at all and its set's time stays 0.
// The same object and step in mode 1 does draw.
TEST(ModelDrawing, ImmediateModeSkipsAnAnimatingObjectOnLongSteps) {
    ScratchDirectory scratch;
    auto model = LoadModel(WavingSquare(), 0);
    SceneObject object = PlacedObject(*model, nullptr);
    object.animation.StartSet(0, true);
    BeginFrame();
    Draw(object, 0.5);
    EXPECT_EQ(LitPixels(ReadFrame()), 0);
    EXPECT_EQ(object.animation.sets[0].time, 0.0);
    model->SetDrawMode(1);
    BeginFrame();
    Draw(object, 0.5);
    EXPECT_GT(LitPixels(ReadFrame()), 10000);
}

// A 180° yaw turns the square's back toward the camera. With backfaceCulling set the square is
// culled, and with it cleared more than 10000 pixels are lit. In both cases GL_CULL_FACE must be
// enabled again after the draw.
TEST(ModelDrawing, ClearedBackfaceCullingDrawsBackFacesAndRestoresCulling) {
    ScratchDirectory scratch;
    auto model = LoadModel(WavingSquare(), 1);
    for (bool culling : {true, false}) {
        SceneObject object = PlacedObject(*model, nullptr);
        object.angles[1] = 180.0;  // back face toward the camera
        object.backfaceCulling = culling;
        BeginFrame();
        glEnable(GL_CULL_FACE);
        Draw(object, 0.0);
        EXPECT_EQ(LitPixels(ReadFrame()) > 10000, !culling);
        EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
        glDisable(GL_CULL_FACE);
    }
}

TEST(ModelDrawing, BoxListHoldsTheScaledBoundingBoxAtThePosition) {
    ScratchDirectory scratch;
    auto model = LoadModel(md2test::Square({"a001"}), 1);
    model->ComputeBoundingBoxes(false);
    SceneObject object = PlacedObject(*model, nullptr);
    object.position = Vector3(-1.0f, 0.0f, -4.0f);
    object.scale = 0.5f;
    BeginFrame();
    // Compiling a second time must delete the first list name and leave a new, non-zero list in
    // boxList.
    DrawBox(object, false, true);  // compiling draws nothing
    EXPECT_EQ(LitPixels(ReadFrame()), 0);
    const unsigned int firstList = object.boxList;
    DrawBox(object, false, true);
    EXPECT_FALSE(glIsList(firstList));
    ASSERT_NE(object.boxList, 0u);

    // The list holds the scaled box but not the position, so each draw places it where the object
    // is at that moment.
    object.position = Vector3(1.0f, 0.0f, -4.0f);  // the list is placed where the object is now
    DrawBox(object, true, false);
    const FrameCapture frame;
    // Box x in [1 - 0.5, 1 + 0.5] at depth 4: screen columns about 372 to 476.
    EXPECT_NE(frame.At(424, 240), Rgb{});
    EXPECT_EQ(frame.At(360, 240), Rgb{});
    EXPECT_EQ(frame.At(490, 240), Rgb{});
    EXPECT_EQ(frame.At(320, 240), Rgb{});
    DeleteBoxList(object);
    EXPECT_EQ(object.boxList, 0u);
}

TEST(ModelDrawing, DebugBoxEnclosesTheModelAsDrawn) {
    ScratchDirectory scratch;
    // Frame 0 spans world x in [2, 4] (MD2 y shifted), drawn at scale 0.5 around x = 1.5.
    MD2Description description = md2test::Square({"a001"});
    description.frames[0].translate[1] = 2.0f;
    auto model = LoadModel(description, 1);
    model->ComputeBoundingBoxes(false);
    SceneObject object = PlacedObject(*model, nullptr);
    object.scale = 0.5f;
    object.showBoundingBox = true;
    BeginFrame();
    // Depth testing is off so the box lines are drawn over the model rather than hidden by it.
    glDisable(GL_DEPTH_TEST);
    Draw(object, 0.0);
    const FrameCapture frame;
    // Model x in [1, 2] at depth 4: columns about 424 to 528; the box paints it blue.
    EXPECT_EQ(frame.At(476, 240), (Rgb{0, 0, 255}));
    EXPECT_EQ(frame.At(400, 240), Rgb{});
    EXPECT_EQ(frame.At(560, 240), Rgb{});
}

TEST(ModelDrawing, ObjectMatrixPlacesAndTurnsWithoutScale) {
    SceneObject object;
    object.position = Vector3(1.0f, 2.0f, 3.0f);
    object.angles[1] = 90.0;
    object.scale = 7.0f;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The returned pointer is the object's own matrixBuffer, with the position in elements 12..14.
    // The rotation columns have unit length, so the scale of 7 is not applied.
    const float* m = ObjectMatrix(object);
    EXPECT_EQ(m, object.matrixBuffer);
    EXPECT_FLOAT_EQ(m[12], 1.0f);
    EXPECT_FLOAT_EQ(m[13], 2.0f);
    EXPECT_FLOAT_EQ(m[14], 3.0f);
    // MD2 x (column 0) points along world z before the yaw, along +x after 90° about y.
    EXPECT_NEAR(m[0], 1.0f, 1e-6);
    EXPECT_NEAR(m[1], 0.0f, 1e-6);
    EXPECT_NEAR(m[2], 0.0f, 1e-6);
    // MD2 z (column 2) is world up.
    EXPECT_NEAR(m[9], 1.0f, 1e-6);
}
