// SPDX-License-Identifier: GPL-3.0-or-later
// The white screens as pixels: where each text lands, in which colour, and the loading bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "support/GlPixels.h"
#include "support/MenuTestBed.h"

namespace {

// The menu background; Ink(kWhite, ...) is asked for the extent of whatever differs from it within
// a band of rows, and the tests compare that count with counts of single text colours.
const Rgb kWhite{255, 255, 255};
const Rgb kBlack{0, 0, 0};
const Rgb kHighlight{153, 0, 0};  // 0.6 of 255
const Rgb kGrey{102, 102, 102};   // 0.4 of 255

// Line k of any screen is centred at kMiddle + 40·k, so the third line sits at y = 320.
constexpr float kMiddle = 240.0f;  // H / 2 of the 640 x 480 test window

// Each mission record in the missions file is wrapped in a START/END pair.
std::string Block(const std::string& body) { return "START\n" + body + "END\n"; }

// The map path is built from the name, so "THREE" gives Data/Level/THREE.txt, which the load tests
// check; only an unlocked mission gets the UNLOCKED line.
std::string CampaignMission(const std::string& name, bool unlocked) {
    return Block("NAME=" + name + "\nMAP=Data/Level/" + name + ".txt\nCAMPAIGN=ZUMBREL\n" +
                 (unlocked ? "UNLOCKED\n" : ""));
}

class MenuScreens : public MenuTestBed {
protected:
    // Counts highlight pixels over the full window width, between the text band's top and bottom
    // for a line centred at y.
    int HighlightPixels(const FrameCapture& shot, float y) const {
        return shot.Count(kHighlight, 0, FrameCapture::TextTop(y), 639,
                          FrameCapture::TextBottom(y));
    }
    // Enters main menu item `item` as a player does: cursor down, then Enter.
    void ChooseMainMenuItem(int item) {
        // Item 1 needs no move, item 4 takes three SelectNext calls; the Frames after Select let
        // the new screen draw before a capture reads it.
        Frame();
        for (int i = 1; i < item; ++i) game.SelectNext();
        game.Select();
        Frames();
    }
};

// The cursor starts on item 1 and wraps from 6 to 0, so the case order checks the wrap as well as
// each highlight.
TEST_F(MenuScreens, MainMenuHighlightsTheItemUnderTheCursor) {
    WriteMissions({});
    Start();
    Frames();
    // All six items share one left edge, the start of "START DEMO" centred on x = 320; each item's
    // ink may begin up to 3 pixels right of it.
    const float left = 320.0f - text.TextWidth("START DEMO") / 2.0f;
    for (int cursor : {1, 2, 3, 4, 5, 6, 0}) {
        SCOPED_TRACE(cursor);
        ASSERT_EQ(game.SelectedItem(), cursor);
        Frame();
        const FrameCapture shot;
        EXPECT_EQ(shot.At(4, 4), kWhite);
        for (int item = 1; item <= 6; ++item) {
            const float y = kMiddle + 40.0f * static_cast<float>(item - 1);
            const InkExtent ink = shot.Ink(kWhite, FrameCapture::TextTop(y),
                                           FrameCapture::TextBottom(y));
            ASSERT_GT(ink.pixels, 0) << "item " << item;
            EXPECT_GE(ink.left, static_cast<int>(left)) << "item " << item;
            EXPECT_LE(ink.left, static_cast<int>(left) + 3) << "item " << item;
            const int highlighted = HighlightPixels(shot, y);
            // The item under the cursor is drawn entirely in the highlight colour, every other
            // item entirely in black.
            if (item == cursor) {
                EXPECT_EQ(highlighted, ink.pixels) << "item " << item;
            } else {
                EXPECT_EQ(highlighted, 0) << "item " << item;
                EXPECT_EQ(shot.Count(kBlack, 0, FrameCapture::TextTop(y), 639,
                                     FrameCapture::TextBottom(y)),
                          ink.pixels)
                    << "item " << item;
            }
        }
        // Moves to the next case's cursor; after 6 the assertion expects 0.
        game.SelectNext();
    }
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));  // switched off for the text only
}

