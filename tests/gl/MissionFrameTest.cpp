// SPDX-License-Identifier: GPL-3.0-or-later
// The mission logic inside the in-game frame: touches of force boxes around the camera, the
// verdict raising the level-finished overlay (with the next mission unlocked on disk) or the
// game-over overlay (whose RESTART brings the level back), the gauge over the level, and the
// plug's flash only in the frames that touch it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/GlPixels.h"
#include "support/LevelTestBed.h"
#include "world/MissionLogic.h"

namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

const std::string kMosquito = "Data/Models/Creatures/mosquito.md2";
const std::string kEgg = "Data/Models/Objects/egg.md2";
const std::string kHuman = "Data/Models/Creatures/human.md2";
const std::string kPlug = "Data/Models/Objects/antimos.md2";
// The mosquito starts inside the plug's force box.
const std::string kPlugLevel =
    LevelBlock(kMosquito, "0,0.3,0", "ISPLAYER\n") + LevelBlock(kPlug, "0,0,0");

class MissionFrame : public LevelTestBed {
protected:
    // Two missions of the campaign: the first, unlocked, with `objective` and an optional
    // briefing line, leads to the second, locked.
    void StartMissions(const std::string& level, const std::string& objective, bool briefing) {
        scratch.WriteFile("Data/Level/a.txt", level);
        WriteMissions({{"m0.txt", "START\nNAME=FIRST\nMAP=Data/Level/a.txt\nOBJ=" + objective +
                                      "\nNEXTLEVEL=Data/Mission/m1.txt\nCAMPAIGN=ZUMBREL\n"
                                      "UNLOCKED\n" +
                                      (briefing ? "BRIEFING=Go.\n" : "") + "END\n"},
                       {"m1.txt", "START\nNAME=SECOND\nMAP=Data/Level/a.txt\nOBJ=BLOOD,40\n"
                                  "CAMPAIGN=ZUMBREL\nEND\n"}});
        Start();
        controls.SetGameMenu(&game);
        ChooseMission();
        ASSERT_TRUE(RunUntilLoaded());
    }

    std::vector<std::string> Messages() {
        const auto& texts = game.Messages().MessageTexts();
        return {texts.begin(), texts.end()};
    }

    SceneObject& Player() { return *game.Level().playerObjects.front(); }

    // A frame without time passing, sampled every 8 pixels.
    std::vector<Rgb> StillPicture() {
        Step(0.0);
        const FrameCapture frame;
        std::vector<Rgb> pixels;
        for (int y = 0; y < 480; y += 8)
            for (int x = 0; x < 640; x += 8) pixels.push_back(frame.At(x, y));
        return pixels;
    }

    // Back to the main menu, then the first level of the editor list.
    void OpenInEditor() {
        testing::internal::CaptureStdout();
        game.SetState(0);
        Frame();
        game.SetState(3);
        Frames();
        game.Select();
        Frame();
        ASSERT_TRUE(RunUntilLoaded());
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(game.EditorMode());
    }
};

}  // namespace

TEST_F(MissionFrame, EggFoundAfterTheBriefingFinishesTheMissionAndUnlocksTheNext) {
    for (const char* image : {"Data/Textures/sky.jpg", "Data/Textures/green.jpg"}) {
        ASSERT_TRUE(std::filesystem::remove(image)) << image;
    }
    // The mosquito starts inside the egg's force box.
    StartMissions(LevelBlock(kMosquito, "0,0.3,0", "ISPLAYER\n") + LevelBlock(kEgg, "0,0,0"),
                  "FINDITEM,1", true);
    for (int i = 0; i < 3; ++i) Step();
    EXPECT_TRUE(game.BriefingActive());
    EXPECT_EQ(Player().eggsFound, 0) << "touched behind the briefing";
    // The gauge is drawn over the briefing: a red blood bar and the grey time bar. The sky
    // and ground are drawn untextured for this: one colour behind the gauge, dimmed by the
    // briefing, so that the gauge's blended colours are known exactly.
    const FrameCapture shot;
    const Rgb behind = shot.At(30, 47);
    EXPECT_GT(behind.r, 20) << "the sky is missing behind the gauge";
    for (const auto& [x, y] : {std::pair{30, 57}, std::pair{230, 47}, std::pair{100, 35},
                               std::pair{100, 61}, std::pair{100, 63}}) {
        EXPECT_EQ(shot.At(x, y), behind) << x << "," << y;
    }
    // Blood 30 of 100 fills 48 of the bar's 160 pixels from column 60.
    const Rgb bar = Over(0.6f, 0.0f, 0.0f, 0.5f, Over(0.6f, 0.0f, 0.0f, 0.3f, behind));
    EXPECT_TRUE(shot.At(100, 47).Near(bar, 2)) << shot.At(100, 47) << " not " << bar;
    const Rgb time = Over(0.2f, 0.2f, 0.2f, 0.8f, behind);
    EXPECT_TRUE(shot.At(100, 57).Near(time, 2)) << shot.At(100, 57) << " not " << time;

    game.Select();
    Step();  // the briefing closes after this frame's touches
    EXPECT_EQ(game.MissionResult(), MissionLogic::kMissionRunning);
    testing::internal::CaptureStdout();
    Step();
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_THAT(console, HasSubstr("1 - 1\n"));
    EXPECT_THAT(console, HasSubstr("unlocked map\n"));
    EXPECT_EQ(game.MissionResult(), MissionLogic::kMissionAccomplished);
    EXPECT_TRUE(game.LevelDoneShown());
    EXPECT_TRUE(game.HasNextLevel());
    EXPECT_EQ(game.CurrentMission(), 1);
    EXPECT_TRUE(controls.paused);
    EXPECT_EQ(controls.GetMode(), MENU);
    EXPECT_THAT(Messages(), Contains("You have found all objects"));
    EXPECT_TRUE(game.Missions().Logic().Messages().empty());
    EXPECT_THAT(scratch.ReadFile("Data/Mission/m1.txt"), HasSubstr("\nUNLOCKED\n"));
    EXPECT_TRUE(game.Missions().Missions()[1].unlocked);

    // The overlay stays up; START NEXT LEVEL loads the second mission.
    Step();
    EXPECT_EQ(game.MissionResult(), MissionLogic::kMissionAccomplished);
    game.Select();
    testing::internal::CaptureStdout();
    Step();
    ASSERT_TRUE(RunUntilLoaded());
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(game.MissionResult(), MissionLogic::kMissionRunning);
    EXPECT_EQ(game.Missions().Logic().GetObjectives().bloodAmount, 40);
}

