// The game's state machine and the owner of everything that belongs to one run: the screens,
// the level being played or edited, the game clock and the display options.
//
// States: 0 main menu, 1 campaign list, 2 load list, 3 editor list, 4 credits, 5 quit (the
// process ends with status 0 in the frame that enters it), 6 running level. Any other value
// draws the main menu. The main menu's item numbers double as the states they lead to.
#pragma once

#include <memory>
#include <string>

#include "app/ComponentLog.h"
#include "app/PerfCounter.h"
#include "assets/Lights.h"
#include "assets/MD2Loader.h"
#include "assets/Texture.h"
#include "game/Menu.h"
#include "input/BehaviourManager.h"
#include "input/CollisionWorld.h"
#include "render/Culler.h"
#include "render/Vector3.h"
#include "world/LevelLoader.h"
#include "world/Mission.h"
#include "world/SceneObject.h"

class Camera;
class Controls;
class SoftFocusSwitch;

class GameMenu {
public:
    GameMenu();

    // Called once after the GL context exists; loads the mission list.
    void Init(Camera* camera, Controls* controls, Menu* editorMenu);

    // One display frame: measures game time, applies a pending selection, runs the screen.
    void RunFrame();

    // Cursor moves wrap between item 0 (nothing or "MAIN MENU") and `itemCount`.
    void SelectNext();
    void SelectPrevious();
    void Select() { selectRequested = true; }

    void SetState(int newState);
    void ApplySelection();
    // Frees everything bound to the current level.
    void UnloadLevel();

    // The in-game frame of state 6, run by RunFrame with the chosen mission's level file and
    // light setting. The first frame after a level was chosen only shows the loading screen;
    // each later one creates one object of the level file until all exist, and the frame that
    // creates the last one (or the second frame, for a level without objects) starts the
    // level. From then on each frame runs the level: ZozudezeTime budget, camera, culling,
    // drawing, briefing, pause overlay and messages. A level without a player runs without
    // the steps that need one.
    void RunLevelFrame(const std::string& levelFileName, int lightSetting);

    int State() const { return state; }
    int PreviousState() const { return previousState; }
    int SelectedItem() const { return selectedItem; }
    int ItemCount() const { return itemCount; }
    int SubMenuChoice() const { return subMenuChoice; }
    bool InSubMenu() const { return inSubMenu; }
    bool ScreenReady() const { return screenReady; }
    void SetScreenReady(bool ready) { screenReady = ready; }
    bool EditorMode() const { return editorMode; }
    void SetEditorMode(bool on) { editorMode = on; }
    const std::string& LevelFile() const { return levelFile; }
    double FrameSeconds() const { return frameSeconds; }
    double RealFrameSeconds() const { return realFrameSeconds; }
    // The HUD's timed message line; option toggles confirm themselves here.
    Menu& Messages() { return messages; }

    // Display options the controls toggle and the drawing code reads.
    bool HelpVisible() const { return helpVisible; }
    void SetHelpVisible(bool on) { helpVisible = on; }
    // 0 immediate mode, 1 vertex arrays, 2 vertex buffer objects.
    int DrawingPath() const { return drawingPath; }
    // Also switches every model of the level to the new path.
    void SetDrawingPath(int path);
    bool DisplayLists() const { return displayLists; }
    void SetDisplayLists(bool on) { displayLists = on; }
    // -1 none, 0 occlusion culling, 1 z culling.
    int CullingMethod() const { return cullingMethod; }
    void SetCullingMethod(int method) { cullingMethod = method; }
    bool Transparency() const { return transparency; }
    void SetTransparency(bool on) { transparency = on; }
    bool CollisionEnabled() const { return collisionEnabled; }
    void SetCollisionEnabled(bool on) { collisionEnabled = on; }
    // Queued mission messages are drawn, and option changes reported, only while set.
    bool ShowStatusText() const { return showStatusText; }
    void SetShowStatusText(bool on) { showStatusText = on; }
    // The running level's screen effects as key 7 sees them; null outside a level.
    SoftFocusSwitch* ScreenEffects() const { return screenEffects; }
    void SetScreenEffects(SoftFocusSwitch* effects) { screenEffects = effects; }

