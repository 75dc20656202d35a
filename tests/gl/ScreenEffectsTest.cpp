// SPDX-License-Identifier: GPL-3.0-or-later
// The screen effects in real pixels: sky and ground, the mirrored floor, the motion blur's
// feedback and mask, the screen copy across a resize, the blur flash, and the GL state each
// effect leaves behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "assets/Texture.h"
#include "base/WindowQueries.h"
#include "gl/ModelTestScene.h"
#include "render/Culler.h"
#include "render/ModelDrawing.h"
#include "render/ScreenEffects.h"
#include "world/LevelLoader.h"

namespace {

// Every piece of GL state an effect could leak, by name.
std::vector<std::pair<std::string, double>> GlState() {
    std::vector<std::pair<std::string, double>> state;
    const auto integer = [&](const std::string& name, GLenum what, int count = 1) {
        GLint values[4] = {};
        glGetIntegerv(what, values);
        for (int i = 0; i < count; ++i) state.push_back({name + "[" + std::to_string(i) + "]", values[i]});
    };
    const auto floats = [&](const std::string& name, GLenum what, int count) {
        GLfloat values[16] = {};
        glGetFloatv(what, values);
        for (int i = 0; i < count; ++i) state.push_back({name + "[" + std::to_string(i) + "]", values[i]});
    };
    for (GLenum cap : {GL_BLEND, GL_DEPTH_TEST, GL_STENCIL_TEST, GL_CULL_FACE, GL_LIGHTING,
                       GL_NORMALIZE}) {
        state.push_back({"enabled " + std::to_string(cap), glIsEnabled(cap)});
    }
    integer("active texture", GL_ACTIVE_TEXTURE);
    integer("matrix mode", GL_MATRIX_MODE);
    integer("front face", GL_FRONT_FACE);
    integer("cull face mode", GL_CULL_FACE_MODE);
    integer("blend src", GL_BLEND_SRC);
    integer("blend dst", GL_BLEND_DST);
    integer("depth func", GL_DEPTH_FUNC);
    integer("depth mask", GL_DEPTH_WRITEMASK);
    integer("colour mask", GL_COLOR_WRITEMASK, 4);
    integer("stencil func", GL_STENCIL_FUNC);
    integer("stencil ref", GL_STENCIL_REF);
    integer("stencil mask", GL_STENCIL_VALUE_MASK);
    integer("stencil fail", GL_STENCIL_FAIL);
    integer("stencil pass", GL_STENCIL_PASS_DEPTH_PASS);
    integer("modelview depth", GL_MODELVIEW_STACK_DEPTH);
    integer("projection depth", GL_PROJECTION_STACK_DEPTH);
    integer("attribute depth", GL_ATTRIB_STACK_DEPTH);
    floats("modelview", GL_MODELVIEW_MATRIX, 16);
    floats("projection", GL_PROJECTION_MATRIX, 16);
    floats("blend colour", GL_BLEND_COLOR, 4);
    floats("clear colour", GL_COLOR_CLEAR_VALUE, 4);
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    for (int unit = 0; unit < 4; ++unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        const std::string prefix = "unit " + std::to_string(unit) + " ";
        state.push_back({prefix + "2D", glIsEnabled(GL_TEXTURE_2D)});
        state.push_back({prefix + "rectangle", glIsEnabled(GL_TEXTURE_RECTANGLE_ARB)});
        integer(prefix + "2D binding", GL_TEXTURE_BINDING_2D);
        integer(prefix + "rectangle binding", GL_TEXTURE_BINDING_RECTANGLE_ARB);
        integer(prefix + "texture depth", GL_TEXTURE_STACK_DEPTH);
        floats(prefix + "texture matrix", GL_TEXTURE_MATRIX, 16);
        GLint env = 0;
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
        state.push_back({prefix + "env mode", env});
    }
    glActiveTexture(static_cast<GLenum>(active));
    return state;
}

void ExpectSameState(const std::vector<std::pair<std::string, double>>& before,
                     const std::vector<std::pair<std::string, double>>& after,
                     const std::string& effect) {
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_NEAR(before[i].second, after[i].second, 1e-5)
            << effect << " changed " << before[i].first;
    }
}

