// SPDX-License-Identifier: GPL-3.0-or-later
// The white screens of the game: main menu, the three mission lists, credits and the loading
// screen (the options screen is in OptionsScreen.cpp).
#include "game/GameMenu.h"

#include <algorithm>

#include "assets/Texture.h"
#include "game/RunTime.h"
#include "base/GL.h"
#include "base/WindowQueries.h"
#include "input/Camera.h"
#include "input/Controls.h"

namespace {

constexpr float kLineSpacing = 40.0f;
const Vector3 kLockedColour{0.4f, 0.4f, 0.4f};
// The campaign list's key for watching a mission's best run (Controls::MenuKeyPressed).
constexpr const char* kWatchHint = "V: WATCH BEST RUN";
// Its baseline above the window's bottom edge.
constexpr float kHintInset = 10.0f;

const char* const kMainMenuItems[] = {"START GAME", "LOAD GAME", "EDITOR",
                                      "CREDITS",    "OPTIONS",   "QUIT"};
constexpr int kMainMenuItemCount = 6;
// Measured to place the items, never drawn.
const char* const kMainMenuReference = "START DEMO";

const char* const kCreditLines[] = {
    "DESIGN, CODE AND MODELS: THE ZUMBREL TEAM",
    "THANK YOU FOR PLAYING - AND FOR THE BLOOD",
};

struct ListWindow {
    int first;  // index of the entry on the top line
    int count;  // entries drawn
};

// The entries a list of `entries` shows with `selected` under the cursor (entry selected - 1;
// 0 is "MAIN MENU"): at most 2 * halfWindow + 1, the window pushed up near the list's end so
// that it stays full whenever the list can fill it.
ListWindow VisibleWindow(int entries, int selected, int halfWindow) {
    const int up = std::min(halfWindow, selected);
    int extra = 0;
    if (entries > 2 * halfWindow) extra = std::max(0, selected + halfWindow - (entries - 1));
    const int first = std::max(0, selected - up - extra);
    const int count = std::max(0, std::min(entries - first, 2 * halfWindow + 1));
    return {first, count};
}

float WindowWidth() { return static_cast<float>(ActiveWindowQueries().windowWidth()); }
float WindowHeight() { return static_cast<float>(ActiveWindowQueries().windowHeight()); }

}  // namespace

void GameMenu::SetUpWhiteScreen(int firstItem, int items) {
    selectedItem = firstItem;
    itemCount = items;
    glClearColor(1.0f, 1.0f, 1.0f, 0.0f);
    screenReady = true;
}

void GameMenu::BeginFlatDrawing() {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    if (glIsEnabled(GL_LIGHTING)) {
        glDisable(GL_LIGHTING);
        lightingWasOn = true;
    }
    // A texture left bound by the scene would tint the text.
    glDisable(GL_TEXTURE_2D);
}

void GameMenu::EndFlatDrawing() {
    if (lightingWasOn) {
        glEnable(GL_LIGHTING);
        lightingWasOn = false;
    }
    glPopAttrib();
}

void GameMenu::DrawItem(float x, float y, const std::string& text, const Vector3& colour) {
    // Bitmap text takes the colour current when its raster position is set.
    glColor3f(colour.x, colour.y, colour.z);
    editorMenu->DrawText(x, y, text, false);
}

void GameMenu::DrawCentredItem(float y, const std::string& text, const Vector3& colour) {
    glColor3f(colour.x, colour.y, colour.z);
    editorMenu->DrawCentred(WindowWidth() / 2.0f, y, text);
}

void GameMenu::DrawMainMenu() {
    if (!screenReady) {
        state = 0;
        inSubMenu = false;
        SetUpWhiteScreen(1, kMainMenuItemCount);
        camera->SetAll(Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, -1.0f),
                       Vector3(0.0f, 1.0f, 0.0f));
        camera->SetAngles(Vector3(0.0f, 0.0f, 0.0f));
        Texture::SetFilterMode(1);
        PlaceBackdrop();
    }
    BeginFlatDrawing();
    const float x = WindowWidth() / 2.0f - editorMenu->TextWidth(kMainMenuReference) / 2.0f;
    const float top = WindowHeight() / 2.0f;
    for (int item = 1; item <= kMainMenuItemCount; ++item) {
        DrawItem(x, top + kLineSpacing * static_cast<float>(item - 1), kMainMenuItems[item - 1],
                 item == selectedItem ? highlightColour : itemColour);
    }
    DrawBackdrop();
    EndFlatDrawing();
    camera->Look();
}

void GameMenu::DrawCredits() {
    if (!screenReady) {
        state = 4;
        inSubMenu = false;
        SetUpWhiteScreen(0, 0);
    }
    BeginFlatDrawing();
    const float top = WindowHeight() / 2.0f;
    DrawCentredItem(top, kCreditLines[0], itemColour);
    DrawCentredItem(top + kLineSpacing, kCreditLines[1], itemColour);
    DrawCentredItem(top + 2.0f * kLineSpacing, "MAIN MENU", highlightColour);
    DrawBackdrop();
    EndFlatDrawing();
    camera->Look();
}

