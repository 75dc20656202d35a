// SPDX-License-Identifier: GPL-3.0-or-later
// The overlays of a running level as pixels, and what their choices do.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <string>

#include "support/GlPixels.h"
#include "support/MenuTestBed.h"

namespace {

using ::testing::HasSubstr;

const Rgb kWhite{255, 255, 255};
const Rgb kHighlight{153, 0, 0};
// Black at alpha 0.5 over white: 255 x 0.5 rounds to 128.
const Rgb kHalfBlackOverWhite{128, 128, 128};
const Rgb kHalfRedOverWhite{230, 128, 128};   // (0.8, 0, 0) at alpha 0.5 over white
const Rgb kGameOverCursor{77, 0, 0};          // 0.3 of 255

constexpr float kMiddle = 240.0f;

float Line(int m) { return kMiddle + 40.0f * static_cast<float>(m); }

class LevelOverlays : public MenuTestBed {
protected:
    LevelOverlays() {
        WriteMissions(
            {{"a.txt", "START\nNAME=ATTIC\nMAP=Data/Level/attic.txt\nNEXTLEVEL=Data/Mission/b.txt\n"
                       "CAMPAIGN=ZUMBREL\nUNLOCKED\nBRIEFING=Bite the sleeper.\n"
                       "BRIEFING=Mind the plug.\nEND\n"},
             {"b.txt", "START\nNAME=BASEMENT\nMAP=Data/Level/basement.txt\n"
                       "NEXTLEVEL=Data/Mission/nowhere.txt\nCAMPAIGN=ZUMBREL\nEND\n"}});
        Start();
    }

    // Picks list entry `entry` of main menu screen `list` (1 campaign, 3 editor) and runs the
    // frame that enters the level.
    void ChooseMission(int list, int entry) {
        Frame();
        // Lists and entries are numbered from 1, so list 3 takes two SelectNext calls.
        for (int i = 1; i < list; ++i) game.SelectNext();
        game.Select();
        Frames();
        for (int i = 1; i < entry; ++i) game.SelectNext();
        game.Select();
        Frame();
        ASSERT_EQ(game.State(), GameMenu::kRunningLevelState);
    }

    // An overlay over a white stand-in for the level.
    template <typename DrawFunction>
    FrameCapture Overlay(DrawFunction draw) {
        // A known white background makes blended overlay colours predictable, such as grey for the
        // pause dimming.
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        Draw(draw);
        return FrameCapture();
    }