// Window pixel (x, y from the top) of a world point under the current matrices.
std::pair<int, int> Project(float x, float y, float z) {
    GLdouble modelview[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLdouble wx = 0, wy = 0, wz = 0;
    gluProject(x, y, z, modelview, projection, viewport, &wx, &wy, &wz);
    return {static_cast<int>(wx), viewport[3] - 1 - static_cast<int>(wy)};
}

Rgb PixelAt(std::pair<int, int> at) { return FrameCapture().At(at.first, at.second); }

// Fills the window with one colour through the fixed pipeline, bypassing every texture.
void FillWindow(float r, float g, float b) {
    glClearColor(r, g, b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
}

class ScreenEffectsGl : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories("Data");
        std::filesystem::copy(BuildDirectory() / "Data/Textures", "Data/Textures",
                              std::filesystem::copy_options::recursive);
        modelscene::BeginFrame();
        glEnable(GL_CULL_FACE);
        glClearStencil(0);
        glClear(GL_STENCIL_BUFFER_BIT);
        effects = std::make_unique<ScreenEffects>("Data/Textures/green.jpg",
                                                  "Data/Textures/sky.jpg");
        while (glGetError() != GL_NO_ERROR) {
        }
    }
    void TearDown() override {
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        effects.reset();
        UseWindowQueries(nullptr);
    }

    // A flat-coloured texture for the scene's squares.
    Texture* Solid(int r, int g, int b) {
        const std::string name = "solid" + std::to_string(textures.size()) + ".png";
        modelscene::WriteImage(name, 4, 4, 24, [&](int, int) { return std::vector<int>{r, g, b}; });
        textures.push_back(std::make_unique<Texture>(name));
        EXPECT_TRUE(textures.back()->Load());
        return textures.back().get();
    }
    // Square of side 2 × scale: a floor facing up at height 0, or a wall facing +z.
    SceneObject* Square(Texture* texture, Vector3 position, float scale, bool floor, int id) {
        if (square == nullptr) square = modelscene::LoadModel(md2test::Square({"a001"}), 2);
        auto object = std::make_unique<SceneObject>();
        object->model = square.get();
        object->texture = texture;
        object->position = position;
        object->scale = scale;
        object->angles[0] = floor ? -90.0 : 0.0;
        object->id = id;
        objects.push_back(std::move(object));
        level.visibleOpaque.push_back(objects.back().get());
        return objects.back().get();
    }
    // Looks from `eye` at the origin.
    static void LookFrom(float x, float y, float z) {
        glLoadIdentity();
        gluLookAt(x, y, z, 0, 0, 0, 0, 1, 0);
    }

    ScratchDirectory scratch;
    std::unique_ptr<ScreenEffects> effects;
    std::unique_ptr<MD2Loader> square;
    std::vector<std::unique_ptr<Texture>> textures;
    std::vector<std::unique_ptr<SceneObject>> objects;
    LevelLoader level;
    Culler culler;
};

