// SPDX-License-Identifier: GPL-3.0-or-later
// The in-game frame driven through RunFrame on a hand-driven clock: loading one object per
// frame, level start, the ZozudezeTime budget, levels without a player, and the unload on
// every way out of a level.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/LoadingPresentation.h"
#include "support/GlPixels.h"
#include "support/LevelTestBed.h"

namespace {

using ::testing::HasSubstr;

constexpr unsigned char kDeleteKey = 127;
const Rgb kLoadingBar{153, 0, 0};

const std::string kMosquito = "Data/Models/Creatures/mosquito.md2";
const std::string kChair = "Data/Models/Furniture/chair.md2";
const std::string kWindow = "Data/Models/Rooms/window.md2";  // glass: transparent
const std::string kWalls = "Data/Models/Rooms/livingroom_walls.md2";

// A player in a room with a chair and a window: four objects.
const std::string kRoomLevel = LevelBlock(kMosquito, "0.5,1.2,2", "ISPLAYER\n") +
                               LevelBlock(kWalls, "0,0,0") +
                               LevelBlock(kChair, "0,0,-2") +
                               LevelBlock(kWindow, "1,0.5,-3");

int HurryMessages(GameMenu& game) {
    const auto& texts = game.Messages().MessageTexts();
    return static_cast<int>(std::count(texts.begin(), texts.end(), "Hurry up!"));
}

class LevelFrame : public LevelTestBed {
protected:
    // Runs the level of mission `entry` until it runs, then one frame more.
    void Play(int entry = 1) {
        ChooseMission(entry);
        ASSERT_TRUE(RunUntilLoaded());
        Step();
    }

    void Key(unsigned char key) { controls.KeyPressed(key, 320, 240); }

    // Everything a level leaves behind once it is unloaded.
    void ExpectNothingLeft(const LevelGlNames& names, const std::string& way) {
        EXPECT_EQ(names.Alive(), 0) << way;
        const LevelLoader& level = game.Level();
        EXPECT_TRUE(level.allObjects.empty()) << way;
        EXPECT_TRUE(level.models.empty()) << way;
        EXPECT_TRUE(level.textures.empty()) << way;
        EXPECT_TRUE(level.levelRecords.empty()) << way;
        EXPECT_EQ(controls.ControlledObject(), nullptr) << way;
        EXPECT_EQ(game.LightSet(), nullptr) << way;
        EXPECT_FALSE(game.LevelCuller().IsBound()) << way;
        EXPECT_FALSE(game.Missions().Logic().GetObjectives().bloodActive) << way;
        GLint depth = -1;
        glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &depth);
        EXPECT_EQ(depth, attribDepthBefore) << way << ": the lights' attributes are still pushed";
        for (int i = 0; i < 8; ++i) EXPECT_FALSE(glIsEnabled(GL_LIGHT0 + i)) << way << i;
    }
};

}  // namespace

