// SPDX-License-Identifier: GPL-3.0-or-later
// The dark overlays over a running level: briefing, pause, game over and level finished,
// with what their choices do.
#include "game/GameMenu.h"

#include <iostream>

#include "base/GL.h"
#include "base/WindowQueries.h"
#include "game/RunTime.h"
#include "input/Controls.h"
#include "render/Overlay2D.h"

namespace {

constexpr float kLineSpacing = 40.0f;
constexpr float kBriefingTop = 120.0f;
const Vector3 kGameOverCursorColour{0.3f, 0.0f, 0.0f};

float WindowWidth() { return static_cast<float>(ActiveWindowQueries().windowWidth()); }
float WindowHeight() { return static_cast<float>(ActiveWindowQueries().windowHeight()); }

// Line m of an overlay, counted from the window's middle.
float OverlayLine(int m) { return WindowHeight() / 2.0f + kLineSpacing * static_cast<float>(m); }

}  // namespace

// Tints the whole window with a half-transparent quad in the given colour, drawn in window pixels
// between BeginOverlay2D and EndOverlay2D.
void GameMenu::DrawOverlayQuad(float red, float green, float blue) {
    const float width = WindowWidth();
    const float height = WindowHeight();
    BeginOverlay2D(false, width, height);
    // With culling off, the quad shows whichever way its corners wind.
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    // Over the whole level, however close its nearest object is.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    // At alpha 0.5 each pixel ends up half scene and half the given colour.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(red, green, blue, 0.5f);
    glBegin(GL_QUADS);
    glVertex2f(0.0f, 0.0f);
    glVertex2f(width, 0.0f);
    glVertex2f(width, height);
    glVertex2f(0.0f, height);
    glEnd();
    glDisable(GL_BLEND);
    EndOverlay2D();
}

// Unloads the level and re-enters the running state without touching currentMission, so whatever
// mission that names is the one run next.
void GameMenu::ReloadLevel() {
    std::cout << "Garbage Collector at work ;-)" << std::endl;
    UnloadLevel();
    SetState(kRunningLevelState);
}

void GameMenu::DrawBriefing() {
    const MissionRecord* mission = CurrentMissionRecord();
    // Recomputed every frame: true only while the mission exists and has briefing lines.
    run.briefingActive = mission != nullptr && !mission->briefing.empty();
    inSubMenu = true;
    // Enter ends the briefing in this same frame, though the overlay is still drawn once more
    // below.
    if (selectRequested) run.briefingActive = false;

    DrawOverlayQuad(0.0f, 0.0f, 0.0f);
    // Without a mission only the dark quad is drawn.
    if (mission == nullptr) return;
    BeginFlatDrawing();
    float y = kBriefingTop;
    DrawCentredItem(y, mission->campaign + " - " + mission->name, highlightColour);
    for (const std::string& line : mission->briefing) {
        y += kLineSpacing;
        DrawCentredItem(y, line, overlayTextColour);
    }
    DrawCentredItem(y + kLineSpacing, "PRESS ENTER TO CONTINUE", highlightColour);
    EndFlatDrawing();
}

void GameMenu::DrawChoiceAndMainMenu(int line, const std::string& choice,
                                     const Vector3& cursorColour) {
    // Both items start at the x that would centre "MAIN MENU", so they line up on the left; the
    // choice is item 1 and MAIN MENU is item 0.
    const float x = WindowWidth() / 2.0f - editorMenu->TextWidth("MAIN MENU") / 2.0f;
    DrawItem(x, OverlayLine(line), choice, selectedItem == 1 ? cursorColour : overlayTextColour);
    DrawItem(x, OverlayLine(line + 1), "MAIN MENU",
             selectedItem == 0 ? cursorColour : overlayTextColour);
}