TEST_F(ScreenEffectsGl, SkyAboveAndGrassBelowTheEyeBehindEverythingAndScrolling) {
    LookFrom(0.0f, 0.0f, 1.0f);  // level view down -z
    effects->DrawSky(Vector3(0.0f, 0.0f, 1.0f), 0.5);
    // A square drawn after the sky covers it: the sky leaves the depth buffer alone.
    Draw(*Square(Solid(255, 0, 0), Vector3(0, 0.5f, -1.0f), 0.1f, false, 1), 0.0);
    EXPECT_EQ(PixelAt(Project(0.0f, 0.5f, -1.0f)), Rgb({255, 0, 0}));
    const FrameCapture frame;
    // Sky: blue or white clouds, never tinted; grass: green.
    int skyBlue = 0, grassGreen = 0;
    for (int x = 0; x < 640; x += 16) {
        const Rgb sky = frame.At(x, 40);
        const Rgb grass = frame.At(x, 440);
        if (sky.b >= sky.r && sky.b >= sky.g && sky.b > 150) ++skyBlue;
        if (grass.g > grass.r + 20 && grass.g > grass.b + 20) ++grassGreen;
    }
    EXPECT_EQ(skyBlue, 40);
    EXPECT_EQ(grassGreen, 40);
    EXPECT_FLOAT_EQ(effects->SkyScroll1(), 0.5f * 0.025f);
    EXPECT_FLOAT_EQ(effects->SkyScroll2(), 0.5f * 0.05f);
    // Scrolling wraps past one texture width.
    effects->DrawSky(Vector3(0.0f, 0.0f, 1.0f), 30.0);
    EXPECT_NEAR(effects->SkyScroll2(), 0.025f + 1.5f - 1.0f, 1e-5);
    EXPECT_NEAR(effects->SkyScroll1(), 0.0125f + 0.75f, 1e-5);
}

// The frame draws the sky after the opaque objects, where nothing covers it, and before
// anything blended: the picture must be the one the sky drawn first gives.
TEST_F(ScreenEffectsGl, SkyBehindTheOpaqueObjectsGivesThePictureOfTheSkyDrawnFirst) {
    culler.Bind(&level);
    // Far beyond the sky's plane (1 above the eye), which must not hide it.
    Square(Solid(255, 0, 0), Vector3(-3.0f, 1.5f, -10.0f), 2.0f, false, 1);
    Square(Solid(0, 0, 255), Vector3(0.3f, -0.3f, -1.0f), 0.2f, false, 2);  // before the grass
    modelscene::WriteImage("glass.png", 4, 4, 32,
                           [](int, int) { return std::vector<int>{255, 255, 0, 100}; });
    textures.push_back(std::make_unique<Texture>("glass.png"));
    ASSERT_TRUE(textures.back()->Load());
    // Glass over both squares, the sky and the grass.
    level.visibleTransparent.push_back(
        Square(textures.back().get(), Vector3(0.0f, 0.0f, -0.8f), 0.35f, false, 3));
    level.visibleOpaque.pop_back();
    LookFrom(0.0f, 0.0f, 1.0f);
    const Vector3 eye(0.0f, 0.0f, 1.0f);
    auto picture = [&](bool skyBehind) {
        FillWindow(0.0f, 0.0f, 0.0f);
        if (!skyBehind) effects->DrawSky(eye, 0.0);
        culler.DrawLists(Culler::kVisibleOpaqueStage, DrawFrame());
        if (skyBehind) effects->DrawSky(eye, 0.0, true);
        for (int stage = Culler::kVisibleTransparentStage; stage <= Culler::kForceBoxStage; ++stage)
            culler.DrawLists(stage, DrawFrame());
        return FrameCapture();
    };
    const FrameCapture first = picture(false);
    const FrameCapture behind = picture(true);
    int differing = 0, red = 0, skyBlue = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            differing += !(first.At(x, y) == behind.At(x, y));
            const Rgb p = behind.At(x, y);
            red += p.r > 200 && p.g < 60 && p.b < 60;
            skyBlue += p.b > 150 && p.b >= p.r && p.b >= p.g;
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(red, 1000);      // the far square outside the glass
    EXPECT_GT(skyBlue, 10000);  // and the sky around it
    // Yellow glass blended over the grass, as over the sky.
    const Rgb glassOverGrass = behind.At(320 - 70, 240 + 70);
    EXPECT_GT(glassOverGrass.r, 80) << glassOverGrass;
}