TEST_F(LevelFrame, LoadingScreenAloneThenOneObjectPerFrameThenTheLevelStarts) {
    struct Case {
        const char* what;
        std::string file;
        const char* text;  // null: the file does not exist
        int objects;
    };
    const std::string room = kRoomLevel;
    const std::string noPlayer = LevelBlock(kChair, "0,0,-2") + LevelBlock(kWindow, "0,0,-4");
    const Case cases[] = {
        {"room", "Data/Level/room.txt", room.c_str(), 4},
        {"no player", "Data/Level/noplayer.txt", noPlayer.c_str(), 2},
        {"empty file", "Data/Level/empty.txt", "no blocks here\n", 0},
        {"missing file", "Data/Level/missing.txt", nullptr, 0},
    };
    std::vector<std::string> files;
    for (const Case& c : cases) {
        files.push_back(c.file);
        if (c.text != nullptr) scratch.WriteFile(c.file, c.text);
    }
    StartWithLevels(files, 1);

    for (std::size_t m = 0; m < std::size(cases); ++m) {
        const Case& c = cases[m];
        ChooseMission(static_cast<int>(m) + 1);
        testing::internal::CaptureStdout();
        Step();  // chosen: the loading screen alone, nothing read yet
        EXPECT_FALSE(game.LevelLoaded()) << c.what;
        EXPECT_FALSE(game.Level().InsideBlock()) << c.what;
        EXPECT_TRUE(game.Level().levelRecords.empty()) << c.what;
        EXPECT_GT(FrameCapture().Count(kLoadingBar, 0, 0, 639, 479), 0) << c.what;
        for (int k = 1; k <= c.objects; ++k) {
            Step();
            EXPECT_EQ(game.Level().allObjects.size(), static_cast<std::size_t>(k)) << c.what;
            EXPECT_EQ(game.LevelLoaded(), k == c.objects) << c.what << " frame " << k + 1;
            if (k < c.objects) {
                EXPECT_FLOAT_EQ(game.LoadProgress(), static_cast<float>(k) / c.objects);
            }
        }
        if (c.objects == 0) Step();  // an empty level starts in its second frame
        const std::string output = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(game.LevelLoaded()) << c.what;
        if (c.text == nullptr) {
            EXPECT_THAT(output, HasSubstr("missing.txt")) << c.what;
        }

        // Level start.
        ASSERT_NE(game.LightSet(), nullptr) << c.what;
        EXPECT_EQ(game.LightSet()->LightSet(), 1) << c.what;
        EXPECT_TRUE(game.LevelCuller().IsBound()) << c.what;
        EXPECT_EQ(Texture::FilterMode(), 2) << c.what;
        GLfloat clear[4];
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
        EXPECT_EQ(std::vector<float>(clear, clear + 4), (std::vector<float>{0, 0, 0, 1}));
        EXPECT_EQ(game.MissionResult(), MissionLogic::kMissionRunning) << c.what;
        EXPECT_TRUE(game.Missions().Logic().GetObjectives().bloodActive) << c.what;
        EXPECT_EQ(game.Missions().Logic().GetObjectives().bloodAmount, 40) << c.what;
        EXPECT_DOUBLE_EQ(game.ZozudezeTimeLimit(), 8.0) << c.what;
        EXPECT_EQ(controls.GetMode(), WALK) << c.what;  // no briefing lines: it closed at once
        EXPECT_FALSE(controls.paused) << c.what;
        const auto& players = game.Level().playerObjects;
        if (players.empty()) {
            EXPECT_EQ(controls.ControlledObject(), nullptr) << c.what;
        } else {
            EXPECT_EQ(controls.ControlledObject(), players[0]) << c.what;
            EXPECT_EQ(game.SelectedObject(), 0) << c.what;
            EXPECT_FLOAT_EQ(camera.GetPosition().x, players[0]->position.x) << c.what;
            EXPECT_FLOAT_EQ(camera.GetPosition().z, players[0]->position.z) << c.what;
        }
        for (const SceneObject* object : game.Level().allObjects) {
            EXPECT_TRUE(glIsList(object->boxList)) << c.what;
            EXPECT_TRUE(glIsList(object->model->MaterialList())) << c.what;
        }

        // Every object is drawn while nothing is culled; the level runs on.
        game.SetCullingMethod(-1);
        for (int i = 0; i < 5; ++i) Step();
        EXPECT_EQ(game.RenderedObjects(), c.objects) << c.what;
        Key(kDeleteKey);
        Frame();
        EXPECT_EQ(game.State(), GameMenu::kMainMenuState) << c.what;
        game.SetCullingMethod(0);
    }
}

// The display shows loading frames at most 60 times a second; the frames between still load
// one object each (after the first, which shows the loading screen alone) but leave the
// loading screen undrawn. Frames come every 5 ms.
TEST_F(LevelFrame, LoadingFramesAreShownAtMostSixtyTimesASecondAndEachLoadsAnObject) {
    std::string level = LevelBlock(kMosquito, "0.5,1.2,2", "ISPLAYER\n");
    for (int i = 0; i < 9; ++i) level += LevelBlock(kChair, std::to_string(i) + ",0,-2");
    scratch.WriteFile("Data/Level/chairs.txt", level);
    StartWithLevels({"Data/Level/chairs.txt"});
    ChooseMission();
    LoadingPresentation presentation;
    double now = 0.0;
    auto frame = [&] {
        now += 0.005;
        const bool shown = presentation.BeginFrame(game, now);
        Step(0.005);
        return shown;
    };
    // Shown: the first loading frame, then each one at least 1/60 s after the last shown.
    const bool expected[] = {true, false, false, false, true, false, false, false, true, false};
    for (std::size_t k = 0; k < std::size(expected); ++k) {
        const bool shown = frame();
        EXPECT_EQ(shown, expected[k]) << "frame " << k + 1;
        EXPECT_EQ(game.Level().allObjects.size(), k) << "frame " << k + 1;
        EXPECT_EQ(FrameCapture().Count(kLoadingBar, 0, 0, 639, 479) > 0,
                  expected[k] && !game.LevelLoaded())
            << "frame " << k + 1;
    }
    EXPECT_FALSE(frame());  // creates the last object and starts the level, unseen
    ASSERT_TRUE(game.LevelLoaded());
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(frame()) << "running level, frame " << k + 1;

    // Loading again after a restart: its first frame is shown however soon it comes.
    game.SetState(GameMenu::kMainMenuState);
    ChooseMission();
    EXPECT_TRUE(frame());
    EXPECT_FALSE(frame());
    // A clock set back (a new recording, a counter that wrapped) shows the frame.
    now -= 1.0;
    EXPECT_TRUE(frame());
}

