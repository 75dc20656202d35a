// SPDX-License-Identifier: GPL-3.0-or-later
// The heads-up display in real pixels: the mission gauge's bars and mark, and the help
// overlay's lines in play and in the editor.
#include <gtest/gtest.h>

#include <string>

#include "support/GlPixels.h"
#include "support/LevelTestBed.h"

namespace {

const Rgb kBlack{0, 0, 0};
const Rgb kFrame = Over(0.6f, 0.0f, 0.0f, 0.3f, kBlack);
const Rgb kBlood = Over(0.6f, 0.0f, 0.0f, 0.5f, kFrame);
const Rgb kGrey = Over(0.2f, 0.2f, 0.2f, 0.8f, kBlack);
const Rgb kYellow = Over(1.0f, 1.0f, 0.0f, 0.8f, kBlack);

// Gauge rows: the blood bar covers rows 40 to 54, the time bar rows 55 to 59.
constexpr int kBarTop = 40;
constexpr int kBarBottom = 54;
constexpr int kTimeRow = 57;

class MissionHud : public LevelTestBed {
protected:
    FrameCapture Gauge(float blood, int required, double used) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        Draw([&] { text.DrawMissionGauge(blood, required, used, 8.0); });
        return FrameCapture();
    }

    // Columns of `colour` (within 2 per channel) in row `y`: first and count.
    static std::pair<int, int> Run(const FrameCapture& shot, const Rgb& colour, int y) {
        int first = -1;
        int count = 0;
        for (int x = 0; x < shot.Width(); ++x) {
            if (!shot.At(x, y).Near(colour, 2)) continue;
            if (first < 0) first = x;
            ++count;
        }
        return {first, count};
    }
};

}  // namespace

TEST_F(MissionHud, BloodBarFillsAtOneHundredAndShowsOnlyItsFrameWhenEmpty) {
    struct Case {
        float blood;
        int bloodPixels;
    };
    for (const Case c : {Case{100.0f, 160}, Case{50.0f, 80}, Case{30.9f, 49}, Case{0.0f, 0},
                         Case{-5.0f, 0}}) {
        const FrameCapture shot = Gauge(c.blood, 0, 0.0);
        for (int y : {kBarTop, kBarBottom}) {
            EXPECT_EQ(Run(shot, kBlood, y), std::make_pair(c.bloodPixels ? 60 : -1, c.bloodPixels))
                << c.blood << " row " << y;
            const auto frame = Run(shot, kFrame, y);
            EXPECT_EQ(frame.second, 160 - c.bloodPixels) << c.blood;
            if (c.bloodPixels < 160) {
                EXPECT_EQ(frame.first, 60 + c.bloodPixels) << c.blood;
            }
        }
        // Nothing outside the gauge's rows and columns.
        EXPECT_EQ(shot.Count(kBlack, 0, 0, 639, kBarTop - 1), 640 * kBarTop) << c.blood;
        EXPECT_EQ(shot.At(59, kBarTop + 5), kBlack) << c.blood;
        EXPECT_EQ(shot.At(220, kBarTop + 5), kBlack) << c.blood;
    }
}

TEST_F(MissionHud, RequiredBloodIsAOnePixelMarkAndNoneAtZero) {
    const Rgb markOverFrame = Over(0.9f, 0.0f, 0.0f, 0.5f, kFrame);
    const Rgb markOverBlood = Over(0.9f, 0.0f, 0.0f, 0.5f, kBlood);
    FrameCapture shot = Gauge(20.0f, 40, 0.0);
    EXPECT_EQ(Run(shot, markOverFrame, kBarTop + 7), std::make_pair(124, 1));
    EXPECT_EQ(Run(shot, markOverFrame, kBarBottom), std::make_pair(124, 1));
    shot = Gauge(50.0f, 40, 0.0);
    EXPECT_EQ(Run(shot, markOverBlood, kBarTop), std::make_pair(124, 1));
    shot = Gauge(50.0f, 0, 0.0);
    EXPECT_EQ(Run(shot, kBlood, kBarTop).second, 80);
    EXPECT_EQ(Run(shot, kFrame, kBarTop).second, 80);
}

TEST_F(MissionHud, ZozudezeTimeBarShrinksGreyThenYellowThenGoes) {
    struct Case {
        double used;
        Rgb colour;
        int width;  // 0: not drawn
    };
    const Case cases[] = {
        {0.0, kGrey, 160}, {4.0, kGrey, 80}, {5.0, kGrey, 60},
        {5.5, kYellow, 50}, {7.9, kYellow, 2}, {8.0, kBlack, 0}, {9.0, kBlack, 0},
    };
    for (const Case& c : cases) {
        const FrameCapture shot = Gauge(0.0f, 0, c.used);
        for (int y : {55, kTimeRow, 59}) {
            if (c.width == 0) {
                EXPECT_EQ(shot.Count(kBlack, 0, y, 639, y), 640) << c.used;
                continue;
            }
            EXPECT_EQ(Run(shot, c.colour, y), std::make_pair(60, c.width)) << c.used << " row " << y;
        }
        EXPECT_EQ(shot.Count(kBlack, 0, 60, 639, 60), 640) << c.used;  // 5 pixels high
    }
}

TEST_F(MissionHud, HelpShowsTwentyLinesInPlayAndTwentyFourInTheEditor) {
    scratch.WriteFile("Data/Level/empty.txt", "no objects\n");
    StartWithLevels({"Data/Level/empty.txt"});
    game.SetShowStatusText(false);
    // The level's sky and ground lie behind the help: its ink is what differs from the same
    // frame without it. Frames of no time keep the clouds where they were.
    // Baseline of line i: 60 + 15 i; capitals reach 9 rows above it.
    const auto lineInk = [&](const FrameCapture& shot, const FrameCapture& plain, int i) {
        const int baseline = 60 + 15 * i;
        return shot.Ink(plain, baseline - 8, baseline);
    };
    for (const bool editor : {false, true}) {
        if (editor) {
            game.SetState(GameMenu::kEditorListState);
            Frames();
            game.Select();  // the only mission, in the editor
            Frame();
        } else {
            ChooseMission();
        }
        ASSERT_TRUE(RunUntilLoaded()) << editor;
        Step();
        Step(0.0);
        const FrameCapture plain;
        game.SetHelpVisible(true);
        Step(0.0);
        const FrameCapture shot;
        const int lines = editor ? 24 : 20;
        for (int i = 0; i < lines; ++i) {
            const InkExtent ink = lineInk(shot, plain, i);
            ASSERT_GT(ink.pixels, 0) << editor << " line " << i;
            // Right-aligned: each line's glyphs end just short of 60 pixels from the right
            // edge, their one-pixel outline at most on the 60th.
            EXPECT_LE(ink.right, 580) << editor << " line " << i;
            EXPECT_GE(ink.right, 574) << editor << " line " << i;
        }
        EXPECT_EQ(lineInk(shot, plain, lines).pixels, 0) << editor;
        EXPECT_EQ(shot.Ink(plain, 60 + 15 * lines - 8, 479).pixels, 0) << editor;
        // Hidden again, the frame is the plain one: the help was not there unasked either.
        game.SetHelpVisible(false);
        Step(0.0);
        EXPECT_EQ(FrameCapture().Ink(plain, 0, 479).pixels, 0) << editor;
        testing::internal::CaptureStdout();
        game.SetState(GameMenu::kMainMenuState);
        Frame();
        testing::internal::GetCapturedStdout();
    }
}
