// SPDX-License-Identifier: GPL-3.0-or-later
// The screen effects inside the in-game frame: made at level start and released with the level,
// motion blur following ZozudezeTime, the effect list and the mirrored floor of step 11 and 13,
// and the flash request of step 14.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/GlPixels.h"
#include "support/LevelTestBed.h"

namespace {

const std::string kMosquito = "Data/Models/Creatures/mosquito.md2";
const std::string kChair = "Data/Models/Furniture/chair.md2";
const std::string kFloor = "Data/Models/Rooms/kitchen_floor.md2";  // FX_REFLECTION in its .ini

// The player above a mirroring floor with a chair in front.
const std::string kKitchenLevel = LevelBlock(kMosquito, "0,1.2,2", "ISPLAYER\n") +
                                  LevelBlock(kFloor, "0,0,0") + LevelBlock(kChair, "0,0,-1");

class LevelEffects : public LevelTestBed {
protected:
    void Play() {
        scratch.WriteFile("Data/Level/kitchen.txt", kKitchenLevel);
        StartWithLevels({"Data/Level/kitchen.txt"});
        ChooseMission();
        ASSERT_TRUE(RunUntilLoaded());
        Step();
    }
    SceneObject* Object(int index) { return game.Level().allObjects[index]; }
    int VisibleObjects() {
        return static_cast<int>(game.Level().visibleOpaque.size() +
                                game.Level().visibleTransparent.size());
    }
    void Key(unsigned char key) { controls.KeyPressed(key, 320, 240); }
};

}  // namespace

TEST_F(LevelEffects, LiveFromLevelStartToUnloadAndAnswerKeySeven) {
    StartWithLevels({"Data/Level/none.txt"});
    EXPECT_EQ(game.LevelEffects(), nullptr);
    testing::internal::CaptureStdout();
    Play();
    testing::internal::GetCapturedStdout();
    ScreenEffects* effects = game.LevelEffects();
    ASSERT_NE(effects, nullptr);
    EXPECT_EQ(effects->ScreenWidth(), 640);
    EXPECT_TRUE(effects->SoftFocus());
    Key('7');
    EXPECT_FALSE(effects->SoftFocus());
    EXPECT_EQ(game.Messages().MessageTexts().back(), "soft focus motionblur OFF");
    Key('7');
    EXPECT_TRUE(effects->SoftFocus());
    EXPECT_EQ(game.Messages().MessageTexts().back(), "soft focus motionblur ON");
    const unsigned int screenTexture = effects->ScreenTexture().Name(0);
    ASSERT_TRUE(glIsTexture(screenTexture));

    testing::internal::CaptureStdout();
    game.SetState(GameMenu::kMainMenuState);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(game.LevelEffects(), nullptr);
    EXPECT_FALSE(glIsTexture(screenTexture));
}

TEST_F(LevelEffects, MotionBlurFollowsZozudezeTimeAndItsForcedEnd) {
    Play();
    Key(' ');  // take off
    Key('b');
    Step();
    ASSERT_NE(game.LevelEffects(), nullptr);
    EXPECT_TRUE(game.LevelEffects()->MotionBlur());
    Key('b');
    Step();
    EXPECT_FALSE(game.LevelEffects()->MotionBlur());
    Key('b');
    for (int step = 0; step < 70 && controls.timeScaled; ++step) {
        Step(0.125);
        EXPECT_EQ(game.LevelEffects()->MotionBlur(), controls.timeScaled) << step;
    }
    EXPECT_FALSE(controls.timeScaled);
}

TEST_F(LevelEffects, TheCollisionWorldMarksWhatStandsBetweenTheEyeAndTheMosquito) {
    Play();
    game.SetCullingMethod(-1);
    SceneObject* chair = Object(2);
    const Vector3 eye = camera.GetEyePosition();
    const Vector3 mosquito = Object(0)->position;
    const auto placeChair = [&](const Vector3& where) {
        chair->position = where;
        // The collision models are placed when they are built.
        game.SetCollisionEnabled(false);
        game.SetCollisionEnabled(true);
        Step();
    };
    // Halfway along the view, lowered step by step until some part of it crosses the line of
    // sight.
    const Vector3 halfway = (eye + mosquito) * 0.5f;
    bool marked = false;
    for (int step = 0; step <= 30 && !marked; ++step) {
        placeChair(Vector3(halfway.x, halfway.y - 0.05f * static_cast<float>(step), halfway.z));
        marked = chair->viewBlocking;
    }
    ASSERT_TRUE(marked);
    EXPECT_EQ(game.Level().effectList, std::vector<SceneObject*>{chair});
    placeChair(Vector3(halfway.x + 30.0f, 0.0f, halfway.z));
    EXPECT_FALSE(chair->viewBlocking);
    EXPECT_TRUE(game.Level().effectList.empty());
}

TEST_F(LevelEffects, ViewBlockersJoinTheEffectListAndTheFloorIsMirrored) {
    Play();
    game.SetCullingMethod(-1);
    // The marks are set by hand here: without collision models nothing marks them again.
    game.SetCollisionEnabled(false);
    SceneObject* chair = Object(2);
    SceneObject* player = Object(0);
    chair->viewBlocking = true;
    player->viewBlocking = true;  // the player never joins the effect list
    Step();
    EXPECT_EQ(game.Level().effectList, std::vector<SceneObject*>{chair});
    ASSERT_EQ(VisibleObjects(), 3);
    // The chair see-through in the mirrored and in the unmirrored scene; the floor in
    // neither; the marked player neither in the opaque stage nor on the effect list.
    EXPECT_EQ(game.RenderedObjects(), 2);
    EXPECT_FALSE(game.LevelEffects()->ReflectionsPresent());

    // A marked reflective object is drawn see-through instead of mirrored.
    player->viewBlocking = false;
    Object(1)->viewBlocking = true;
    Step();
    EXPECT_EQ(game.RenderedObjects(), 3);

    // Without the reflection switch the lists are drawn once.
    Object(1)->viewBlocking = false;
    game.LevelEffects()->SetReflectionSwitch(false);
    Step();
    EXPECT_EQ(game.RenderedObjects(), 3);
    game.LevelEffects()->SetReflectionSwitch(true);
    Step();
    // Player and see-through chair, mirrored and unmirrored.
    EXPECT_EQ(game.RenderedObjects(), 4);
}

TEST_F(LevelEffects, AFlashRequestIsDrawnOnceThenCleared) {
    Play();
    camera.SetFollow(false, 0.0f);
    const auto picture = [this] {
        Step(0.0);
        const FrameCapture frame;
        std::vector<Rgb> pixels;
        for (int y = 0; y < 480; y += 8)
            for (int x = 0; x < 640; x += 8) pixels.push_back(frame.At(x, y));
        return pixels;
    };
    const std::vector<Rgb> plain = picture();
    ASSERT_EQ(picture(), plain) << "a still frame must repeat";
    game.RequestScreenFlash(15);
    const std::vector<Rgb> flashed = picture();
    EXPECT_NE(flashed, plain);
    EXPECT_FALSE(game.PendingScreenFlash().pending);
    EXPECT_EQ(picture(), plain);
}