TEST_F(LevelFrame, TheRunningLevelIsDrawnBehindTheBriefing) {
    scratch.WriteFile("Data/Level/room.txt", kRoomLevel);
    StartWithLevels({"Data/Level/room.txt"}, -1, true);
    Play();
    EXPECT_TRUE(game.BriefingActive());
    EXPECT_TRUE(controls.paused);
    EXPECT_EQ(controls.GetMode(), MENU);
    EXPECT_TRUE(camera.IsFollowing());
    const FrameCapture briefing;
    // The room's walls fill much of the picture, darkened by the overlay; white is left only
    // in the briefing's text and the outline of its red lines, none of the loading screen.
    EXPECT_GT(640 * 480 - briefing.Count(Rgb{0, 0, 0}, 0, 0, 639, 479, 8), 640 * 480 / 3);
    EXPECT_LT(briefing.Count(Rgb{255, 255, 255}, 0, 0, 639, 479), 5000);

    game.Select();
    Step();
    EXPECT_FALSE(game.BriefingActive());
    EXPECT_FALSE(controls.paused);
    EXPECT_EQ(controls.GetMode(), WALK);
    EXPECT_THAT(std::vector<std::string>(game.Messages().MessageTexts().begin(),
                                         game.Messages().MessageTexts().end()),
                testing::Contains("*To suck blood go into ZozudezeTime and hit the object*"));
    EXPECT_GT(game.RenderedObjects(), 0);
}

TEST_F(LevelFrame, DrawingPathReachesEveryModelOfTheLevel) {
    scratch.WriteFile("Data/Level/room.txt", kRoomLevel);
    StartWithLevels({"Data/Level/room.txt"});
    game.SetDrawingPath(1);  // chosen before the level: new models join it as they load
    Play();
    for (int path : {1, 0, 2}) {
        game.SetDrawingPath(path);
        game.SetCullingMethod(-1);
        Step();
        for (const MD2Loader* model : game.Level().models) EXPECT_EQ(model->DrawMode(), path);
        EXPECT_EQ(game.RenderedObjects(), 4) << path;
    }
}

TEST_F(LevelFrame, ZozudezeTimeBudgetWarnsEndsAndRecoversAtHalfRate) {
    scratch.WriteFile("Data/Level/room.txt", kRoomLevel);
    StartWithLevels({"Data/Level/room.txt"});
    Play();
    ASSERT_EQ(controls.GetMode(), WALK);
    Key(' ');  // take off
    Key('b');  // ZozudezeTime
    ASSERT_TRUE(controls.timeScaled);

    // Steps of 1/8 s add up exactly: the budget passes 5 s in step 41 and 8 s in step 65.
    constexpr double kStep = 0.125;
    int hurryStep = 0;
    int endStep = 0;
    for (int step = 1; step <= 80 && endStep == 0; ++step) {
        Step(kStep);
        EXPECT_NEAR(game.FrameSeconds(), kStep * 0.1, 1e-6);
        if (hurryStep == 0 && HurryMessages(game) > 0) hurryStep = step;
        if (!controls.timeScaled) endStep = step;
        EXPECT_LE(HurryMessages(game), 1);
    }
    EXPECT_EQ(hurryStep, 41);
    EXPECT_EQ(endStep, 65);
    EXPECT_DOUBLE_EQ(game.ZozudezeTimeUsed(), 65 * kStep);
    EXPECT_FALSE(game.HurryShown());

    // Normal flight: half a second back per second.
    for (int step = 0; step < 16; ++step) Step(kStep);
    EXPECT_DOUBLE_EQ(game.ZozudezeTimeUsed(), 65 * kStep - 1.0);
    // Paused: the same.
    Key('p');
    ASSERT_TRUE(controls.paused);
    for (int step = 0; step < 16; ++step) Step(kStep);
    EXPECT_DOUBLE_EQ(game.ZozudezeTimeUsed(), 65 * kStep - 2.0);
    Key('p');
    ASSERT_FALSE(controls.paused);
    // A long rest fills the budget and no more.
    for (int step = 0; step < 200; ++step) Step(kStep);
    EXPECT_DOUBLE_EQ(game.ZozudezeTimeUsed(), 0.0);
    // The warning left the message line 3 seconds after it came.
    EXPECT_EQ(HurryMessages(game), 0);

    // ZozudezeTime again warns again.
    Key('b');
    ASSERT_TRUE(controls.timeScaled);
    for (int step = 0; step < 41; ++step) Step(kStep);
    EXPECT_TRUE(game.HurryShown());
    EXPECT_EQ(HurryMessages(game), 1);
}