    // Counts pixels across the whole width, x 0..639, between the top and bottom of the text at y.
    // Colours within `tolerance` per channel also count.
    int Pixels(const FrameCapture& shot, const Rgb& colour, float y, int tolerance = 0) const {
        return shot.Count(colour, 0, FrameCapture::TextTop(y), 639, FrameCapture::TextBottom(y),
                          tolerance);
    }
    InkExtent TextInk(const FrameCapture& shot, const Rgb& background, float y) const {
        return shot.Ink(background, FrameCapture::TextTop(y), FrameCapture::TextBottom(y));
    }
    // A line is all `colour` when its ink is nothing but glyphs of it and their outline, which
    // is black around light text and white around dark text.
    int InkOtherThan(const FrameCapture& shot, const Rgb& colour, float y) const {
        // Anti-aliased or off-colour pixels are left over after the subtraction, so the result is
        // 0 only for clean single-colour text.
        const Rgb outline = colour == kWhite ? Rgb{0, 0, 0} : kWhite;
        return TextInk(shot, shot.At(4, 4), y).pixels - Pixels(shot, colour, y) -
               Pixels(shot, outline, y);
    }
};

TEST_F(LevelOverlays, PauseDimsTheLevelAndContinues) {
    ChooseMission(1, 1);
    controls.SetPaused(true);
    FrameCapture shot = Overlay([&] { game.DrawPauseOverlay(); });
    EXPECT_TRUE(shot.At(4, 4).Near(kHalfBlackOverWhite));
    EXPECT_TRUE(game.InSubMenu());
    EXPECT_GT(Pixels(shot, kWhite, Line(0)), 0);  // "*PAUSE*"
    // The pixel at (4, 4) is taken as the overlay's own background, so ink means anything that
    // differs from it.
    const InkExtent title = TextInk(shot, shot.At(4, 4), Line(0));
    EXPECT_NEAR((title.left + title.right) / 2.0, 320.0, 3.0);
    EXPECT_GT(Pixels(shot, kHighlight, Line(1)), 0);  // "CONTINUE" under the cursor
    EXPECT_EQ(Pixels(shot, kHighlight, Line(2)), 0);
    EXPECT_GT(Pixels(shot, kWhite, Line(2)), 0);  // "MAIN MENU"
    // Menu items share a left edge where the centred "MAIN MENU" would start, with up to 3 pixels
    // of slack.
    const int left = static_cast<int>(320.0f - text.TextWidth("MAIN MENU") / 2.0f);
    for (int line : {1, 2}) {
        const InkExtent item = TextInk(shot, shot.At(4, 4), Line(line));
        EXPECT_GE(item.left, left) << line;
        EXPECT_LE(item.left, left + 3) << line;
    }

    // Moving back from the first item moves the highlight to the last one. SelectNext then returns
    // to CONTINUE, and Select resumes the level.
    game.SelectPrevious();
    shot = Overlay([&] { game.DrawPauseOverlay(); });
    EXPECT_GT(Pixels(shot, kHighlight, Line(2)), 0);
    game.SelectNext();
    game.Select();
    Overlay([&] { game.DrawPauseOverlay(); });
    EXPECT_EQ(controls.WorldTimeFactor(), 1.0f);
    EXPECT_EQ(game.State(), GameMenu::kRunningLevelState);
    EXPECT_FALSE(game.InSubMenu());
}

TEST_F(LevelOverlays, GameOverRestartsTheSameMission) {
    ChooseMission(1, 1);
    const FrameCapture shot = Overlay([&] { game.DrawGameOverOverlay(); });
    EXPECT_TRUE(shot.At(4, 4).Near(kHalfRedOverWhite)) << shot.At(4, 4);
    EXPECT_TRUE(game.GameOverShown());
    EXPECT_GT(Pixels(shot, kWhite, Line(0)), 0);
    EXPECT_GT(Pixels(shot, kWhite, Line(1)), 0);
    // The cursor colour is 0.3 x 255 = 76.5, so a tolerance of 1 admits both 76 and 77.
    EXPECT_GT(Pixels(shot, kGameOverCursor, Line(2), 1), 0);  // "RESTART"
    EXPECT_EQ(Pixels(shot, kGameOverCursor, Line(3), 1), 0);
    EXPECT_GT(Pixels(shot, kWhite, Line(3)), 0);

    game.Select();
    testing::internal::CaptureStdout();
    Overlay([&] { game.DrawGameOverOverlay(); });
    const std::string console = testing::internal::GetCapturedStdout();
    // Restart prints first, and then the level is unloaded and loaded again.
    EXPECT_EQ(console.rfind("restart\nGarbage Collector at work ;-)\n", 0), 0u) << console;
    EXPECT_EQ(console.substr(console.size() - 5), "here\n") << console;
    EXPECT_EQ(game.State(), GameMenu::kRunningLevelState);
    EXPECT_EQ(game.CurrentMission(), 0);
    EXPECT_FALSE(game.ScreenReady());
}

TEST_F(LevelOverlays, LevelDoneUnlocksAndStartsTheNextMission) {
    ChooseMission(1, 1);
    testing::internal::CaptureStdout();
    const FrameCapture shot = Overlay([&] { game.DrawLevelDoneOverlay(); });
    // Reaching level done marks mission b as unlocked in its file, which is then written back to
    // disk.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "unlocked map\n");
    EXPECT_THAT(scratch.ReadFile("Data/Mission/b.txt"), HasSubstr("\nUNLOCKED\n"));
    EXPECT_TRUE(game.HasNextLevel());
    EXPECT_EQ(game.CurrentMission(), 1);
    // A next mission exists, so the menu keeps a single item that starts it.
    EXPECT_EQ(game.ItemCount(), 1);
    EXPECT_TRUE(game.LevelDoneShown());
    EXPECT_GT(Pixels(shot, kWhite, Line(0)), 0);
    EXPECT_EQ(InkOtherThan(shot, kWhite, Line(0)), 0);
    const InkExtent next = TextInk(shot, shot.At(4, 4), Line(1));
    EXPECT_NEAR((next.left + next.right) / 2.0, 320.0, 3.0);
    EXPECT_GT(Pixels(shot, kHighlight, Line(1)), 0);  // "START NEXT LEVEL"
    EXPECT_EQ(InkOtherThan(shot, kHighlight, Line(1)), 0);
    EXPECT_GT(Pixels(shot, kWhite, Line(2)), 0);
    EXPECT_EQ(InkOtherThan(shot, kWhite, Line(2)), 0);

    game.Select();
    testing::internal::CaptureStdout();
    Overlay([&] { game.DrawLevelDoneOverlay(); });
    EXPECT_EQ(testing::internal::GetCapturedStdout().rfind("Garbage Collector at work ;-)\n", 0),
              0u);
    EXPECT_EQ(game.State(), GameMenu::kRunningLevelState);
    ASSERT_NE(game.CurrentMissionRecord(), nullptr);
    EXPECT_EQ(game.CurrentMissionRecord()->levelFile, "Data/Level/basement.txt");
}

TEST_F(LevelOverlays, LastMissionCongratulatesWithOnlyTheWayBack) {
    ChooseMission(3, 2);  // the editor list reaches the locked last mission
    const FrameCapture shot = Overlay([&] { game.DrawLevelDoneOverlay(); });
    EXPECT_FALSE(game.HasNextLevel());
    EXPECT_EQ(game.ItemCount(), 0);
    // With no next mission, the item count is 0, and the highlighted "MAIN MENU" line is the
    // selected entry 0.
    EXPECT_EQ(game.SelectedItem(), 0);
    EXPECT_GT(Pixels(shot, kWhite, Line(0)), 0);
    EXPECT_EQ(InkOtherThan(shot, kWhite, Line(0)), 0);
    EXPECT_GT(Pixels(shot, kWhite, Line(1)), 0);
    EXPECT_EQ(InkOtherThan(shot, kWhite, Line(1)), 0);
    EXPECT_GT(Pixels(shot, kHighlight, Line(2)), 0);  // "MAIN MENU"
    EXPECT_EQ(InkOtherThan(shot, kHighlight, Line(2)), 0);

    game.Select();
    testing::internal::CaptureStdout();
    Overlay([&] { game.DrawLevelDoneOverlay(); });
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(game.State(), GameMenu::kMainMenuState);
    EXPECT_FALSE(game.EditorMode());
}

TEST_F(LevelOverlays, BriefingShowsTheMissionUntilSelected) {
    ChooseMission(1, 1);
    const FrameCapture shot = Overlay([&] { game.DrawBriefing(); });
    EXPECT_TRUE(game.BriefingActive());
    EXPECT_TRUE(game.InSubMenu());
    const float lines[] = {120.0f, 160.0f, 200.0f, 240.0f};
    const Rgb colours[] = {kHighlight, kWhite, kWhite, kHighlight};
    for (int m = 0; m < 4; ++m) {
        const InkExtent ink = TextInk(shot, shot.At(4, 4), lines[m]);
        ASSERT_GT(ink.pixels, 0) << m;
        EXPECT_NEAR((ink.left + ink.right) / 2.0, 320.0, 3.0) << m;
        EXPECT_GT(Pixels(shot, colours[m], lines[m]), 0) << m;
        EXPECT_EQ(InkOtherThan(shot, colours[m], lines[m]), 0) << m;
    }
    EXPECT_EQ(TextInk(shot, shot.At(4, 4), 280.0f).pixels, 0);

    game.Select();
    Overlay([&] { game.DrawBriefing(); });
    EXPECT_FALSE(game.BriefingActive());
}

TEST_F(LevelOverlays, MissionWithoutBriefingClosesItAtOnce) {
    // Mission b has no BRIEFING lines, so one draw ends the briefing.
    ChooseMission(3, 2);
    Overlay([&] { game.DrawBriefing(); });
    EXPECT_FALSE(game.BriefingActive());
}

}  // namespace