    // Screens. Each sets itself up in its first frame (`screenReady` false). RunFrame runs
    // the menu screens; the in-game frame runs the loading screen and the overlays. The
    // lists and the overlays act on Select themselves (Select while they are up goes to
    // `subMenuChoice`); the main menu and the credits leave it to RunFrame.
    void DrawMainMenu();
    void DrawCampaignList();
    void DrawLoadList();
    void DrawEditorList();
    void DrawCredits();
    // The white loading screen with a bar growing with `loadProgress`.
    void DrawLoadingScreen();
    // Dark overlays over the running level.
    void DrawBriefing();
    void DrawPauseOverlay();
    void DrawGameOverOverlay();
    // Its first frame moves `currentMission` on to the successor, unlocking it if needed.
    void DrawLevelDoneOverlay();

    Mission& Missions() { return missions; }
    // The current level: its objects, models, textures and object lists. Replaced by a fresh
    // loader on every unload, so do not keep the reference across UnloadLevel.
    LevelLoader& Level() { return *level; }
    // Index into Missions().Missions() of the chosen mission; -1 before any choice.
    int CurrentMission() const { return currentMission; }
    // The chosen mission (its level file and light setting feed the in-game frame), or null.
    const MissionRecord* CurrentMissionRecord() const;
    // The editor's "save as new map": the level becomes "Data/Level/newmap_<N>.txt" with a
    // copy of the current mission as "Data/Mission/newmap_<N>.txt", N = missions listed + 1.
    // The level is written first, so no mission ever names a level that was not saved.
    bool SaveAsNewMap();
    float LoadProgress() const { return loadProgress; }
    void SetLoadProgress(float fraction) { loadProgress = fraction; }
    bool BriefingActive() const { return briefingActive; }
    bool HasNextLevel() const { return hasNextLevel; }
    bool GameOverShown() const { return gameOverShown; }
    bool LevelDoneShown() const { return levelDoneShown; }
    // Loading and running a level.
    bool LevelLoaded() const { return levelLoaded; }
    // Index in the level of the object the player controls.
    int SelectedObject() const { return selectedObject; }
    // Objects drawn in the latest in-game frame.
    int RenderedObjects() const { return renderedObjects; }
    // -1 running, 0 failed, 1 accomplished.
    int MissionResult() const { return missionResult; }
    double ZozudezeTimeUsed() const { return zozudezeTimeUsed; }
    double ZozudezeTimeLimit() const { return zozudezeTimeLimit; }
    bool HurryShown() const { return hurryShown; }
    // Bound to the level from level start to unload.
    const Culler& LevelCuller() const { return culler; }
    // The running level's lights; null outside a running level.
    const Lights* LightSet() const { return lightSet.get(); }
    // Force fields (and creatures) of the level, and its collision models; both hold what the
    // level start handed them until the level is unloaded.
    BehaviourManager& Behaviour() { return behaviour; }
    CollisionWorld& Collision() { return collisionWorld; }

    static constexpr const char* kDefaultLevelFile = "Data/Level/newmap.txt";

private:
    // The in-game frame's parts (LevelFrame.cpp, LevelFrameLoading.cpp).
    void LoadLevelStep(const std::string& levelFileName, int lightSetting);
    void CreateNextObject();
    void StartLevel(int lightSetting);
    void UpdateZozudezeBudget();
    void DrawLevelScene();
    void RunBriefing();
    void DrawLevelMessages();

