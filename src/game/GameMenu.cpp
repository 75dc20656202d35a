// SPDX-License-Identifier: GPL-3.0-or-later
// State transitions, selection handling and the level bookkeeping of the game state machine.
#include "game/GameMenu.h"

#include <cstdlib>
#include <iostream>

#include "base/GL.h"
#include "input/Camera.h"
#include "input/Controls.h"

GameMenu::GameMenu() : messages(GLUT_BITMAP_HELVETICA_12) {}

void GameMenu::Init(Camera* newCamera, Controls* newControls, Menu* newEditorMenu) {
    glutSetCursor(GLUT_CURSOR_NONE);
    camera = newCamera;
    controls = newControls;
    editorMenu = newEditorMenu;
    editorMenu->SetLevel(run.level.get());
    listHalfWindow = 2;
    run.level->Reset(camera);
    LoadBackdrop();
    missions.LoadMissions();
}

void GameMenu::RunFrame() {
    realFrameSeconds = gameClock.Elapsed();
    frameSeconds = realFrameSeconds * (controls != nullptr ? controls->WorldTimeFactor() : 1.0f);
    gameClock.Restart();

    // The loading screen offers no choice: a select made while a level loads is dropped, or
    // it would leave the level (item 0) or close the briefing unseen.
    if (state == kRunningLevelState && !run.levelLoaded) selectRequested = false;
    if (selectRequested && !inSubMenu) ApplySelection();

    switch (state) {
        case kCampaignListState: DrawCampaignList(); break;
        case kLoadListState: DrawLoadList(); break;
        case kEditorListState: DrawEditorList(); break;
        case kCreditsState: DrawCredits(); break;
        case kQuitState: std::exit(0);
        case kOptionsState: DrawOptionsScreen(); break;
        case kRunningLevelState: {
            // Without a chosen mission the default level runs, lit by the default light set.
            const MissionRecord* mission = CurrentMissionRecord();
            if (mission != nullptr) run.levelFile = mission->levelFile;
            RunLevelFrame(run.levelFile, mission != nullptr ? mission->lightSet : -1);
            break;
        }
        default: DrawMainMenu(); break;
    }
    // Menus built, rebuilt or destroyed while a pop-up menu was open follow now, whatever
    // screen the game went on to meanwhile.
    if (editorMenu != nullptr) editorMenu->ApplyPendingMenuChanges();
    if (camera != nullptr) SoundEmitter::SetListener(camera->GetPosition());
}

void GameMenu::SelectNext() {
    if (itemCount < selectedItem + 1) selectedItem = 0;
    else ++selectedItem;
}

void GameMenu::SelectPrevious() {
    --selectedItem;
    if (selectedItem < 0) selectedItem = itemCount;
}

bool GameMenu::IsLevelState(int value) const {
    return value == kCampaignListState || value == kLoadListState || value == kEditorListState ||
           value == kRunningLevelState;
}

double GameMenu::BestTime(const std::string& missionFile) const {
    const auto found = bestTimes.find(missionFile);
    return found != bestTimes.end() ? found->second : -1.0;
}

void GameMenu::RequestWatch() {
    if (state != kCampaignListState || !screenReady) return;
    const int entry = missions.UnlockedCampaignEntry(selectedItem);
    if (entry < 0) return;
    const int index = missions.CampaignListIndices()[static_cast<std::size_t>(entry)];
    if (BestTime(missions.Missions()[static_cast<std::size_t>(index)].missionFile) >= 0.0)
        watchRequest = index;
}

int GameMenu::TakeWatchRequest() {
    const int request = watchRequest;
    watchRequest = -1;
    return request;
}

void GameMenu::ApplySelection() {
    if (inSubMenu) {
        subMenuChoice = selectedItem;
    } else {
        previousState = state;
        const bool onMainMenu = state == kMainMenuState;
        state = onMainMenu && selectedItem == kMainMenuOptionsItem ? kOptionsState
                : onMainMenu && selectedItem == kMainMenuQuitItem  ? kQuitState
                                                                   : selectedItem;
    }
    if (IsLevelState(previousState) && state == kMainMenuState) {
        std::cout << "Garbage Collector at work ;-)" << std::endl;
        UnloadLevel();
    }
    selectedItem = 1;
    screenReady = false;
    selectRequested = false;
    inSubMenu = false;
}

void GameMenu::SetState(int newState) {
    previousState = state;
    state = newState;
    if (newState == kRunningLevelState && !editorMode) ++runNumber;
    if (IsLevelState(previousState) && newState == kMainMenuState) {
        std::cout << "Garbage Collector at work ;-)" << std::endl;
        UnloadLevel();
        if (editorMode && editorMenu != nullptr) editorMenu->DestroyEditorMenus();
        editorMode = false;
        // The level's overlays leave the camera following the player; the menus look from
        // the camera itself.
        if (camera != nullptr) camera->SetFollow(false, 0.0f);
    }
    selectedItem = 1;
    screenReady = false;
    selectRequested = false;
    inSubMenu = false;
    if (controls != nullptr) controls->SetPaused(false);
}

void GameMenu::UnloadLevel() {
    // Every source and buffer goes first, while the emitters that named them still exist; the
    // status emitter's sources are among them.
    std::cout << "sound" << std::endl;
    SoundEmitter::ReleaseAll();
    missions.Logic().SetStatusSounds(nullptr);
    // Every holder of level-bound state lets go of it here: nothing may keep pointing into
    // the level once it is gone.
    if (controls != nullptr) {
        controls->SetControlledObject(nullptr);
        controls->SetCuller(nullptr);
    }
    culler.Bind(nullptr);
    behaviourManager.Release();
    collisionWorld.Clear();
    // Objects the editor took out of the level go with it.
    EndEditorSession();
    if (editorMenu != nullptr) editorMenu->SetLevel(nullptr);
    missions.ClearSelectionLists();
    missions.Logic().ResetObjectives();
    missions.Logic().SetLevel(nullptr);
    if (run.lightSet != nullptr) run.lightSet->RemoveLights();
    run.level->FreeContents();
    std::cout << "tex deleted" << std::endl;
    // The reset is the unload: what the level owned goes, and every per-level value starts
    // over for the next one.
    run = LevelRun{};
    run.level->Reset(camera);
    itemCount = 0;
}

void GameMenu::SetCollisionEnabled(bool on) {
    if (on == collisionEnabled) return;
    collisionEnabled = on;
    if (!run.levelLoaded) return;
    if (on) {
        BuildCollisionWorld();
    } else {
        collisionWorld.Clear();
    }
}

void GameMenu::BuildCollisionWorld() {
    // In the editor the selected object is the one that flies, whichever object is the player.
    if (editorMode) collisionWorld.BuildAround(*run.level, camera, controls->ControlledObject());
    else collisionWorld.Build(*run.level, camera);
    run.collisionStale = false;
}

const MissionRecord* GameMenu::CurrentMissionRecord() const {
    const std::vector<MissionRecord>& list = missions.Missions();
    if (currentMission < 0 || currentMission >= static_cast<int>(list.size())) return nullptr;
    return &list[currentMission];
}

void GameMenu::SetSoftFocus(bool on) {
    softFocus = on;
    if (run.effects != nullptr) run.effects->SetSoftFocus(on);
}

void GameMenu::SetVolume(int percent) {
    volume = percent;
    SoundEmitter::SetVolume(static_cast<float>(percent) / 100.0f);
}

void GameMenu::SetDrawingPath(int path) {
    drawingPath = path;
    for (MD2Loader* model : run.level->models) model->SetDrawMode(path);
}