void GameMenu::DrawMissionList(const std::vector<MissionRecord>& entries,
                               const char* referenceText, bool greyLocked, int cursorEntry,
                               bool withBestTimes) {
    BeginFlatDrawing();
    DrawBackdrop();
    const float x = WindowWidth() / 2.0f - editorMenu->TextWidth(referenceText) / 2.0f;
    const float top = WindowHeight() / 2.0f;
    const ListWindow window =
        VisibleWindow(static_cast<int>(entries.size()), cursorEntry + 1, listHalfWindow);
    for (int line = 0; line < window.count; ++line) {
        const int entry = window.first + line;
        const MissionRecord& mission = entries[entry];
        const Vector3& colour = greyLocked && !mission.unlocked ? kLockedColour
                                : entry == cursorEntry          ? highlightColour
                                                                : itemColour;
        std::string text = mission.name;
        if (withBestTimes && BestTime(mission.missionFile) >= 0.0)
            text += "   " + FormatRunTime(BestTime(mission.missionFile));
        DrawItem(x, top + kLineSpacing * static_cast<float>(line), text, colour);
    }
    DrawItem(x, top + kLineSpacing * static_cast<float>(window.count), "MAIN MENU",
             selectedItem == 0 ? highlightColour : itemColour);
    // At the bottom edge, below the fullest list.
    if (withBestTimes) DrawItem(x, WindowHeight() - kHintInset, kWatchHint, kLockedColour);
    EndFlatDrawing();
}

int GameMenu::TakeListChoice() {
    if (!selectRequested) return 0;
    ApplySelection();
    if (subMenuChoice == 0) SetState(kMainMenuState);
    // The first frame puts the cursor on item 1 even when no entry may be chosen (a campaign
    // with every mission locked): that choice must not start a locked mission.
    return subMenuChoice <= itemCount ? subMenuChoice : 0;
}

void GameMenu::StartMission(int missionIndex) {
    currentMission = missionIndex;
    SetState(kRunningLevelState);
}

void GameMenu::DrawCampaignList() {
    if (!screenReady) {
        missions.FillCampaignList();
        inSubMenu = true;
        SetUpWhiteScreen(1, missions.UnlockedCampaignCount());
    }
    // Item k is the k-th unlocked mission, wherever locked ones stand between them.
    DrawMissionList(missions.CampaignList(), "LEVEL 20", true,
                    missions.UnlockedCampaignEntry(selectedItem), true);
    const std::vector<int>& indices = missions.CampaignListIndices();
    const int entry = missions.UnlockedCampaignEntry(TakeListChoice());
    if (entry >= 0) StartMission(indices[static_cast<std::size_t>(entry)]);
}

void GameMenu::DrawLoadList() {
    if (!screenReady) {
        missions.FillLoadList();
        inSubMenu = true;
        SetUpWhiteScreen(1, static_cast<int>(missions.LoadList().size()));
    }
    DrawMissionList(missions.LoadList(), "MAIN MENU", false, selectedItem - 1);
    const std::vector<int>& indices = missions.LoadListIndices();
    const int choice = TakeListChoice();
    if (choice >= 1 && choice <= static_cast<int>(indices.size()))
        StartMission(indices[choice - 1]);
}

void GameMenu::DrawEditorList() {
    const std::vector<MissionRecord>& all = missions.Missions();
    if (!screenReady) {
        inSubMenu = true;
        SetUpWhiteScreen(1, static_cast<int>(all.size()));
    }
    DrawMissionList(all, "MAIN MENU", false, selectedItem - 1);
    const int choice = TakeListChoice();
    if (choice >= 1 && choice <= static_cast<int>(all.size())) {
        editorMode = true;
        controls->EnterMode(EDITOR);
        StartMission(choice - 1);
    }
}

void GameMenu::DrawLoadingScreen() {
    if (!screenReady) SetUpWhiteScreen(0, 0);
    BeginFlatDrawing();
    DrawBackdrop();
    // The bar is drawn in the scene's projection, in front of the camera at the origin.
    glFrontFace(GL_CCW);
    glPushMatrix();
    glTranslatef(0.0f, -0.35f, 0.0f);
    glColor3f(highlightColour.x, highlightColour.y, highlightColour.z);
    const float right = run.loadProgress * 0.25f - 0.1f;
    glBegin(GL_QUADS);
    glVertex3f(-0.15f, 0.2f, -0.9f);
    glVertex3f(right, 0.2f, -0.9f);
    glVertex3f(right, 0.225f, -0.9f);
    glVertex3f(-0.15f, 0.225f, -0.9f);
    glEnd();
    glPopMatrix();
    glFrontFace(GL_CW);
    EndFlatDrawing();
}
