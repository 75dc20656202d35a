// SPDX-License-Identifier: GPL-3.0-or-later
// Light sets and model materials, seen in the pixels they light.
#include "assets/Lights.h"
#include "gl/ModelTestScene.h"
#include "render/ModelDrawing.h"

using modelscene::BeginFrame;

namespace {
// A grey-material quad lying at height 0 around (x, z), 2 units wide, normal up, seen from
// 10 units above; returns the colour at the centre of the window.
Rgb LitFloorColour(int set, float x, float z) {
    BeginFrame();
    gluLookAt(x, 10.0, z, x, 0.0, z, 0.0, 0.0, -1.0);
    glEnable(GL_LIGHTING);
    Lights lights;
    lights.SetUpLights(set);
    lights.PlaceLights();
    const float grey[4] = {0.3f, 0.3f, 0.3f, 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, grey);
    glBegin(GL_QUADS);
    glNormal3f(0.0f, 1.0f, 0.0f);
    glVertex3f(x - 1.0f, 0.0f, z + 1.0f);
    glVertex3f(x + 1.0f, 0.0f, z + 1.0f);
    glVertex3f(x + 1.0f, 0.0f, z - 1.0f);
    glVertex3f(x - 1.0f, 0.0f, z - 1.0f);
    glEnd();
    lights.RemoveLights();
    glDisable(GL_LIGHTING);
    return FrameCapture().At(320, 240);
}
}  // namespace

TEST(Lights, SetMinusOneIsOneWhiteLightFromAbove) {
    // Light model ambient 1 and light ambient 1 give 2 × 0.3, the diffuse light another 0.3.
    EXPECT_TRUE(LitFloorColour(-1, 0.0f, 0.0f).Near(Rgb{230, 230, 230}, 1));
}

TEST(Lights, SetOneHasARedSpotPointingDown) {
    const Rgb underSpot = LitFloorColour(1, -18.0f, 1.65f);
    EXPECT_GT(underSpot.r, underSpot.g + 50) << underSpot;
    EXPECT_LT(underSpot.r, 255) << underSpot;
    // 38 units to the side the spot's 60° cone no longer reaches: the light is grey.
    const Rgb outside = LitFloorColour(1, 20.0f, 1.65f);
    EXPECT_GT(outside.g, 0) << outside;
    EXPECT_NEAR(outside.r, outside.g, 2) << outside;
    // Set 0 has no red light anywhere.
    const Rgb setZero = LitFloorColour(0, -18.0f, 1.65f);
    EXPECT_NEAR(setZero.r, setZero.g, 2) << setZero;
}

TEST(Lights, RemovingSwitchesOffAllEightAndRestoresTheLightingState) {
    float before[4];
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, before);
    Lights lights;
    lights.SetUpLights(1);
    EXPECT_TRUE(lights.IsActive());
    EXPECT_TRUE(glIsEnabled(GL_LIGHT1));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT2));
    EXPECT_FALSE(glIsEnabled(GL_LIGHT0));
    float during[4];
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, during);
    EXPECT_FLOAT_EQ(during[0], 0.3f);
    glEnable(GL_LIGHT5);
    testing::internal::CaptureStdout();
    lights.RemoveLights();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "del Light\n");
    for (int i = 0; i < 8; ++i) EXPECT_FALSE(glIsEnabled(GL_LIGHT0 + i)) << i;
    float after[4];
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, after);
    EXPECT_FLOAT_EQ(after[0], before[0]);
    EXPECT_FALSE(lights.IsActive());
}

TEST(Materials, OnlyGivenValuesReplaceTheDefaultsWithOrWithoutTheList) {
    ScratchDirectory scratch;
    auto model = modelscene::LoadModel(md2test::Square({"a001"}), 1);
    model->material.diffuse[0] = 1.0f;
    model->material.diffuse[1] = 0.0f;
    model->material.diffuse[2] = 0.0f;
    model->material.diffuseGiven = true;
    model->material.ambient[0] = 0.9f;  // a value without its flag stays unused

    const float junk[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    auto checkApplied = [](const char* how) {
        float ambient[4], diffuse[4], specular[4], emission[4], shininess = -1.0f;
        glGetMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
        glGetMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
        glGetMaterialfv(GL_BACK, GL_SPECULAR, specular);
        glGetMaterialfv(GL_FRONT, GL_EMISSION, emission);
        glGetMaterialfv(GL_FRONT, GL_SHININESS, &shininess);
        EXPECT_FLOAT_EQ(ambient[0], 0.2f) << how;
        EXPECT_FLOAT_EQ(diffuse[0], 1.0f) << how;
        EXPECT_FLOAT_EQ(diffuse[1], 0.0f) << how;
        EXPECT_FLOAT_EQ(specular[0], 0.0f) << how;
        EXPECT_FLOAT_EQ(emission[3], 1.0f) << how;
        EXPECT_FLOAT_EQ(shininess, 0.0f) << how;
    };
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, junk);
    model->ApplyMaterial(false, false);
    checkApplied("directly");

    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, junk);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, junk);
    model->ApplyMaterial(false, true);  // compiling does not apply
    float diffuse[4];
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    EXPECT_FLOAT_EQ(diffuse[1], 0.5f);
    ASSERT_NE(model->MaterialList(), 0u);
    const unsigned int firstList = model->MaterialList();
    model->ApplyMaterial(false, true);  // a second object of the model compiles again
    EXPECT_FALSE(glIsList(firstList));
    model->ApplyMaterial(true, false);
    checkApplied("through the list");
}

TEST(Materials, ObjectsDrawTheirModelsMaterialThroughTheListOrDirectly) {
    ScratchDirectory scratch;
    auto model = modelscene::LoadModel(md2test::Square({"a001"}), 2);
    // Magenta ambient: set -1 lights the square (facing the viewer) only through ambient.
    model->material.ambient[0] = 0.4f;
    model->material.ambient[1] = 0.0f;
    model->material.ambient[2] = 0.4f;
    model->material.ambientGiven = true;
    model->ApplyMaterial(false, true);
    for (bool useList : {false, true}) {
        SceneObject object;
        object.position = Vector3(0.0f, 0.0f, -4.0f);
        object.model = model.get();
        object.materialList = useList;
        BeginFrame();
        glEnable(GL_LIGHTING);
        Lights lights;
        lights.SetUpLights(-1);
        lights.PlaceLights();
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, std::vector<float>{0, 1, 0, 1}.data());
        Draw(object, 0.0);
        lights.RemoveLights();
        glDisable(GL_LIGHTING);
        const Rgb centre = FrameCapture().At(320, 240);
        EXPECT_TRUE(centre.Near(Rgb{204, 0, 204}, 1)) << useList << centre;
    }
}