    // A white screen's first frame: cursor, item range, white clear colour, `screenReady`.
    void SetUpWhiteScreen(int firstItem, int items);
    // Lighting off (remembered in `lightingWasOn`) between these two, attributes saved.
    void BeginFlatDrawing();
    void EndFlatDrawing();
    // Text of `editorMenu` in window coordinates, y down from the top edge.
    void DrawItem(float x, float y, const std::string& text, const Vector3& colour);
    void DrawCentredItem(float y, const std::string& text, const Vector3& colour);
    // The list's visible window of entries, then "MAIN MENU" below the last one drawn.
    void DrawMissionList(const std::vector<MissionRecord>& entries, const char* referenceText,
                         bool greyLocked);
    // Applies a pending Select on a list screen: "MAIN MENU" returns there. Returns the
    // chosen entry number, or 0 when none was chosen or the cursor was beyond `itemCount`.
    int TakeListChoice();
    void StartMission(int missionIndex);
    // Item 1 `choice` on overlay line `line` and "MAIN MENU" (item 0) below it, both
    // left-aligned under "MAIN MENU"; the item under the cursor in `cursorColour`.
    void DrawChoiceAndMainMenu(int line, const std::string& choice, const Vector3& cursorColour);
    // The translucent quad under the overlays' texts.
    void DrawOverlayQuad(float red, float green, float blue);
    // Unloads the level and starts loading the (possibly new) current mission again.
    void ReloadLevel();
    // The menu backdrop: loaded once by Init, placed in front of the menu camera by the main
    // menu's first frame, drawn unanimated behind the white screens.
    void LoadBackdrop();
    void PlaceBackdrop();
    void DrawBackdrop();

    bool IsLevelState(int value) const;
    void ResetLevelBookkeeping();

    ComponentLog log{"GameMenu", 1.0f};
    bool screenReady = false;
    bool lightingWasOn = false;
    int state = 0;
    int previousState = 0;
    int itemCount = 0;
    int selectedItem = 1;
    bool selectRequested = false;
    bool levelFrameSeen = false;
    float loadProgress = 0.0f;
    bool inSubMenu = false;
    bool editorMode = false;
    int subMenuChoice = 1;
    Vector3 highlightColour{0.6f, 0.0f, 0.0f};
    Vector3 itemColour{0.0f, 0.0f, 0.0f};
    Vector3 overlayTextColour{1.0f, 1.0f, 1.0f};
    std::unique_ptr<Texture> backgroundTexture;
    std::unique_ptr<MD2Loader> backgroundModel;
    std::unique_ptr<SceneObject> backgroundObject;
    Camera* camera = nullptr;
    Controls* controls = nullptr;
    BehaviourManager behaviour;
    Menu* editorMenu = nullptr;
    Menu messages;  // GLUT_BITMAP_HELVETICA_12
    bool showStatusText = true;
    std::unique_ptr<LevelLoader> level = std::make_unique<LevelLoader>();
    int currentMission = -1;
    bool loadStarted = false;
    bool levelLoaded = false;
    int objectsToCreate = 0;
    int objectsCreated = 0;
    std::string levelFile = kDefaultLevelFile;
    PerfCounter gameClock;
    double frameSeconds = 0.0;
    double realFrameSeconds = 0.0;
    int listHalfWindow = 2;
    Mission missions;
    bool gameOverShown = false;
    bool levelDoneShown = false;
    bool hasNextLevel = false;
    bool briefingActive = false;
    bool collisionEnabled = true;
    int cullingMethod = 0;
    bool displayLists = true;
    bool transparency = true;
    int drawingPath = 2;
    bool helpVisible = false;
    SoftFocusSwitch* screenEffects = nullptr;
    // Level-bound: created at level start, freed by UnloadLevel.
    std::unique_ptr<Menu> helpText;  // GLUT_BITMAP_HELVETICA_12
    std::unique_ptr<Lights> lightSet;
    Culler culler;
    int renderedObjects = 0;
    int selectedObject = 0;
    CollisionWorld collisionWorld;
    int missionResult = -1;
    double zozudezeTimeUsed = 0.0;
    double zozudezeTimeLimit = 8.0;
    bool hurryShown = false;
};