TEST_F(MenuScreens, CreditsCentreTheirLinesAndHighlightTheWayBack) {
    WriteMissions({});
    Start();
    ChooseMainMenuItem(4);
    ASSERT_EQ(game.State(), GameMenu::kCreditsState);
    const FrameCapture shot;
    for (int line = 0; line < 3; ++line) {
        const float y = kMiddle + 40.0f * static_cast<float>(line);
        const InkExtent ink =
            shot.Ink(kWhite, FrameCapture::TextTop(y), FrameCapture::TextBottom(y));
        ASSERT_GT(ink.pixels, 0) << line;
        // Each credits line is centred: the midpoint of its ink lies within 3 pixels of x = 320.
        EXPECT_NEAR((ink.left + ink.right) / 2.0, 320.0, 3.0) << line;
        EXPECT_EQ(HighlightPixels(shot, y), line == 2 ? ink.pixels : 0) << line;
    }
    // Nothing is drawn from a fourth line at y = 360 down to the bottom row.
    EXPECT_EQ(shot.Ink(kWhite, FrameCapture::TextTop(kMiddle + 120.0f), 479).pixels, 0);
}

TEST_F(MenuScreens, LockedCampaignMissionsAreGreyAndOutOfReach) {
    // ALPHA is the only unlocked ZUMBREL mission, so the cursor has one item; SIDE belongs to
    // another campaign.
    WriteMissions({{"a.txt", CampaignMission("ALPHA", true)},
                   {"b.txt", CampaignMission("BRAVO", false)},
                   {"c.txt", CampaignMission("CHARLIE", false)},
                   {"d.txt", Block("NAME=SIDE\nCAMPAIGN=OTHER\nUNLOCKED\n")}});
    Start();
    ChooseMainMenuItem(1);
    ASSERT_EQ(game.State(), GameMenu::kCampaignListState);
    EXPECT_EQ(game.ItemCount(), 1);
    const FrameCapture shot;
    // ALPHA under the cursor, its two locked neighbours grey, and a fourth line in black.
    const std::vector<Rgb> lineColours = {kHighlight, kGrey, kGrey, kBlack};
    for (int line = 0; line < 4; ++line) {
        const float y = kMiddle + 40.0f * static_cast<float>(line);
        const InkExtent ink =
            shot.Ink(kWhite, FrameCapture::TextTop(y), FrameCapture::TextBottom(y));
        ASSERT_GT(ink.pixels, 0) << line;
        EXPECT_EQ(shot.Count(lineColours[line], 0, FrameCapture::TextTop(y), 639,
                             FrameCapture::TextBottom(y)),
                  ink.pixels)
            << line;
    }
    // Below the list only the watch key, in grey at the bottom edge.
    const InkExtent hint = shot.Ink(kWhite, FrameCapture::TextTop(kMiddle + 160.0f), 479);
    EXPECT_GT(hint.pixels, 0);
    // The hint is the only ink in the rows from the band of y = 470 to the bottom, and all of it
    // is grey.
    EXPECT_EQ(shot.Count(kGrey, 0, FrameCapture::TextTop(470.0f), 639, 479), hint.pixels);

    // With one reachable item the cursor alternates between it and 0, skipping both locked
    // missions.
    game.SelectNext();
    EXPECT_EQ(game.SelectedItem(), 0);
    game.SelectNext();
    EXPECT_EQ(game.SelectedItem(), 1);
}

