// The in-game frame: one display frame of state 6, from loading through the running level's
// budget, scene, overlays and messages, in a fixed order of steps.
#include "game/GameMenu.h"

#include <algorithm>

#include "input/Camera.h"
#include "input/Controls.h"
#include "render/GL.h"

namespace {
constexpr int kMessageLifetimeMs = 3000;
// "Hurry up!" comes this many seconds before the ZozudezeTime limit.
constexpr double kHurrySeconds = 3.0;
constexpr const char* kBriefingDoneMessage =
    "*To suck blood go into ZozudezeTime and hit the object*";
}  // namespace

void GameMenu::RunLevelFrame(const std::string& levelFileName, int lightSetting) {
    // 1. Fresh draw lists and counter.
    level->visibleOpaque.clear();
    level->visibleTransparent.clear();
    level->effectList.clear();
    renderedObjects = 0;

    // 2. Sound: pitch from the player time factor, the player's sound against the status jingle.

    // 3. Loading. Marked seen here rather than after the frame: a frame that leaves or
    // restarts the level resets the mark, and the next level must again show its loading
    // screen alone first.
    const bool chosenThisFrame = !levelFrameSeen;
    levelFrameSeen = true;
    if (!levelLoaded) {
        if (!chosenThisFrame) LoadLevelStep(levelFileName, lightSetting);
        if (!levelLoaded) DrawLoadingScreen();
    }

    // 4. ZozudezeTime budget.
    if (levelLoaded && !editorMode) UpdateZozudezeBudget();

    // 5. Mission clock: the mission logic learns about ZozudezeTime and the frame time.

    // 6. Forces, creatures and force-box touches move the camera; the player follows it.
    if (levelLoaded && controls->forcesEnabled && !level->allObjects.empty()) {
        behaviour.ApplyForces(frameSeconds);
        controls->SyncControlledObject();
    }

    // 7. Collision of the player with the level.
    if (levelLoaded && collisionEnabled) collisionWorld.Step();

    // 8. Camera, also while loading.
    camera->Look();
    if (!levelLoaded) return;

    // 9 to 13. Sky, culling, sorting, drawing.
    DrawLevelScene();

    // 14. Screen effects: motion blur and blur flash.

    // 15. Briefing.
    RunBriefing();

    // 16. Outcome: the mission logic's verdict raises the game-over or level-finished overlay.

    // 17. Pause overlay. Its "MAIN MENU" leaves the level at once: the camera then stays as the
    // menus set it.
    if (controls->paused && missionResult == -1 && !briefingActive) {
        DrawPauseOverlay();
        if (state == 6) camera->SetFollow(true, controls->CamDistance());
    }

    // 18. Mission display: the blood and ZozudezeTime gauges.
    // 19. Help overlay.
    // 20. Editor status lines.

    // 21. Messages.
    if (showStatusText) DrawLevelMessages();

    // 22. Deleting the editor's selected object at the end of the frame.
}

void GameMenu::UpdateZozudezeBudget() {
    // The ZozudezeTime look (motion blur) will follow the same branches.
    const bool slowed = controls->WorldTimeFactor() != 1.0f;
    if (!slowed || controls->paused) {
        // The budget recovers at half the rate of real time; never beyond a full budget, or
        // the next ZozudezeTime would run past its limit.
        if (zozudezeTimeUsed > 0.0) {
            zozudezeTimeUsed = std::max(0.0, zozudezeTimeUsed - realFrameSeconds / 2.0);
        }
        if (zozudezeTimeLimit - kHurrySeconds > zozudezeTimeUsed) hurryShown = false;
        return;
    }
    zozudezeTimeUsed += realFrameSeconds;
    if (zozudezeTimeLimit - kHurrySeconds < zozudezeTimeUsed && !hurryShown) {
        messages.AddMessage("Hurry up!");
        hurryShown = true;
    }
    if (zozudezeTimeLimit < zozudezeTimeUsed) {
        controls->timeScaled = false;
        hurryShown = false;
    }
}

void GameMenu::DrawLevelScene() {
    // 9. Sky and ground.

    // 10. Culling: the editor always culls by the camera plane.
    const CullView view{camera->GetPosition(), camera->GetEyePosition(), camera->GetView()};
    culler.Cull(editorMode ? 1 : cullingMethod, view);

    // 11. Effect list of the objects between camera and player, and reflective objects.

    // 12. Transparent and effect lists back to front.
    culler.SortVisible();

    // 13. Reflection passes draw the lists themselves; without them, lights and lists.
    if (lightSet != nullptr) lightSet->PlaceLights();
    DrawFrame frame;
    frame.worldSeconds = frameSeconds;
    frame.playerSeconds = realFrameSeconds * controls->PlayerTimeFactor();
    frame.realSeconds = realFrameSeconds;
    frame.transparency = transparency;
    frame.drawForceBoxes = controls->showForceBoxes && editorMode;
    renderedObjects += culler.DrawLists(-1, frame);
}

void GameMenu::RunBriefing() {
    if (!briefingActive) return;
    controls->SetPaused(true);
    if (!editorMode && controls->GetMode() != MENU) controls->EnterMode(MENU);
    DrawBriefing();
    camera->SetFollow(true, controls->CamDistance());
    if (briefingActive) return;
    controls->SetPaused(false);
    if (!editorMode) controls->EnterMode(WALK);
    messages.AddMessage(kBriefingDoneMessage);
    selectRequested = false;
}

void GameMenu::DrawLevelMessages() {
    // Messages the mission logic queued join the line here once it sends any.
    messages.ExpireMessages(kMessageLifetimeMs);
    BeginFlatDrawing();
    glColor3f(overlayTextColour.x, overlayTextColour.y, overlayTextColour.z);
    messages.DrawMessages();
    EndFlatDrawing();
}
