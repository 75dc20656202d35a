// State transitions, selection handling and the level bookkeeping of the game state machine.
#include "game/GameMenu.h"

#include <cstdlib>
#include <iostream>

#include "input/Camera.h"
#include "input/Controls.h"
#include "render/GL.h"

GameMenu::GameMenu() : messages(GLUT_BITMAP_HELVETICA_12) {}

void GameMenu::Init(Camera* newCamera, Controls* newControls, Menu* newEditorMenu) {
    glutSetCursor(GLUT_CURSOR_NONE);
    camera = newCamera;
    controls = newControls;
    editorMenu = newEditorMenu;
    listHalfWindow = 2;
    level->Reset(camera);
    LoadBackdrop();
    missions.LoadMissions();
}

void GameMenu::RunFrame() {
    realFrameSeconds = gameClock.Elapsed();
    frameSeconds = realFrameSeconds * (controls != nullptr ? controls->WorldTimeFactor() : 1.0f);
    gameClock.Restart();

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
    if (IsLevelState(previousState) && newState == 0) {
        std::cout << "Garbage Collector at work ;-)" << std::endl;
        UnloadLevel();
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
    // Every holder of level-bound state lets go of it here: nothing may keep pointing into
    // the level once it is gone.
    if (controls != nullptr) {
        controls->SetControlledObject(nullptr);
        controls->SetCuller(nullptr);
    }
    culler.Bind(nullptr);
    behaviour.Release();
    collisionWorld.Clear();
    level->FreeContents();
    std::cout << "tex deleted" << std::endl;
    level = std::make_unique<LevelLoader>();
    missions.ClearSelectionLists();
    if (lightSet != nullptr) {
        lightSet->RemoveLights();
        lightSet.reset();
    }
    missions.Logic().ResetObjectives();
    helpText.reset();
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
