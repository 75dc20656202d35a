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
    editorMenu->SetLevel(level.get());
    listHalfWindow = 2;
    level->Reset(camera);
    LoadBackdrop();
    missions.LoadMissions();
}

void GameMenu::RunFrame() {
    realFrameSeconds = gameClock.Elapsed();
    frameSeconds = realFrameSeconds * (controls != nullptr ? controls->WorldTimeFactor() : 1.0f);
    gameClock.Restart();

    // The loading screen offers no choice: a select made while a level loads is dropped, or
    // it would leave the level (item 0) or close the briefing unseen.
    if (state == 6 && !levelLoaded) selectRequested = false;
    if (selectRequested && !inSubMenu) ApplySelection();

    switch (state) {
        case 1: DrawCampaignList(); break;
        case 2: DrawLoadList(); break;
        case 3: DrawEditorList(); break;
        case 4: DrawCredits(); break;
        case 5: std::exit(0);
        case 6: {
            // Without a chosen mission the default level runs, lit by the default light set.
            const MissionRecord* mission = CurrentMissionRecord();
            if (mission != nullptr) levelFile = mission->levelFile;
            RunLevelFrame(levelFile, mission != nullptr ? mission->lightSet : -1);
            break;
        }
        default: DrawMainMenu(); break;
    }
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
    return value == 1 || value == 2 || value == 3 || value == 6;
}

void GameMenu::ResetLevelBookkeeping() {
    itemCount = 0;
    objectsCreated = 0;
    loadStarted = false;
    levelLoaded = false;
    levelFrameSeen = false;
    loadProgress = 0.0f;
    levelFile = kDefaultLevelFile;
    level->Reset(camera);
    missionSeconds = 0.0;
    newBestSeconds = -1.0;
    ghostPath.Clear();
}

double GameMenu::BestTime(const std::string& missionFile) const {
    const auto found = bestTimes.find(missionFile);
    return found != bestTimes.end() ? found->second : -1.0;
}

void GameMenu::RequestWatch() {
    if (state != 1 || !screenReady) return;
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
        state = selectedItem;
    }
    if (IsLevelState(previousState) && state == 0) {
        std::cout << "Garbage Collector at work ;-)" << std::endl;
        UnloadLevel();
        ResetLevelBookkeeping();
    }
    selectedItem = 1;
    screenReady = false;
    selectRequested = false;
    inSubMenu = false;
}

void GameMenu::SetState(int newState) {
    previousState = state;
    state = newState;
    if (newState == 6 && !editorMode) ++runNumber;
    if (IsLevelState(previousState) && newState == 0) {
        std::cout << "Garbage Collector at work ;-)" << std::endl;
        UnloadLevel();
        if (editorMode && editorMenu != nullptr) editorMenu->DestroyEditorMenus();
        ResetLevelBookkeeping();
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
    statusSounds.reset();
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
    deleteRequested = false;
    level->FreeContents();
    std::cout << "tex deleted" << std::endl;
    level = std::make_unique<LevelLoader>();
    if (editorMenu != nullptr) editorMenu->SetLevel(nullptr);
    missions.ClearSelectionLists();
    if (lightSet != nullptr) {
        lightSet->RemoveLights();
        lightSet.reset();
    }
    missions.Logic().ResetObjectives();
    // The loader goes with the level.
    missions.Logic().SetLevel(nullptr);
    helpText.reset();
    editorText.reset();
    levelEffects.reset();
    screenFlash = ScreenFlashRequest{};
}

void GameMenu::SetCollisionEnabled(bool on) {
    if (on == collisionEnabled) return;
    collisionEnabled = on;
    if (!levelLoaded) return;
    if (on) {
        collisionWorld.Build(*level, camera);
    } else {
        collisionWorld.Clear();
    }
}

const MissionRecord* GameMenu::CurrentMissionRecord() const {
    const std::vector<MissionRecord>& list = missions.Missions();
    if (currentMission < 0 || currentMission >= static_cast<int>(list.size())) return nullptr;
    return &list[currentMission];
}

void GameMenu::SetDrawingPath(int path) {
    drawingPath = path;
    for (MD2Loader* model : level->models) model->SetDrawMode(path);
}