TEST_F(MissionFrame, AwakeHumanEndsTheGameAndRestartBringsTheLevelBack) {
    StartMissions(LevelBlock(kMosquito, "3,1,0", "ISPLAYER\n") + LevelBlock(kHuman, "3,0,0"),
                  "BLOOD,40", false);
    // No briefing lines: the briefing closed in the frame that started the level.
    ASSERT_FALSE(game.BriefingActive());
    EXPECT_FLOAT_EQ(Player().blood, 30.0f);
    Step();
    EXPECT_FLOAT_EQ(Player().blood, 0.0f);
    EXPECT_EQ(game.MissionResult(), MissionLogic::kMissionFailed);
    EXPECT_TRUE(game.GameOverShown());
    EXPECT_TRUE(controls.paused);
    EXPECT_EQ(controls.GetMode(), MENU);
    const Rgb tint = FrameCapture().At(320, 440);  // the red game-over quad over the level
    EXPECT_GT(tint.r, tint.g + 60) << tint;

    // Paused by the overlay, the human no longer acts: nothing repeats.
    Player().blood = 5.0f;
    Step();
    EXPECT_FLOAT_EQ(Player().blood, 5.0f);

    game.Select();  // RESTART
    testing::internal::CaptureStdout();
    Step();
    ASSERT_TRUE(RunUntilLoaded());
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_THAT(console, HasSubstr("restart\n"));
    EXPECT_EQ(game.State(), GameMenu::kRunningLevelState);
    EXPECT_EQ(game.CurrentMission(), 0);
    EXPECT_EQ(game.MissionResult(), MissionLogic::kMissionRunning);
    EXPECT_FALSE(game.GameOverShown());
    EXPECT_FLOAT_EQ(Player().blood, 30.0f);
    EXPECT_EQ(game.Level().allObjects.size(), 2u);
    EXPECT_FALSE(game.Missions().Logic().GetObjectives().failed);
    EXPECT_TRUE(game.Missions().Logic().GetObjectives().bloodActive);
}

TEST_F(MissionFrame, TheEditorRunsWithoutMissionLogic) {
    // The briefing holds the mission back, so the plug is first touched in the editor, if ever.
    StartMissions(kPlugLevel, "BLOOD,40", true);
    OpenInEditor();
    controls.forcesEnabled = true;  // even with forces on, no plug makes the editor sick
    for (int i = 0; i < 3; ++i) Step();
    EXPECT_EQ(game.MissionResult(), MissionLogic::kMissionRunning);
    EXPECT_THAT(Messages(), Not(Contains(MissionLogic::kPlugMessage)));
    EXPECT_FALSE(game.Missions().Logic().flashPending);
}

TEST_F(MissionFrame, ThePlugsFlashShowsInTheFramesThatTouchItAndNoOther) {
    StartMissions(kPlugLevel, "BLOOD,40", false);
    MissionLogic& logic = game.Missions().Logic();
    Step();
    ASSERT_TRUE(logic.flashPending);
    EXPECT_THAT(Messages(), Contains(MissionLogic::kPlugMessage));
    camera.SetFollow(false, 0.0f);
    const std::vector<Rgb> touching = StillPicture();
    controls.forcesEnabled = false;  // FREE mode's way: nothing touches
    EXPECT_NE(StillPicture(), touching) << "the touching frame shows no flash";
    controls.forcesEnabled = true;

    // Paused inside the box, the plug's visit goes on but nothing touches: the request that
    // stands from the last touch shows nothing.
    controls.KeyPressed('p', 320, 240);
    StillPicture();  // the pause overlay's first frame
    const std::vector<Rgb> paused = StillPicture();
    ASSERT_TRUE(logic.flashPending);
    logic.flashPending = false;
    EXPECT_EQ(StillPicture(), paused) << "a paused frame flashes";

    // Leaving while inside the box leaves nothing for the next level or the editor.
    logic.flashPending = true;
    OpenInEditor();
    EXPECT_FALSE(logic.flashPending);
}