TEST_F(ScreenEffectsGl, MirroredFloorShowsTheSceneBlendedByStrengthButNeverItself) {
    culler.Bind(&level);
    SceneObject* floor = Square(Solid(255, 0, 0), Vector3(0, 0, 0), 4.0f, true, 1);
    Square(Solid(0, 255, 0), Vector3(0, 1.5f, 0), 0.5f, false, 2);
    LookFrom(0.0f, 4.0f, 6.0f);
    const auto reflection = Project(0.0f, -1.5f, 0.0f);
    const auto bare = Project(3.0f, 0.0f, 2.0f);  // floor with nothing above it
    const auto block = Project(0.0f, 1.5f, 0.0f);

    struct Case {
        float strength;
        Rgb reflected;  // over the green block's reflection
        Rgb plain;      // over bare floor: red at strength over black, never red on red
    };
    const Case cases[] = {{0.5f, {128, 128, 0}, {128, 0, 0}},
                          {0.0f, {0, 255, 0}, {0, 0, 0}},
                          {1.0f, {255, 0, 0}, {255, 0, 0}}};
    for (const Case& c : cases) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        effects->AddReflective(true, floor, c.strength);
        ASSERT_TRUE(effects->ReflectionsPresent());
        DrawFrame frame;
        // The block in the mirrored and in the unmirrored scene; the floor in neither.
        EXPECT_EQ(effects->ReflectionPasses(culler, frame, nullptr), 2);
        EXPECT_FALSE(effects->ReflectionsPresent());
        EXPECT_TRUE(PixelAt(reflection).Near(c.reflected, 2))
            << "strength " << c.strength << ": " << PixelAt(reflection);
        EXPECT_TRUE(PixelAt(bare).Near(c.plain, 2))
            << "strength " << c.strength << ": " << PixelAt(bare);
        EXPECT_EQ(PixelAt(block), Rgb({0, 255, 0}));
    }
    EXPECT_TRUE(floor->backfaceCulling);
}

// Passes given the eye draw the sky behind what they draw: the picture of the sky drawn before
// them, inside the mirrors and outside, with two mirrors and a blended object, scrolled once.
TEST_F(ScreenEffectsGl, ReflectionPassesWithTheSkyBehindGiveThePictureOfTheSkyDrawnFirst) {
    culler.Bind(&level);
    SceneObject* left = Square(Solid(255, 0, 0), Vector3(-2.5f, 0, 0), 2.5f, true, 1);
    SceneObject* right = Square(Solid(0, 0, 255), Vector3(2.5f, 0, 0), 2.5f, true, 2);
    Square(Solid(0, 255, 0), Vector3(-1.5f, 1.5f, 0), 0.5f, false, 3);
    modelscene::WriteImage("glass.png", 4, 4, 32,
                           [](int, int) { return std::vector<int>{255, 255, 0, 100}; });
    textures.push_back(std::make_unique<Texture>("glass.png"));
    ASSERT_TRUE(textures.back()->Load());
    level.visibleTransparent.push_back(
        Square(textures.back().get(), Vector3(1.5f, 1.0f, 1.0f), 0.8f, false, 4));
    level.visibleOpaque.pop_back();
    LookFrom(0.0f, 2.0f, 6.0f);  // the sky above the horizon, grass below
    const Vector3 eye(0.0f, 2.0f, 6.0f);
    ScreenEffects other("Data/Textures/green.jpg", "Data/Textures/sky.jpg");
    DrawFrame frame;
    frame.worldSeconds = 0.5;
    enum class Sky { first, behind, none };
    auto picture = [&](ScreenEffects& with, Sky sky) {
        FillWindow(0.0f, 0.0f, 0.0f);
        if (sky == Sky::first) with.DrawSky(eye, frame.worldSeconds);
        with.AddReflective(true, left, 0.5f);
        with.AddReflective(true, right, 0.3f);
        with.ReflectionPasses(culler, frame, nullptr, sky == Sky::behind ? &eye : nullptr);
        return FrameCapture();
    };
    const FrameCapture first = picture(*effects, Sky::first);
    const FrameCapture behind = picture(other, Sky::behind);
    const FrameCapture none = picture(other, Sky::none);
    EXPECT_FLOAT_EQ(other.SkyScroll1(), effects->SkyScroll1());
    EXPECT_FLOAT_EQ(other.SkyScroll2(), effects->SkyScroll2());
    int differing = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) differing += !(first.At(x, y) == behind.At(x, y));
    EXPECT_EQ(differing, 0);
    // Not a picture without sky: it shows above the horizon, and through each mirror where
    // nothing is mirrored.
    for (const auto& [x, y, z] : {std::tuple{0.0f, 6.0f, -40.0f}, std::tuple{-4.5f, 0.0f, 2.0f},
                                  std::tuple{4.5f, 0.0f, 2.0f}}) {
        const auto at = Project(x, y, z);
        EXPECT_FALSE(behind.At(at.first, at.second) == none.At(at.first, at.second))
            << x << "," << y << "," << z;
    }
}