void GameMenu::DrawPauseOverlay() {
    // The first frame puts the cursor on CONTINUE (item 1).
    if (!screenReady) {
        selectedItem = 1;
        itemCount = 1;
        inSubMenu = true;
        screenReady = true;
    }
    DrawOverlayQuad(0.0f, 0.0f, 0.0f);
    BeginFlatDrawing();
    DrawCentredItem(OverlayLine(0), "*PAUSE*", overlayTextColour);
    DrawChoiceAndMainMenu(1, "CONTINUE", highlightColour);
    EndFlatDrawing();

    if (!selectRequested) return;
    ApplySelection();
    if (subMenuChoice == 0) {
        if (ConfirmLeaveEditor(kLeaveByMainMenu)) {
            SetState(kMainMenuState);
            return;
        }
        // The overlay stays with the cursor on MAIN MENU, ready for the second choice.
        screenReady = true;
        inSubMenu = true;
        selectedItem = 0;
    } else {
        // Any other choice resumes play and hands control back to the mode used before the pause.
        controls->SetPaused(false);
        controls->RestorePreviousMode();
    }
}

void GameMenu::DrawGameOverOverlay() {
    if (!screenReady) {
        selectedItem = 1;
        itemCount = 1;
        inSubMenu = true;
        // Set once, on the first frame of the overlay.
        run.gameOverShown = true;
        screenReady = true;
    }
    DrawOverlayQuad(0.8f, 0.0f, 0.0f);
    BeginFlatDrawing();
    DrawCentredItem(OverlayLine(0), "*TINY, MEAN AND DEAD*", overlayTextColour);
    DrawCentredItem(OverlayLine(1), "*GAME OVER*", overlayTextColour);
    // The cursor here is dark red instead of highlightColour.
    DrawChoiceAndMainMenu(2, "RESTART", kGameOverCursorColour);
    EndFlatDrawing();

    if (!selectRequested) return;
    ApplySelection();
    if (subMenuChoice == 0) {
        SetState(kMainMenuState);
    } else {
        std::cout << "restart" << std::endl;
        ReloadLevel();
        std::cout << "here" << std::endl;
    }
}

void GameMenu::DrawLevelDoneOverlay() {
    if (!screenReady) {
        // This runs only on the overlay's first frame, so the next mission is unlocked, and
        // currentMission advanced, once per finish; a negative result means there is no next
        // mission.
        const int next = missions.UnlockNextMission(currentMission);
        run.hasNextLevel = next >= 0;
        if (run.hasNextLevel) currentMission = next;
        // With a next level the cursor starts on START NEXT LEVEL (item 1); without one, itemCount
        // is 0 and the cursor sits on MAIN MENU.
        selectedItem = itemCount = run.hasNextLevel ? 1 : 0;
        inSubMenu = true;
        run.gameOverShown = true;
        run.levelDoneShown = true;
        screenReady = true;
    }
    DrawOverlayQuad(0.0f, 0.0f, 0.0f);
    BeginFlatDrawing();
    if (run.hasNextLevel) {
        DrawCentredItem(OverlayLine(0), "*WELL DONE! STILL THIRSTY?*", overlayTextColour);
        DrawCentredItem(OverlayLine(1), "START NEXT LEVEL",
                        selectedItem == 1 ? highlightColour : overlayTextColour);
    } else {
        DrawCentredItem(OverlayLine(0), "*CONGRATULATIONS YOU HAVE FINISHED*", overlayTextColour);
        DrawCentredItem(OverlayLine(1), "*ZUMBREL*", overlayTextColour);
    }
    DrawCentredItem(OverlayLine(2), "MAIN MENU",
                    selectedItem == 0 ? highlightColour : overlayTextColour);
    // A negative value means this run set no new best; the line is drawn one step above the title.
    if (run.newBestSeconds >= 0.0)
        DrawCentredItem(OverlayLine(-1), "NEW BEST " + FormatRunTime(run.newBestSeconds),
                        highlightColour);
    EndFlatDrawing();

    if (!selectRequested) return;
    ApplySelection();
    // Any other choice reloads with currentMission already moved to the next mission when one was
    // found.
    if (subMenuChoice == 0) SetState(kMainMenuState);
    else ReloadLevel();
}