// Locked missions before and between the unlocked ones: the cursor's items are the unlocked
// missions in order, highlighted where they stand, and a choice starts the one highlighted.
TEST_F(MenuScreens, CampaignCursorReachesExactlyTheUnlockedMissions) {
    WriteMissions({{"a.txt", CampaignMission("LOCKED", false)},
                   {"b.txt", CampaignMission("ALPHA", true)},
                   {"c.txt", CampaignMission("BRAVO", false)},
                   {"d.txt", CampaignMission("CHARLIE", true)}});
    Start();
    struct Case {
        int cursor;
        int highlightedLine;          // the window scrolls as for any list
        std::vector<int> greyLines;   // the locked missions' lines
        int mission;                  // started by Enter; -1: none, back to the main menu
    };
    const Case cases[] = {{1, 1, {0, 2}, 1}, {2, 1, {0}, 3}, {0, 4, {0, 2}, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cursor);
        ChooseMainMenuItem(1);
        ASSERT_EQ(game.State(), GameMenu::kCampaignListState);
        ASSERT_EQ(game.ItemCount(), 2);
        while (game.SelectedItem() != c.cursor) game.SelectNext();
        Frame();
        const FrameCapture shot;
        for (int line = 0; line < 5; ++line) {
            const float y = kMiddle + 40.0f * static_cast<float>(line);
            EXPECT_EQ(HighlightPixels(shot, y) > 0, line == c.highlightedLine) << "line " << line;
            if (std::find(c.greyLines.begin(), c.greyLines.end(), line) != c.greyLines.end()) {
                const InkExtent ink =
                    shot.Ink(kWhite, FrameCapture::TextTop(y), FrameCapture::TextBottom(y));
                EXPECT_EQ(shot.Count(kGrey, 0, FrameCapture::TextTop(y), 639,
                                     FrameCapture::TextBottom(y)),
                          ink.pixels)
                    << "line " << line;
            }
        }
        game.Select();
        Frame();
        if (c.mission < 0) {
            EXPECT_EQ(game.State(), GameMenu::kMainMenuState);
            // Already on the main menu, so the next case can re-enter the list without leaving a
            // level.
            continue;
        }
        EXPECT_EQ(game.State(), GameMenu::kRunningLevelState);
        EXPECT_EQ(game.CurrentMission(), c.mission);
        // Leaving a running level prints its unload messages; capturing keeps them out of the test
        // output.
        testing::internal::CaptureStdout();
        game.SetState(GameMenu::kMainMenuState);
        testing::internal::GetCapturedStdout();
    }
}

// Which entries the window shows for a cursor position, read back from the screen: entry k is
// named with 2k letters M, so the width of each line's ink tells which entry it is.
TEST_F(MenuScreens, ListWindowShowsAtMostFiveEntriesAroundTheCursor) {
    struct Case {
        int entries;
        int cursor;
        std::vector<int> shown;  // entry numbers, top line first; "MAIN MENU" follows
    };
    // Seven entries: cursor 3 shows 2 to 6, one entry above the cursor; cursors 5 and 7 both show
    // the last five, 3 to 7; with three entries, cursor 3 shows only 2 and 3.
    const Case cases[] = {
        {7, 7, {3, 4, 5, 6, 7}}, {7, 1, {1, 2, 3, 4, 5}}, {7, 0, {1, 2, 3, 4, 5}},
        {7, 3, {2, 3, 4, 5, 6}}, {7, 5, {3, 4, 5, 6, 7}}, {5, 5, {1, 2, 3, 4, 5}},
        {3, 1, {1, 2, 3}},       {3, 2, {1, 2, 3}},       {3, 3, {2, 3}},
        {1, 1, {1}},
    };
    // Entry 3 is named "MMMMMM"; the names' widths differ, so a line's ink width, matched within 4
    // pixels, tells which entry it shows.
    auto name = [](int entry) { return std::string(2 * entry, 'M'); };
    for (const Case& c : cases) {
        SCOPED_TRACE("entries " + std::to_string(c.entries) + ", cursor " +
                     std::to_string(c.cursor));
        std::vector<std::pair<std::string, std::string>> files;
        for (int entry = 1; entry <= c.entries; ++entry)
            files.push_back({std::to_string(entry) + ".txt", CampaignMission(name(entry), true)});
        WriteMissions(files);
        // A separate GameMenu is bound to the bed's camera, controls and text and driven for each
        // case.
        GameMenu menu;
        menu.Init(&camera, &controls, &text);
        menu.SetState(GameMenu::kCampaignListState);
        Frame(menu);
        // Cursor 0 is reached by one step back from 1; the SelectNext loop then does nothing
        // because 1 < 0 fails.
        if (c.cursor == 0) menu.SelectPrevious();
        for (int i = 1; i < c.cursor; ++i) menu.SelectNext();
        ASSERT_EQ(menu.SelectedItem(), c.cursor);
        Frame(menu);
        const FrameCapture shot;

        std::vector<std::string> expected;
        for (int entry : c.shown) expected.push_back(name(entry));
        expected.push_back("MAIN MENU");
        // Six lines at most: five entries and MAIN MENU; any line beyond the expected list must be
        // blank.
        for (std::size_t line = 0; line <= 5; ++line) {
            const float y = kMiddle + 40.0f * static_cast<float>(line);
            const InkExtent ink =
                shot.Ink(kWhite, FrameCapture::TextTop(y), FrameCapture::TextBottom(y));
            if (line >= expected.size()) {
                EXPECT_EQ(ink.pixels, 0) << "line " << line << " should be empty";
                continue;
            }
            EXPECT_NEAR(ink.Width(), text.TextWidth(expected[line]), 4.0)
                << "line " << line << " should show " << expected[line];
            // The last expected line is MAIN MENU, highlighted only for cursor 0; every other line
            // only when its entry is the cursor.
            const bool underCursor =
                line + 1 == expected.size() ? c.cursor == 0
                                            : c.shown[line] == c.cursor;
            EXPECT_EQ(HighlightPixels(shot, y) > 0, underCursor) << "line " << line;
        }
    }
}

