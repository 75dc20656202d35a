// SPDX-License-Identifier: GPL-3.0-or-later
// The in-game frame: one display frame of state 6, from loading through the running level's
// budget, scene, overlays and messages, in a fixed order of steps.
#include "game/GameMenu.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/GL.h"
#include "input/Camera.h"
#include "input/Controls.h"
#include "world/ForceObject.h"

namespace {
constexpr int kMessageLifetimeMs = 3000;
// "Hurry up!" comes this many seconds before the ZozudezeTime limit.
constexpr double kHurrySeconds = 3.0;
// Share of the previous frame in each blurred one: the trail fades by this much per frame.
constexpr float kMotionBlurAlpha = 0.9f;
constexpr const char* kBriefingDoneMessage =
    "*To suck blood go into ZozudezeTime and hit the object*";
}  // namespace

void GameMenu::RunLevelFrame(const std::string& levelFileName, int lightSetting) {
    // 1. Fresh draw lists and counter.
    run.level->visibleOpaque.clear();
    run.level->visibleTransparent.clear();
    run.level->effectList.clear();
    renderedObjects = 0;

    // 2. Sound: pitch from the player time factor, the player's sound against the status jingle.
    if (run.levelLoaded) UpdateLevelSound();

    // 3. Loading. Marked seen here rather than after the frame: a frame that leaves or
    // restarts the level resets the mark, and the next level must again show its loading
    // screen alone first.
    const bool chosenThisFrame = !run.levelFrameSeen;
    run.levelFrameSeen = true;
    if (!run.levelLoaded) {
        if (!chosenThisFrame) LoadLevelStep(levelFileName, lightSetting);
        if (!run.levelLoaded && loadingScreenShown) DrawLoadingScreen();
    }

    // 4. ZozudezeTime budget.
    if (run.levelLoaded && !editorMode) UpdateZozudezeBudget();

    // 5. Mission clock.
    if (run.levelLoaded && !editorMode) {
        missions.Logic().SetZozudezeTime(controls->WorldTimeFactor() != 1.0f);
        missions.Logic().SetFrameSeconds(realFrameSeconds);
        if (run.missionResult == -1 && !run.briefingActive && !controls->paused)
            run.missionSeconds += realFrameSeconds;
    }

    // 6. Forces, creatures and force-box touches move the camera; the player follows it.
    bool plugTouched = false;
    if (run.levelLoaded && controls->forcesEnabled && !run.level->allObjects.empty()) {
        behaviourManager.SetSlowMotion(controls->WorldTimeFactor() != 1.0f);
        behaviourManager.ApplyForces(frameSeconds);
        behaviourManager.UpdateCreatures();
        behaviourManager.NoticePlayer();
        plugTouched = TouchForceBoxes();
        controls->SyncControlledObject();
    }

    // 7. Collision of the player with the level.
    if (run.levelLoaded && collisionEnabled) {
        if (run.collisionStale) BuildCollisionWorld();
        collisionWorld.Step();
    }

    // 8. Camera, also while loading.
    camera->Look();
    if (!run.levelLoaded) return;

    // 9 to 13. Sky, culling, sorting, drawing; the best run's ghost among the objects.
    DrawLevelScene();
    if (GhostVisible()) DrawGhost();

    // 14. Screen effects: motion blur and blur flash, which the mission logic asks for near
    // an anti-mosquito plug. Only a frame that touched the plug flashes: the request outlasts
    // the frames without touches (pause, briefing, editor), which must stay sharp.
    if (plugTouched) RequestScreenFlash(missions.Logic().flashStrength);
    DrawScreenEffects();

    // 15. Briefing.
    RunBriefing();

    // 16. Outcome: the mission logic's verdict raises the game-over or level-finished overlay.
    if (!editorMode && !run.level->allObjects.empty()) RunOutcome();

    // 17. Pause overlay. Its "MAIN MENU" leaves the level at once: the camera then stays as the
    // menus set it.
    if (controls->paused && run.missionResult == MissionLogic::kMissionRunning &&
        !run.briefingActive) {
        DrawPauseOverlay();
        if (state == kRunningLevelState) camera->SetFollow(true, controls->CamDistance());
    }

    // 18. Mission display: the blood and ZozudezeTime gauges.
    if (!editorMode && !run.level->playerObjects.empty()) DrawMissionDisplay();

    // 19. Help overlay.
    if (helpVisible) DrawHelp();

    // 20. Editor status lines; a finished edit of the selected object becomes an undo step
    // first, so that the lines count it.
    if (editorMode) {
        TrackEditorEdits();
        DrawEditorStatus();
    }

    // 21. Messages. The mission logic's queue is emptied either way, so that it cannot grow
    // while the status text is off.
    std::vector<std::string> queued = missions.Logic().TakeMessages();
    if (showStatusText) {
        for (const std::string& text : queued) messages.AddMessage(text);
        DrawLevelMessages();
    }

    // 22. Deleting the editor's selected object at the end of the frame (the pop-up menus it
    // changes are rebuilt at the end of RunFrame, once no menu is open).
    if (run.deleteRequested) {
        DeleteSelectedObject();
        run.deleteRequested = false;
    }
}

