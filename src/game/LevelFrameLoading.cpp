// SPDX-License-Identifier: GPL-3.0-or-later
// Loading a level one object per frame, and starting it once the last object exists.
#include "game/GameMenu.h"

#include "base/GL.h"
#include "input/Camera.h"
#include "input/Controls.h"
#include "render/ModelDrawing.h"

void GameMenu::LoadLevelStep(const std::string& levelFileName, int lightSetting) {
    // The file is read in one go; an unreadable one leaves no records and the level starts
    // empty (the loader reports it).
    if (!run.loadStarted) {
        run.level->LoadFile(levelFileName, ListKind::Level);
        run.loadStarted = true;
    }
    run.objectsToCreate = static_cast<int>(run.level->levelRecords.size());
    if (run.objectsCreated < run.objectsToCreate) CreateNextObject();
    ++run.objectsCreated;
    run.loadProgress =
        run.objectsToCreate > 0
            ? static_cast<float>(run.objectsCreated) / static_cast<float>(run.objectsToCreate)
            : 1.0f;
    if (run.objectsCreated >= run.objectsToCreate) StartLevel(lightSetting);
}

void GameMenu::CreateNextObject() {
    ModelInfo& record = run.level->levelRecords[static_cast<std::size_t>(run.objectsCreated)];
    SceneObject* object = run.level->CreateObject(record);
    PrepareObjectForDrawing(*object);
    // Only the level's first player is steered: it is the one the rest of the game treats as
    // the player.
    if (record.isPlayer && object == run.level->playerObjects.front()) {
        camera->SetPosition(object->position);
        controls->SetControlledObject(object);
        run.selectedObject = run.objectsCreated;
    }
}

void GameMenu::PrepareObjectForDrawing(SceneObject& object) {
    // A model loaded now starts on the buffer path; it joins the level's current one.
    object.model->SetDrawMode(drawingPath);
    object.model->ApplyMaterial(false, true);
    // The bounding box becomes the proxy geometry of the occlusion test.
    DrawBox(object, false, true);
}

void GameMenu::StartLevel(int lightSetting) {
    Texture::SetFilterMode(textureFilter);
    run.helpText = std::make_unique<Menu>(GLUT_BITMAP_HELVETICA_12);
    run.briefingActive = !editorMode;
    // The editor gets its status text and pop-up menus, and switches collision off for placing.
    if (editorMode) {
        run.editorText = std::make_unique<Menu>(GLUT_BITMAP_HELVETICA_12);
        editorMenu->SetLevel(run.level.get());
        editorMenu->BuildEditorMenus();
        StartEditorSession();
        // An object whose model or texture is missing shows nothing: the designer is told.
        ReportUnloadedFiles(0);
    }
    collisionEnabled = !editorMode;
    ReportUnmeetableObjectives();
    // Creatures need someone to chase: a level without a player gets only the camera.
    behaviourManager.SetCamera(camera);
    if (!run.level->playerObjects.empty()) HandOverForceObjects();
    if (!editorMode) {
        missions.Logic().SetLevel(run.level.get());
        missions.Logic().SetCamera(camera);
        if (const MissionRecord* mission = CurrentMissionRecord()) {
            missions.Logic().SetObjectives(mission->objectives);
        }
    }
    if (collisionEnabled) BuildCollisionWorld();
    culler.Bind(run.level.get());
    controls->SetCuller(&culler);
    run.lightSet = std::make_unique<Lights>();
    run.lightSet->SetUpLights(lightSetting);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    if (controls->GetMode() == MENU) controls->EnterMode(WALK);
    run.objectsCreated = 0;
    run.loadStarted = false;
    run.levelLoaded = true;
    run.effects = std::make_unique<::ScreenEffects>("Data/Textures/green.jpg",
                                                     "Data/Textures/sky.jpg");
    run.effects->SetSoftFocus(softFocus);
    CreateStatusSounds();
}

void GameMenu::HandOverForceObjects() {
    behaviourManager.SetCamera(camera);
    behaviourManager.SetPlayer(
        run.level->playerObjects.empty() ? nullptr : run.level->playerObjects.front());
    behaviourManager.SetForceObjects(run.level->worldForceObjects);
    behaviourManager.SetCreatures(run.level->otherForceObjects);
    behaviourManager.SetMissionLogic(&missions.Logic());
}