// Enter and a left click while the level loads choose nothing: the level loads and its
// briefing is still up when it starts.
TEST_F(LevelFrame, InputOnTheLoadingScreenIsIgnored) {
    scratch.WriteFile("Data/Level/room.txt", kRoomLevel);
    StartWithLevels({"Data/Level/room.txt"}, -1, true);
    ChooseMission();
    ASSERT_EQ(controls.GetMode(), MENU);
    constexpr unsigned char kEnterKey = 13;
    for (int frame = 0; frame < 3; ++frame) {
        Key(kEnterKey);
        controls.MouseButton(GLUT_LEFT_BUTTON, GLUT_DOWN, 320, 240);
        controls.MouseButton(GLUT_LEFT_BUTTON, GLUT_UP, 320, 240);
        Step();
        ASSERT_EQ(game.State(), GameMenu::kRunningLevelState) << "frame " << frame;
        ASSERT_FALSE(game.LevelLoaded());
    }
    Key(kEnterKey);
    ASSERT_TRUE(RunUntilLoaded());
    EXPECT_EQ(game.Level().allObjects.size(), 4u);
    EXPECT_TRUE(game.BriefingActive());
    Step();
    EXPECT_TRUE(game.BriefingActive());
}

// The walking sink runs once per frame however many pointer motions arrive and however often
// the frame synchronises the player: 10 units per second of frame time.
TEST_F(LevelFrame, WalkingSinksTenUnitsPerSecondWhateverThePointerDoes) {
    scratch.WriteFile("Data/Level/high.txt", LevelBlock(kMosquito, "0,30,0", "ISPLAYER\n") +
                                                 LevelBlock(kChair, "0,0,-2"));
    StartWithLevels({"Data/Level/high.txt"});
    Play();
    ASSERT_EQ(controls.GetMode(), WALK);
    const float start = camera.GetPosition().y;
    ASSERT_NEAR(start, 30.0f, 1e-3);
    constexpr double kFrame = 0.02;
    for (int frame = 0; frame < 50; ++frame) {
        controls.Update(kFrame);  // the idle callback's step
        for (int motion = 0; motion < 4; ++motion) {
            controls.MousePassiveMotion(300 + 3 * motion + frame % 2, 240 + motion);
        }
        Step(kFrame);
    }
    EXPECT_NEAR(camera.GetPosition().y, start - 10.0f, 1e-3);
    ASSERT_NE(controls.ControlledObject(), nullptr);
    EXPECT_NEAR(controls.ControlledObject()->position.y, start - 10.0f, 1e-3);
}

TEST_F(LevelFrame, TheEditorHasNoBudgetAndTheMenusNoneEither) {
    scratch.WriteFile("Data/Level/room.txt", kRoomLevel);
    StartWithLevels({"Data/Level/room.txt"});
    Play();
    Key(' ');
    Key('b');
    game.SetEditorMode(true);
    // A mosquito without blood has lost the mission, yet the editor raises no game-over menu.
    game.Level().playerObjects.front()->blood = 0.0f;
    for (int step = 0; step < 10; ++step) Step(1.0);
    EXPECT_DOUBLE_EQ(game.ZozudezeTimeUsed(), 0.0);
    EXPECT_TRUE(controls.timeScaled);
    EXPECT_EQ(game.MissionResult(), -1);
    EXPECT_FALSE(game.GameOverShown());
    EXPECT_FALSE(controls.paused);
    EXPECT_NE(controls.GetMode(), MENU);
}