TEST_F(ScreenEffectsGl, StrengthZeroLeavesOnlyTheFarSideOfTheSurface) {
    culler.Bind(&level);
    SceneObject* floor = Square(Solid(255, 0, 0), Vector3(0, 0, 0), 4.0f, true, 1);
    floor->backfaceCulling = false;  // marked with culling, drawn without it again afterwards
    // From beneath: no mark, no reflection, the floor's far side drawn solid.
    LookFrom(0.0f, -4.0f, 6.0f);
    effects->AddReflective(true, floor, 0.0f);
    effects->ReflectionPasses(culler, DrawFrame(), nullptr);
    EXPECT_EQ(PixelAt(Project(0.0f, 0.0f, 1.0f)), Rgb({255, 0, 0}));
    EXPECT_FALSE(floor->backfaceCulling);
}

TEST_F(ScreenEffectsGl, TwoMirrorsEachKeepTheirOwnReflection) {
    culler.Bind(&level);
    SceneObject* left = Square(Solid(255, 0, 0), Vector3(-2.5f, 0, 0), 2.5f, true, 1);
    SceneObject* right = Square(Solid(0, 0, 255), Vector3(2.5f, 0, 0), 2.5f, true, 2);
    Square(Solid(0, 255, 0), Vector3(-1.5f, 1.5f, 0), 0.5f, false, 3);
    Square(Solid(255, 255, 255), Vector3(1.5f, 1.5f, 0), 0.5f, false, 4);
    LookFrom(0.0f, 4.0f, 6.0f);
    effects->AddReflective(true, left, 0.5f);
    effects->AddReflective(true, right, 0.5f);
    // Each pass: the three other squares mirrored, then the two blocks unmirrored.
    EXPECT_EQ(effects->ReflectionPasses(culler, DrawFrame(), nullptr), 2 * (3 + 2));
    EXPECT_TRUE(PixelAt(Project(-1.5f, -1.5f, 0.0f)).Near({128, 128, 0}, 2));
    EXPECT_TRUE(PixelAt(Project(1.5f, -1.5f, 0.0f)).Near({128, 128, 255}, 2));
    EXPECT_TRUE(effects->ReflectiveObjects().empty());
}

TEST_F(ScreenEffectsGl, ReflectionPassesAdvanceTheFadeOnceAndDrawViewBlockersSeeThrough) {
    culler.Bind(&level);
    SceneObject* floor = Square(Solid(255, 0, 0), Vector3(0, 0, 0), 4.0f, true, 1);
    SceneObject* blocker = Square(Solid(0, 255, 0), Vector3(0, 1.5f, 0), 0.5f, false, 2);
    blocker->viewBlocking = true;
    level.effectList.push_back(blocker);
    LookFrom(0.0f, 4.0f, 6.0f);
    effects->AddReflective(true, floor, 0.5f);
    DrawFrame frame;
    frame.realSeconds = 1.0;
    // Stage 0 skips the blocker; the effect list draws it in both scenes.
    EXPECT_EQ(effects->ReflectionPasses(culler, frame, nullptr), 2);
    EXPECT_NEAR(culler.FadeAlpha(), 0.7f, 1e-6);
    // At 70 % over the floor behind it (half red over the black reflection).
    EXPECT_TRUE(PixelAt(Project(0.0f, 1.5f, 0.0f)).Near({38, 179, 0}, 2))
        << PixelAt(Project(0.0f, 1.5f, 0.0f));
}

