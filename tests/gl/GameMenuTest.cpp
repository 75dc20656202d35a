// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/GameMenu.h"

#include <gtest/gtest.h>

#include "platform/HighResCounter.h"
#include "support/MenuTestBed.h"

namespace {
// Starts capturing stdout so a test can inspect the unload message; each call must be paired with
// UnloadOutput, which ends the capture and returns what was printed.
void CaptureUnload() { testing::internal::CaptureStdout(); }
std::string UnloadOutput() { return testing::internal::GetCapturedStdout(); }

class GameMenuTest : public MenuTestBed {
protected:
    // Each test starts with no missions written; tests that build their own GameMenu wire it to
    // the fixture's camera, controls and text.
    GameMenuTest() {
        WriteMissions({});
        Start();
    }
};
}  // namespace

// The first frame puts the cursor on item 1; with ItemCount of 6, positions 0 through 6 are
// reachable, so the cursor wraps 6 to 0 going down and 0 to 6 going up.
TEST_F(GameMenuTest, MainMenuCursorWrapsThroughItemZero) {
    GameMenu& menu = game;
    menu.RunFrame();
    ASSERT_EQ(menu.ItemCount(), 6);
    ASSERT_EQ(menu.SelectedItem(), 1);
    // From 1, seven SelectNext calls give 2, 3, 4, 5, 6, then wrap to 0 and 1; two SelectPrevious
    // calls then give 0 and 6.
    const int downFromLast[] = {2, 3, 4, 5, 6, 0, 1};
    for (int expected : downFromLast) {
        menu.SelectNext();
        EXPECT_EQ(menu.SelectedItem(), expected);
    }
    menu.SelectPrevious();
    EXPECT_EQ(menu.SelectedItem(), 0);
    menu.SelectPrevious();
    EXPECT_EQ(menu.SelectedItem(), 6);
}

TEST_F(GameMenuTest, SelectingMainMenuItemsEntersTheirStates) {
    const struct {
        int item;
        int state;
    } cases[] = {{1, GameMenu::kCampaignListState},
                 {2, GameMenu::kLoadListState},
                 {3, GameMenu::kEditorListState},
                 {4, GameMenu::kCreditsState}};
    // A fresh menu per case keeps one case's state out of the next. Item n is reached with n-1
    // SelectNext calls from the starting item 1.
    for (const auto& c : cases) {
        GameMenu menu;
        menu.Init(&camera, &controls, &text);
        menu.RunFrame();
        for (int i = 1; i < c.item; ++i) menu.SelectNext();
        menu.Select();
        menu.RunFrame();
        EXPECT_EQ(menu.State(), c.state) << c.item;
        EXPECT_EQ(menu.PreviousState(), GameMenu::kMainMenuState);
    }
}

// Item 0 is one step back from 1; choosing it leaves the state alone and puts the cursor back on
// 1.
TEST_F(GameMenuTest, SelectingItemZeroKeepsTheMainMenu) {
    GameMenu& menu = game;
    menu.RunFrame();
    menu.SelectPrevious();
    menu.Select();
    menu.RunFrame();
    EXPECT_EQ(menu.State(), GameMenu::kMainMenuState);
    EXPECT_EQ(menu.SelectedItem(), 1);
}

TEST_F(GameMenuTest, CreditsReturnWithoutUnloading) {
    GameMenu& menu = game;
    menu.RunFrame();
    // Three steps down from item 1 reach item 4, the credits.
    for (int i = 0; i < 3; ++i) menu.SelectNext();
    menu.Select();
    menu.RunFrame();
    ASSERT_EQ(menu.State(), GameMenu::kCreditsState);
    EXPECT_EQ(menu.SelectedItem(), 0);
    EXPECT_EQ(menu.ItemCount(), 0);
    menu.SelectNext();
    EXPECT_EQ(menu.SelectedItem(), 0);  // the cursor cannot leave "MAIN MENU"

    CaptureUnload();
    menu.Select();
    menu.RunFrame();
    // Empty capture shows that leaving the credits prints no unload message.
    EXPECT_EQ(UnloadOutput(), "");
    EXPECT_EQ(menu.State(), GameMenu::kMainMenuState);
}

TEST_F(GameMenuTest, ReturningFromLevelStatesUnloads) {
    // The four level-related states print the unload message when left for the main menu; they
    // also reset the level file, editor mode and cursor.
    for (int from : {GameMenu::kCampaignListState, GameMenu::kLoadListState,
                     GameMenu::kEditorListState, GameMenu::kRunningLevelState}) {
        GameMenu menu;
        menu.Init(&camera, &controls, &text);
        menu.SetState(from);
        menu.SetEditorMode(true);
        CaptureUnload();
        menu.SetState(GameMenu::kMainMenuState);
        // rfind with position 0 returns 0 only if the output begins with the message.
        EXPECT_EQ(UnloadOutput().rfind("Garbage Collector at work ;-)\n", 0), 0u) << from;
        EXPECT_EQ(menu.LevelFile(), GameMenu::kDefaultLevelFile);
        EXPECT_FALSE(menu.EditorMode());
        EXPECT_EQ(menu.SelectedItem(), 1);
    }
    // Leaving these states prints nothing.
    for (int from : {GameMenu::kMainMenuState, GameMenu::kCreditsState, GameMenu::kQuitState}) {
        GameMenu menu;
        menu.Init(&camera, &controls, &text);
        menu.SetState(from);
        CaptureUnload();
        menu.SetState(GameMenu::kMainMenuState);
        EXPECT_EQ(UnloadOutput(), "") << from;
    }
}

TEST_F(GameMenuTest, ListScreenHandlesItsOwnSelection) {
    GameMenu& menu = game;
    menu.SetState(GameMenu::kCampaignListState);
    menu.RunFrame();
    EXPECT_TRUE(menu.InSubMenu());
    // From the list's starting cursor, one step back lands on item 0.
    menu.SelectPrevious();  // onto "MAIN MENU"
    CaptureUnload();
    menu.Select();
    menu.RunFrame();
    EXPECT_EQ(UnloadOutput().rfind("Garbage Collector at work ;-)\n", 0), 0u);
    EXPECT_EQ(menu.SubMenuChoice(), 0);
    EXPECT_EQ(menu.State(), GameMenu::kMainMenuState);
    EXPECT_FALSE(menu.InSubMenu());
}

TEST_F(GameMenuTest, FrameTimeComesFromTheGameClock) {
    // The manual counter must exist before the menu so that the menu's clock reads it.
    platform::ScopedManualCounter clock;
    GameMenu menu;  // its game clock starts on the manual counter
    menu.Init(&camera, &controls, &text);
    clock.Advance(0.02);
    menu.RunFrame();
    EXPECT_DOUBLE_EQ(menu.RealFrameSeconds(), 0.02);
    EXPECT_DOUBLE_EQ(menu.FrameSeconds(), 0.02);
    menu.RunFrame();
    // With no Advance between frames, the second frame measures zero seconds.
    EXPECT_DOUBLE_EQ(menu.RealFrameSeconds(), 0.0);
}

TEST_F(GameMenuTest, QuitEndsTheProcessWithStatusZero) {
    // A forked child would share the parent's X connection and tear it down on exit; the
    // threadsafe style runs the test in a fresh process with a window of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    GameMenu& menu = game;
    menu.RunFrame();
    // Five steps down from item 1 reach item 6, which ends the process during the next frame.
    for (int i = 0; i < 5; ++i) menu.SelectNext();
    menu.Select();
    EXPECT_EXIT(menu.RunFrame(), ::testing::ExitedWithCode(0), "");
}