TEST_F(MenuScreens, ListChoicesStartTheirMissions) {
    // File order gives the mission indices: ONE 0, SIDE 1, THREE 2, FOUR 3; only FOUR is locked
    // and SIDE has no campaign.
    WriteMissions({{"1.txt", CampaignMission("ONE", true)},
                   {"2.txt", Block("NAME=SIDE\nMAP=Data/Level/s.txt\nUNLOCKED\n")},
                   {"3.txt", CampaignMission("THREE", true)},
                   {"4.txt", CampaignMission("FOUR", false)}});
    Start();

    // Campaign: the second entry is the third mission of the file.
    ChooseMainMenuItem(1);
    // The campaign list holds ONE and THREE, so its second entry starts mission 2.
    game.SelectNext();
    game.Select();
    Frame();
    EXPECT_EQ(game.State(), GameMenu::kRunningLevelState);
    EXPECT_EQ(game.CurrentMission(), 2);
    ASSERT_NE(game.CurrentMissionRecord(), nullptr);
    EXPECT_EQ(game.CurrentMissionRecord()->levelFile, "Data/Level/THREE.txt");
    EXPECT_FALSE(game.EditorMode());

    testing::internal::CaptureStdout();
    game.SetState(GameMenu::kMainMenuState);  // the Delete key
    testing::internal::GetCapturedStdout();
    // Returning to the main menu leaves the campaign list empty.
    EXPECT_TRUE(game.Missions().CampaignList().empty());

    // Load list: last unlocked first, so entry 2 is the side mission.
    ChooseMainMenuItem(2);
    ASSERT_EQ(game.State(), GameMenu::kLoadListState);
    // The three unlocked missions, listed THREE, SIDE, ONE.
    EXPECT_EQ(game.ItemCount(), 3);
    game.SelectNext();
    game.Select();
    Frame();
    EXPECT_EQ(game.CurrentMission(), 1);
    testing::internal::CaptureStdout();
    game.SetState(GameMenu::kMainMenuState);
    testing::internal::GetCapturedStdout();

    // Editor list: every mission, locked ones included; entry k is mission k - 1.
    ChooseMainMenuItem(3);
    ASSERT_EQ(game.ItemCount(), 4);
    // From entry 1, two steps back wrap through 0 to entry 4, the locked FOUR, which the editor
    // list still offers.
    game.SelectPrevious();
    game.SelectPrevious();
    game.Select();
    Frame();
    EXPECT_EQ(game.State(), GameMenu::kRunningLevelState);
    EXPECT_EQ(game.CurrentMission(), 3);
    EXPECT_TRUE(game.EditorMode());
    EXPECT_EQ(controls.GetMode(), EDITOR);
}

TEST_F(MenuScreens, AllLockedCampaignStartsNothing) {
    WriteMissions({{"a.txt", CampaignMission("LOCKED", false)}});
    Start();
    ChooseMainMenuItem(1);
    ASSERT_EQ(game.ItemCount(), 0);
    // The list has no reachable item, yet the cursor reports 1, and Enter neither starts a mission
    // nor leaves the screen.
    EXPECT_EQ(game.SelectedItem(), 1);  // on the locked mission, which it cannot reach
    game.Select();
    Frames();
    EXPECT_EQ(game.State(), GameMenu::kCampaignListState);
    EXPECT_EQ(game.CurrentMission(), -1);
}