TEST_F(LevelFrame, UnloadOnEveryWayOutLeavesNothingBehind) {
    scratch.WriteFile("Data/Level/room.txt", kRoomLevel);
    StartWithLevels({"Data/Level/room.txt", "Data/Level/room.txt"});
    struct Way {
        const char* what;
        bool backToMenu;
        std::function<void()> leave;
    };
    const auto pauseThenMainMenu = [this] {
        Key('p');
        Step();  // the pause overlay's first frame, cursor on CONTINUE
        game.SelectNext();
        game.Select();
        Step();
    };
    // The overlays that the mission's verdict raises, chosen as the frame would draw them.
    const auto overlayChoice = [this](void (GameMenu::*overlay)(), bool mainMenu) {
        controls.SetPaused(true);
        controls.EnterMode(MENU);
        game.SetScreenReady(false);
        Draw([&] { (game.*overlay)(); });
        if (mainMenu) game.SelectPrevious();
        game.Select();
        Draw([&] { (game.*overlay)(); });
    };
    const Way ways[] = {
        {"Delete key", true, [this] { Key(kDeleteKey); }},
        {"pause overlay", true, pauseThenMainMenu},
        {"game over, main menu", true,
         [&] { overlayChoice(&GameMenu::DrawGameOverOverlay, true); }},
        {"level finished, main menu", true,
         [&] { overlayChoice(&GameMenu::DrawLevelDoneOverlay, true); }},
        {"game over, restart", false,
         [&] { overlayChoice(&GameMenu::DrawGameOverOverlay, false); }},
        {"level finished, next level", false,
         [&] { overlayChoice(&GameMenu::DrawLevelDoneOverlay, false); }},
    };
    for (const Way& way : ways) {
        Play();
        const LevelGlNames names(game.Level());
        ASSERT_GT(names.Count(), 0);
        ASSERT_EQ(names.Alive(), names.Count()) << way.what;
        testing::internal::CaptureStdout();
        way.leave();
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_THAT(output, HasSubstr("Garbage Collector at work ;-)\n")) << way.what;
        EXPECT_THAT(output, HasSubstr("del Light\n")) << way.what;
        ExpectNothingLeft(names, way.what);
        if (way.backToMenu) {
            Step();
            EXPECT_EQ(game.State(), GameMenu::kMainMenuState) << way.what;
            EXPECT_FALSE(camera.IsFollowing()) << way.what;
            continue;
        }
        // Restart and next level load the level again, loading screen alone first.
        EXPECT_EQ(game.State(), GameMenu::kRunningLevelState) << way.what;
        Step();
        EXPECT_TRUE(game.Level().levelRecords.empty()) << way.what;
        EXPECT_FALSE(game.LevelLoaded()) << way.what;
        for (int frame = 0; frame < 4; ++frame) Step();
        EXPECT_TRUE(game.LevelLoaded()) << way.what;
        EXPECT_EQ(game.Level().allObjects.size(), 4u) << way.what;
        Key(kDeleteKey);
        Step();
    }
}

TEST_F(LevelFrame, LevelWithoutPlayerTakesEveryKey) {
    scratch.WriteFile("Data/Level/noplayer.txt",
                      LevelBlock(kChair, "0,0,-2") + LevelBlock(kWindow, "0,0,-4"));
    StartWithLevels({"Data/Level/noplayer.txt", "Data/Level/gone.txt"}, 0, true);
    for (int entry : {1, 2}) {
        testing::internal::CaptureStdout();
        Play(entry);
        EXPECT_EQ(controls.ControlledObject(), nullptr);
        game.Select();  // close the briefing
        Step();
        for (unsigned char key : {'w', ' ', 'w', 'b', 'f', 'p', 'p', 'b', ' ', 'g', 'h'}) {
            Key(key);
            controls.Update(0.05);
            Step(0.05);
            controls.KeyReleased(key, 320, 240);
        }
        for (int method : {-1, 0, 1}) {
            game.SetCullingMethod(method);
            Step();
        }
        EXPECT_EQ(game.State(), GameMenu::kRunningLevelState);
        Key(kDeleteKey);
        Step();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(game.State(), GameMenu::kMainMenuState);
    }
}