void GameMenu::UpdateZozudezeBudget() {
    // Motion blur is the look of ZozudezeTime: it follows the same branches.
    const bool slowed = controls->WorldTimeFactor() != 1.0f;
    if (!slowed || controls->paused) {
        // The budget recovers at half the rate of real time; never beyond a full budget, or
        // the next ZozudezeTime would run past its limit.
        if (run.zozudezeTimeUsed > 0.0) {
            run.zozudezeTimeUsed = std::max(0.0, run.zozudezeTimeUsed - realFrameSeconds / 2.0);
        }
        if (run.zozudezeTimeLimit - kHurrySeconds > run.zozudezeTimeUsed) run.hurryShown = false;
        if (run.effects->MotionBlur()) run.effects->SetMotionBlur(false);
        return;
    }
    run.zozudezeTimeUsed += realFrameSeconds;
    if (!run.effects->MotionBlur()) run.effects->SetMotionBlur(true);
    if (run.zozudezeTimeLimit - kHurrySeconds < run.zozudezeTimeUsed && !run.hurryShown) {
        messages.AddMessage("Hurry up!");
        run.hurryShown = true;
    }
    if (run.zozudezeTimeLimit < run.zozudezeTimeUsed) {
        controls->timeScaled = false;
        run.effects->SetMotionBlur(false);
        run.hurryShown = false;
    }
}

void GameMenu::DrawLevelScene() {
    // 9. Sky and ground: drawn with the lists below, which it lies behind.

    // 10. Culling: the editor always culls by the camera plane.
    const CullView view{camera->GetPosition(), camera->GetEyePosition(), camera->GetView()};
    culler.Cull(editorMode ? 1 : cullingMethod, view);

    // 11. Effect list of the objects between camera and player, and reflective objects.
    if (run.effects->SeeThroughSwitch()) {
        collisionWorld.MarkViewBlockers(camera->GetEyePosition(), camera->GetView(),
                                        controls->CamDistance());
        CollectEffectObjects();
    }

    // 12. Transparent and effect lists back to front.
    culler.SortVisible();

    // 13. Reflection passes draw the lists themselves; without them, lights and lists.
    DrawFrame frame;
    frame.worldSeconds = frameSeconds;
    frame.playerSeconds = realFrameSeconds * controls->PlayerTimeFactor();
    frame.realSeconds = realFrameSeconds;
    frame.transparency = transparency;
    frame.seeThrough = run.effects->SeeThroughSwitch();
    frame.drawForceBoxes = controls->showForceBoxes && editorMode;
    const Vector3 eye = camera->GetEyePosition();
    if (run.effects->ReflectionsPresent() && run.effects->ReflectionSwitch()) {
        renderedObjects += run.effects->ReflectionPasses(culler, frame, run.lightSet.get(), &eye);
        return;
    }
    if (run.lightSet != nullptr) run.lightSet->PlaceLights();
    // Behind the opaque objects and under everything blended, with the same picture as
    // drawn first, but shaded only where it shows: a room hides nearly all of it.
    renderedObjects += culler.DrawLists(Culler::kVisibleOpaqueStage, frame);
    run.effects->DrawSky(eye, frameSeconds, true);
    for (int stage = Culler::kVisibleTransparentStage; stage <= Culler::kForceBoxStage; ++stage)
        renderedObjects += culler.DrawLists(stage, frame);
}

