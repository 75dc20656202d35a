/*
 * Drives GameMenu only through its public calls and checks the cursor position, the state number
 * it moves to, and whether going back to the main menu unloads. An unload is detected by capturing
 * stdout. Most tests call RunFrame once before moving the cursor, and call it again after Select,
 * checking the result only after that frame. The clock test installs a manual counter so frame
 * times are exact. The quit test runs as a death test because quitting ends the process.
 */
#include "game/GameMenu.h"

#include <gtest/gtest.h>

#include "platform/HighResCounter.h"

namespace {
// The unload prints one fixed line, so empty captured output means nothing was unloaded.
void CaptureUnload() { testing::internal::CaptureStdout(); }
std::string UnloadOutput() { return testing::internal::GetCapturedStdout(); }
}  // namespace

// The cursor starts on item 1 and moves down through 2 to 5, then wraps to 0 and back to 1. Moving
// up from 0 wraps to 5. ItemCount reports 5 even though the cursor also reaches item 0.
TEST(GameMenu, MainMenuCursorWrapsThroughItemZero) {
    GameMenu menu;
    menu.RunFrame();
    ASSERT_EQ(menu.ItemCount(), 5);
    ASSERT_EQ(menu.SelectedItem(), 1);
    const int downFromLast[] = {2, 3, 4, 5, 0, 1};
    for (int expected : downFromLast) {
        menu.SelectNext();
        EXPECT_EQ(menu.SelectedItem(), expected);
    }
    menu.SelectPrevious();
    EXPECT_EQ(menu.SelectedItem(), 0);
    menu.SelectPrevious();
    EXPECT_EQ(menu.SelectedItem(), 5);
}

// Each of items 1 to 4 enters the state with the same number and records 0, the main menu, as the
// previous state.
TEST(GameMenu, SelectingMainMenuItemsEntersTheirStates) {
    for (int item = 1; item <= 4; ++item) {
        GameMenu menu;
        menu.RunFrame();
        for (int i = 1; i < item; ++i) menu.SelectNext();
        menu.Select();
        menu.RunFrame();
        EXPECT_EQ(menu.State(), item);
        EXPECT_EQ(menu.PreviousState(), 0);
    }
}

// Choosing item 0 leaves the state at 0 and puts the cursor back on item 1.
TEST(GameMenu, SelectingItemZeroKeepsTheMainMenu) {
    GameMenu menu;
    menu.RunFrame();
    menu.SelectPrevious();
    menu.Select();
    menu.RunFrame();
    EXPECT_EQ(menu.State(), 0);
    EXPECT_EQ(menu.SelectedItem(), 1);
}

// State 4 offers only item 0. Returning from it prints nothing, so it does not unload.
TEST(GameMenu, CreditsReturnWithoutUnloading) {
    GameMenu menu;
    menu.RunFrame();
    for (int i = 0; i < 3; ++i) menu.SelectNext();
    menu.Select();
    menu.RunFrame();
    ASSERT_EQ(menu.State(), 4);
    EXPECT_EQ(menu.SelectedItem(), 0);
    EXPECT_EQ(menu.ItemCount(), 0);
    menu.SelectNext();
    EXPECT_EQ(menu.SelectedItem(), 0);  // the cursor cannot leave "MAIN MENU"

    CaptureUnload();
    menu.Select();
    menu.RunFrame();
    EXPECT_EQ(UnloadOutput(), "");
    EXPECT_EQ(menu.State(), 0);
}

// SetState(0) from state 1, 2, 3 or 6 is expected to print the unload line, reset the level file
// and editor mode, and put the cursor on 1. From state 0, 4 or 5 nothing is printed.
TEST(GameMenu, ReturningFromLevelStatesUnloads) {
    for (int from : {1, 2, 3, 6}) {
        GameMenu menu;
        menu.SetState(from);
        menu.SetEditorMode(true);
        CaptureUnload();
        menu.SetState(0);
        EXPECT_EQ(UnloadOutput(), "Garbage Collector at work ;-)\n") << from;
        EXPECT_EQ(menu.LevelFile(), GameMenu::kDefaultLevelFile);
        EXPECT_FALSE(menu.EditorMode());
        EXPECT_EQ(menu.SelectedItem(), 1);
    }
    for (int from : {0, 4, 5}) {
        GameMenu menu;
        menu.SetState(from);
        CaptureUnload();
        menu.SetState(0);
        EXPECT_EQ(UnloadOutput(), "") << from;
    }
}

// In state 1 the screen runs its own submenu. Choosing its item 0 returns to state 0 through the
// same unload and clears the submenu choice.
TEST(GameMenu, ListScreenHandlesItsOwnSelection) {
    GameMenu menu;
    menu.SetState(1);
    menu.RunFrame();
    EXPECT_TRUE(menu.InSubMenu());
    menu.SelectPrevious();  // onto "MAIN MENU"
    CaptureUnload();
    menu.Select();
    menu.RunFrame();
    EXPECT_EQ(UnloadOutput(), "Garbage Collector at work ;-)\n");
    EXPECT_EQ(menu.SubMenuChoice(), 0);
    EXPECT_EQ(menu.State(), 0);
    EXPECT_FALSE(menu.InSubMenu());
}

// The 0.02 s advanced before the first frame becomes that frame's duration. A second frame with no
// advance measures 0.
TEST(GameMenu, FrameTimeComesFromTheGameClock) {
    platform::ScopedManualCounter clock;
    GameMenu menu;
    clock.Advance(0.02);
    menu.RunFrame();
    EXPECT_DOUBLE_EQ(menu.RealFrameSeconds(), 0.02);
    EXPECT_DOUBLE_EQ(menu.FrameSeconds(), 0.02);
    menu.RunFrame();
    EXPECT_DOUBLE_EQ(menu.RealFrameSeconds(), 0.0);
}

// Item 5 quits. EXPECT_EXIT runs the frame in a child process and expects exit status 0, with any
// output.
TEST(GameMenuDeathTest, QuitEndsTheProcessWithStatusZero) {
    GameMenu menu;
    menu.RunFrame();
    for (int i = 0; i < 4; ++i) menu.SelectNext();
    menu.Select();
    EXPECT_EXIT(menu.RunFrame(), ::testing::ExitedWithCode(0), "");
}
