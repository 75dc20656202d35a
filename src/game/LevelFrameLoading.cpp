// Loading a level one object per frame, and starting it once the last object exists.
#include "game/GameMenu.h"

#include "base/GL.h"
#include "input/Camera.h"
#include "input/Controls.h"
#include "render/ModelDrawing.h"

void GameMenu::LoadLevelStep(const std::string& levelFileName, int lightSetting) {
    // The file is read in one go; an unreadable one leaves no records and the level starts
    // empty (the loader reports it).
    if (!loadStarted) {
        level->LoadFile(levelFileName, ListKind::Level);
        loadStarted = true;
    }
    objectsToCreate = static_cast<int>(level->levelRecords.size());
    if (objectsCreated < objectsToCreate) CreateNextObject();
    ++objectsCreated;
    loadProgress = objectsToCreate > 0
                       ? static_cast<float>(objectsCreated) / static_cast<float>(objectsToCreate)
                       : 1.0f;
    if (objectsCreated >= objectsToCreate) StartLevel(lightSetting);
}

void GameMenu::CreateNextObject() {
    ModelInfo& record = level->levelRecords[static_cast<std::size_t>(objectsCreated)];
    SceneObject* object = level->CreateObject(record);
    PrepareObjectForDrawing(*object);
    // Only the level's first player is steered: it is the one the rest of the game treats as
    // the player.
    if (record.isPlayer && object == level->playerObjects.front()) {
        camera->SetPosition(object->position);
        controls->SetControlledObject(object);
        selectedObject = objectsCreated;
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
    Texture::SetFilterMode(2);
    helpText = std::make_unique<Menu>(GLUT_BITMAP_HELVETICA_12);
    missionResult = MissionLogic::kMissionRunning;
    gameOverShown = false;
    levelDoneShown = false;
    briefingActive = !editorMode;
    // The editor gets its status text and pop-up menus, and switches collision off for placing.
    if (editorMode) {
        editorText = std::make_unique<Menu>(GLUT_BITMAP_HELVETICA_12);
        editorMenu->SetLevel(level.get());
        editorMenu->BuildEditorMenus();
        StartEditorSession();
        // An object whose model or texture is missing shows nothing: the designer is told.
        ReportUnloadedFiles(0);
    }
    collisionEnabled = !editorMode;
    ReportUnmeetableObjectives();
    // Creatures need someone to chase: a level without a player gets only the camera.
    behaviourManager.SetCamera(camera);
    if (!level->playerObjects.empty()) HandOverForceObjects();
    if (!editorMode) {
        missions.Logic().SetLevel(level.get());
        missions.Logic().SetCamera(camera);
        if (const MissionRecord* mission = CurrentMissionRecord()) {
            missions.Logic().SetObjectives(mission->objectives);
        }
        zozudezeTimeUsed = 0.0;
        zozudezeTimeLimit = 8.0;
        hurryShown = false;
    }
    if (collisionEnabled) BuildCollisionWorld();
    culler.Bind(level.get());
    controls->SetCuller(&culler);
    lightSet = std::make_unique<Lights>();
    lightSet->SetUpLights(lightSetting);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    if (controls->GetMode() == MENU) controls->EnterMode(WALK);
    objectsCreated = 0;
    loadStarted = false;
    levelLoaded = true;
    levelEffects = std::make_unique<::ScreenEffects>("Data/Textures/green.jpg",
                                                     "Data/Textures/sky.jpg");
    CreateStatusSounds();
}

void GameMenu::HandOverForceObjects() {
    behaviourManager.SetCamera(camera);
    behaviourManager.SetPlayer(level->playerObjects.empty() ? nullptr : level->playerObjects.front());
    behaviourManager.SetForceObjects(level->worldForceObjects);
    behaviourManager.SetCreatures(level->otherForceObjects);
    behaviourManager.SetMissionLogic(&missions.Logic());
}