void GameMenu::CollectEffectObjects() {
    // The view-blocking flags are this frame's marks of the collision world's view ray.
    for (const auto* list : {&run.level->visibleOpaque, &run.level->visibleTransparent}) {
        for (SceneObject* object : *list) {
            if (object->viewBlocking) {
                if (!object->isPlayer) run.level->effectList.push_back(object);
            } else if (object->reflection.on && run.effects->ReflectionSwitch()) {
                run.effects->AddReflective(true, object, object->reflection.strength);
            }
        }
    }
}

void GameMenu::DrawScreenEffects() {
    const bool blur = run.effects->MotionBlur();
    const bool flash = run.screenFlash.pending;
    if (!blur && !flash) return;
    run.effects->CheckWindowSize();
    if (blur) run.effects->BlurOverlay(kMotionBlurAlpha);
    run.effects->CaptureScreen(true);
    run.effects->DrawCapture();
    if (flash) {
        run.effects->BlurBurst(run.screenFlash.offsetPixels);
        run.screenFlash = ScreenFlashRequest{};
    }
}

void GameMenu::RunBriefing() {
    if (!run.briefingActive) return;
    controls->SetPaused(true);
    if (!editorMode && controls->GetMode() != MENU) controls->EnterMode(MENU);
    DrawBriefing();
    camera->SetFollow(true, controls->CamDistance());
    if (run.briefingActive) return;
    controls->SetPaused(false);
    if (!editorMode) controls->EnterMode(WALK);
    messages.AddMessage(kBriefingDoneMessage);
    selectRequested = false;
}

bool GameMenu::TouchForceBoxes() {
    // The editor runs without mission logic. Nothing touches while the game stands still
    // (briefing, also in the frame that raises it, pause, result overlays): the camera stays
    // where it is, and a touch would repeat its reaction every frame, draining or refilling
    // blood in the pause and restarting the dying jingle so that it never plays out.
    if (editorMode || controls->paused || run.briefingActive) return false;
    const Vector3 at = camera->GetPosition();
    MissionLogic& logic = missions.Logic();
    logic.BeginTouches();
    bool nearPlug = false;
    for (ForceObject* object : run.level->forceObjects) {
        if (!object->BoxContains(at)) continue;
        logic.OnTouch(*object);
        if (object->creatureKind == AntiZozudeze) nearPlug = true;
    }
    // The sick flash is asked for every frame near a plug and drawn every frame; the request
    // lapses only once the mosquito has left, so the plug's message comes once per visit
    // rather than with every frame's flash.
    if (!nearPlug) {
        logic.flashPending = false;
        logic.flashTimer = 0;
    }
    return nearPlug;
}

void GameMenu::RunOutcome() {
    run.missionResult = missions.Logic().Evaluate();
    if (run.missionResult == MissionLogic::kMissionRunning) return;
    const bool lost = run.missionResult == MissionLogic::kMissionFailed;
    if (!(lost ? run.gameOverShown : run.levelDoneShown)) screenReady = false;
    controls->SetPaused(true);
    if (controls->GetMode() != MENU) controls->EnterMode(MENU);
    if (lost) DrawGameOverOverlay();
    else DrawLevelDoneOverlay();
    // A choice may have left or reloaded the level already.
    if (state == kRunningLevelState && run.levelLoaded) {
        camera->SetFollow(true, controls->CamDistance());
    }
}

void GameMenu::DrawMissionDisplay() {
    const SceneObject& player = *run.level->playerObjects.front();
    editorMenu->DrawMissionGauge(player.blood, missions.Logic().GetObjectives().bloodAmount,
                                 run.zozudezeTimeUsed, run.zozudezeTimeLimit);
}

void GameMenu::DrawLevelMessages() {
    messages.ExpireMessages(kMessageLifetimeMs);
    BeginFlatDrawing();
    glColor3f(overlayTextColour.x, overlayTextColour.y, overlayTextColour.z);
    messages.DrawMessages();
    EndFlatDrawing();
}