TEST_F(ScreenEffectsGl, EverythingAdvancesOnceAFrameHoweverManyMirrors) {
    culler.Bind(&level);
    const std::vector<SceneObject*> mirrors = {
        Square(Solid(255, 0, 0), Vector3(-4, 0, 0), 2.0f, true, 1),
        Square(Solid(0, 0, 255), Vector3(0, 0, 0), 2.0f, true, 2),
        Square(Solid(255, 0, 255), Vector3(4, 0, 0), 2.0f, true, 3)};
    SceneObject* block = Square(Solid(0, 255, 0), Vector3(-1.5f, 1.5f, 0), 0.5f, false, 4);
    SceneObject* glass = Square(Solid(255, 255, 0), Vector3(1.5f, 1.5f, 0), 0.5f, false, 5);
    level.visibleOpaque.pop_back();
    level.visibleTransparent.push_back(glass);
    SceneObject* blocker = Square(Solid(0, 255, 255), Vector3(0, 1.5f, 1), 0.5f, false, 6);
    blocker->viewBlocking = true;
    level.effectList.push_back(blocker);
    const Vector3 start(-1.5f, 1.5f, 0), far(-1.5f, 1.5f, -5);
    LookFrom(0.0f, 6.0f, 8.0f);
    DrawFrame frame;
    frame.worldSeconds = frame.playerSeconds = frame.realSeconds = 0.05;
    // Spin of 20 degrees and a path of 1 unit a second: one frame turns by 1 and moves 0.05.
    for (std::size_t count = 1; count <= mirrors.size(); ++count) {
        for (auto& object : objects) {
            object->angles[1] = 0.0;
            object->spinRates = Vector3(0, 20, 0);
            object->spinning = true;
        }
        block->position = start;
        block->path.Set(&far, 1, 1.0f, false);
        const float fadeBefore = culler.FadeAlpha();
        for (std::size_t i = 0; i < count; ++i) effects->AddReflective(true, mirrors[i], 0.5f);
        effects->ReflectionPasses(culler, frame, nullptr);
        for (const auto& object : objects) {
            EXPECT_NEAR(object->angles[1], 1.0, 1e-9)
                << count << " mirrors: object " << object->id << " turned as many times";
        }
        EXPECT_NEAR(block->position.z, -0.05f, 1e-6) << count << " mirrors";
        EXPECT_NEAR(culler.FadeAlpha(), fadeBefore - 0.3f * 0.05f, 1e-6) << count << " mirrors";
    }
}

TEST_F(ScreenEffectsGl, TheMirroredGlassIsBlendedWhateverTheTransparencyOption) {
    culler.Bind(&level);
    SceneObject* floor = Square(Solid(255, 0, 0), Vector3(0, 0, 0), 4.0f, true, 1);
    modelscene::WriteImage("glass.png", 4, 4, 32,
                           [](int, int) { return std::vector<int>{255, 255, 0, 100}; });
    textures.push_back(std::make_unique<Texture>("glass.png"));
    ASSERT_TRUE(textures.back()->Load());
    level.visibleTransparent.push_back(
        Square(textures.back().get(), Vector3(0, 1.5f, 0), 0.5f, false, 2));
    level.visibleOpaque.pop_back();
    LookFrom(0.0f, 4.0f, 6.0f);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);  // as the game sets it up at start
    const auto reflection = Project(0.0f, -1.5f, 0.0f);
    const auto glass = Project(0.0f, 1.5f, 0.0f);
    std::vector<Rgb> reflected, unmirrored;
    for (bool transparency : {true, false}) {
        FillWindow(0.0f, 0.0f, 0.0f);
        effects->AddReflective(true, floor, 0.5f);
        DrawFrame frame;
        frame.transparency = transparency;
        effects->ReflectionPasses(culler, frame, nullptr);
        reflected.push_back(PixelAt(reflection));
        unmirrored.push_back(PixelAt(glass));
    }
    glBlendFunc(GL_ONE, GL_ZERO);
    // Glass at 100/255 over the black below, then the red floor at half strength over it.
    EXPECT_TRUE(reflected[0].Near({177, 49, 0}, 3)) << reflected[0];
    EXPECT_EQ(reflected[1], reflected[0]) << "the mirrored glass went opaque";
    EXPECT_FALSE(unmirrored[1] == unmirrored[0]) << "the option changed nothing";
}