// The bar lies at depth 0.9 before the camera: its width in pixels under the game's 45 degree
// projection of the 640 x 480 window.
double BarPixels(double worldWidth) {
    // Half the view's width at depth 0.9: 0.9 · tan 22.5° · 4/3 ≈ 0.497 world units across 320
    // pixels; a world width of 0.05 gives about 32 pixels and 0.30 about 193.
    const double halfWidthAtBar = 0.9 * std::tan(22.5 * 3.14159265358979 / 180.0) * 640.0 / 480.0;
    return worldWidth / halfWidthAtBar * 320.0;
}

TEST_F(MenuScreens, LoadingBarGrowsFromAStubToItsFullWidth) {
    WriteMissions({});
    Start();
    for (float progress : {0.0f, 1.0f}) {
        SCOPED_TRACE(progress);
        game.SetLoadProgress(progress);
        Draw([&] { game.DrawLoadingScreen(); });
        Draw([&] { game.DrawLoadingScreen(); });
        const FrameCapture shot;
        // The ink over the whole window is the bar alone, all of it in the highlight colour.
        const InkExtent bar = shot.Ink(kWhite, 0, 479);
        ASSERT_GT(bar.pixels, 0);
        EXPECT_EQ(shot.Count(kHighlight, 0, 0, 639, 479), bar.pixels);
        // The bar is 0.05 wide at progress 0 and grows by 0.25 to 0.30, so about 32 pixels become
        // about 193.
        EXPECT_NEAR(bar.Width(), BarPixels(progress * 0.25 + 0.05), 1.5);
        // It always starts 0.15 world units left of centre, near x = 223, so a full bar ends 0.15
        // right of it.
        const double left = 320.0 - BarPixels(0.15);
        EXPECT_NEAR(bar.left, left, 1.0);
        GLint frontFace = 0;
        glGetIntegerv(GL_FRONT_FACE, &frontFace);
        // The loading screen leaves clockwise front faces set.
        EXPECT_EQ(frontFace, GL_CW);
    }
    // The loading screen has no selectable items.
    EXPECT_EQ(game.SelectedItem(), 0);
    EXPECT_EQ(game.ItemCount(), 0);
}

TEST_F(MenuScreens, BackdropFillsTheViewBehindTheText) {
    // The backdrop's texture and model are copied from the build into the working directory, under
    // the same relative paths.
    for (const char* file : {"Data/Textures/bg.jpg", "Data/Models/Static/bg.md2"}) {
        ASSERT_TRUE(std::filesystem::exists(BuildDirectory() / file)) << file;
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        std::filesystem::copy_file(BuildDirectory() / file, file);
    }
    WriteMissions({});
    Start();
    Frames();
    const FrameCapture shot;
    // The picture reaches every corner of the window.
    for (const auto& [x, y] : {std::pair{2, 2}, {637, 2}, {2, 477}, {637, 477}})
        EXPECT_NE(shot.At(x, y), kWhite) << x << ", " << y;
    // Drawn after the text, it still leaves every item whole and in its colour.
    const float left = 320.0f - text.TextWidth("START DEMO") / 2.0f;
    // The first item, "START GAME", is highlighted at start; its span from the shared left edge
    // bounds the highlight count.
    const int right = static_cast<int>(left + text.TextWidth("START GAME"));
    EXPECT_GT(shot.Count(kHighlight, static_cast<int>(left), FrameCapture::TextTop(kMiddle), right,
                         FrameCapture::TextBottom(kMiddle)),
              40);
    // Black pixels in the first 40 columns of items 2 to 5 show their text still drawn over the
    // backdrop.
    for (int item = 2; item <= 5; ++item) {
        const float y = kMiddle + 40.0f * static_cast<float>(item - 1);
        EXPECT_GT(shot.Count(kBlack, static_cast<int>(left), FrameCapture::TextTop(y),
                             static_cast<int>(left) + 40, FrameCapture::TextBottom(y)),
                  20)
            << item;
    }
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
}

}  // namespace