TEST_F(ScreenEffectsGl, CaptureAndDrawCaptureGiveBackTheFrameTheRightWayUp) {
    FillWindow(0, 0, 0);
    modelscene::BeginFrame();
    // Red top-left quarter, blue bottom-right, in window pixels.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0, 640, 480, 0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3f(1, 0, 0);
    glRecti(0, 0, 320, 240);
    glColor3f(0, 0, 1);
    glRecti(320, 240, 640, 480);
    effects->CaptureScreen(true);
    EXPECT_EQ(FrameCapture().At(100, 100), Rgb({0, 0, 0})) << "cleared";
    effects->DrawCapture();
    const FrameCapture frame;
    EXPECT_EQ(frame.At(100, 100), Rgb({255, 0, 0}));
    EXPECT_EQ(frame.At(500, 400), Rgb({0, 0, 255}));
    EXPECT_EQ(frame.At(500, 100), Rgb({0, 0, 0}));
}

TEST_F(ScreenEffectsGl, MotionBlurTrailsThePreviousFrameFromTheSecondFrameOn) {
    for (bool softFocus : {false, true}) {
        effects->SetSoftFocus(softFocus);
        effects->SetMotionBlur(true);
        // First blurred frame: red. Whatever the copy holds (a fresh texture may hold
        // anything; here a green frame of earlier), it must not show.
        FillWindow(0, 1, 0);
        effects->CaptureScreen(false);
        FillWindow(1, 0, 0);
        effects->BlurOverlay(0.9f);
        EXPECT_EQ(FrameCapture().At(320, 240), Rgb({255, 0, 0}));
        EXPECT_EQ(FrameCapture().At(2, 2), Rgb({255, 0, 0}));
        effects->CaptureScreen(true);
        effects->DrawCapture();
        // Second: blue under 90 % of the red one; through the mask, only towards the edges.
        FillWindow(0, 0, 1);
        effects->BlurOverlay(0.9f);
        const FrameCapture frame;
        EXPECT_TRUE(frame.At(2, 2).Near({230, 0, 26}, 4)) << frame.At(2, 2);
        if (softFocus) {
            EXPECT_TRUE(frame.At(320, 240).Near({0, 0, 255}, 4)) << frame.At(320, 240);
        } else {
            EXPECT_TRUE(frame.At(320, 240).Near({230, 0, 26}, 4)) << frame.At(320, 240);
        }
        effects->SetMotionBlur(false);
        EXPECT_FALSE(effects->MotionBlur());
    }
}

TEST_F(ScreenEffectsGl, AResizeWhileBlurredRemakesTheScreenTextureBeforeTheNextCapture) {
    static int width = 640, height = 480;
    static const WindowQueries queries{[] { return width; }, [] { return height; },
                                       [] { return 0; }};
    UseWindowQueries(&queries);
    effects->SetSoftFocus(false);
    effects->SetMotionBlur(true);
    effects->CheckWindowSize();
    effects->BlurOverlay(0.9f);  // the first blurred frame goes by
    const unsigned int before = effects->ScreenTexture().Name(0);
    EXPECT_EQ(effects->ScreenTexture().Width(), 640);
    width = 320;
    height = 200;
    effects->CheckWindowSize();
    EXPECT_EQ(effects->ScreenWidth(), 320);
    EXPECT_EQ(effects->ScreenTexture().Width(), 320);
    EXPECT_EQ(effects->ScreenTexture().Height(), 200);
    EXPECT_FALSE(glIsTexture(before) && before != effects->ScreenTexture().Name(0));
    glViewport(0, 0, 320, 200);
    // The new copy holds no frame of this size (here: red, as a stand-in for whatever a
    // fresh texture holds): the next blurred frame shows no trail.
    FillWindow(1, 0, 0);
    effects->CaptureScreen(false);
    FillWindow(0, 1, 0);
    effects->BlurOverlay(0.9f);
    EXPECT_EQ(FrameCapture().At(300, 10), Rgb({0, 255, 0}));
    effects->CaptureScreen(true);
    effects->DrawCapture();
    EXPECT_EQ(FrameCapture().At(300, 10), Rgb({0, 255, 0}));
    FillWindow(0, 0, 1);
    effects->BlurOverlay(0.9f);
    EXPECT_TRUE(FrameCapture().At(300, 10).Near({0, 230, 26}, 4)) << FrameCapture().At(300, 10);
    width = 640;
    height = 480;
}

TEST_F(ScreenEffectsGl, BlurBurstSmearsTheFrameByItsOffset) {
    FillWindow(0, 0, 0);
    modelscene::BeginFrame();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0, 640, 480, 0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3f(1, 1, 1);
    glRecti(318, 0, 322, 480);  // a white bar down the middle
    effects->CaptureScreen(true);
    effects->DrawCapture();
    effects->BlurBurst(12);
    const FrameCapture frame;
    // Both passes put copies 12 pixels to either side (44 % over black, then 44 % over
    // that); the second, diagonal pass takes the bar itself down to 56 %.
    EXPECT_TRUE(frame.At(308, 240).Near({175, 175, 175}, 3)) << frame.At(308, 240);
    EXPECT_TRUE(frame.At(332, 240).Near({175, 175, 175}, 3)) << frame.At(332, 240);
    EXPECT_TRUE(frame.At(320, 240).Near({143, 143, 143}, 3)) << frame.At(320, 240);
    EXPECT_EQ(frame.At(290, 240), Rgb({0, 0, 0}));
    EXPECT_EQ(frame.At(350, 240), Rgb({0, 0, 0}));
}

TEST_F(ScreenEffectsGl, EveryEffectLeavesTheGlStateAsItFoundIt) {
    culler.Bind(&level);
    SceneObject* floor = Square(Solid(255, 0, 0), Vector3(0, 0, 0), 4.0f, true, 1);
    Square(Solid(0, 255, 0), Vector3(0, 1.5f, 0), 0.5f, false, 2);
    LookFrom(0.0f, 4.0f, 6.0f);
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"DrawSky", [&] { effects->DrawSky(Vector3(0, 4, 6), 0.1); }},
        {"DrawSky behind", [&] { effects->DrawSky(Vector3(0, 4, 6), 0.1, true); }},
        {"ReflectionPasses",
         [&] {
             effects->AddReflective(true, floor, 0.5f);
             effects->ReflectionPasses(culler, DrawFrame(), nullptr);
         }},
        {"ReflectionPasses with the sky",
         [&] {
             const Vector3 eye(0, 4, 6);
             effects->AddReflective(true, floor, 0.5f);
             effects->ReflectionPasses(culler, DrawFrame(), nullptr, &eye);
         }},
        {"BlurOverlay soft", [&] { effects->SetSoftFocus(true); effects->BlurOverlay(0.9f); }},
        {"BlurOverlay plain", [&] { effects->SetSoftFocus(false); effects->BlurOverlay(0.9f); }},
        {"CaptureScreen", [&] { effects->CaptureScreen(false); }},
        {"DrawCapture", [&] { effects->DrawCapture(); }},
        {"BlurBurst", [&] { effects->BlurBurst(8); }},
    };
    for (const auto& [name, step] : steps) {
        const auto before = GlState();
        step();
        ExpectSameState(before, GlState(), name);
    }
}

}  // namespace
