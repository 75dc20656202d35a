// SPDX-License-Identifier: GPL-3.0-or-later
// The game's state machine and the owner of everything that belongs to one run: the screens,
// the level being played or edited, the game clock and the display options.
//
// States: 0 main menu, 1 campaign list, 2 load list, 3 editor list, 4 credits, 5 quit (the
// process ends with status 0 in the frame that enters it), 6 running level, 7 options. Any
// other value draws the main menu. The main menu's items 1 to 4 lead to the states of their
// numbers, item 5 (OPTIONS) to 7 and item 6 (QUIT) to 5.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "assets/Lights.h"
#include "assets/MD2Loader.h"
#include "assets/Texture.h"
#include "base/ComponentLog.h"
#include "base/PerfCounter.h"
#include "base/Vector3.h"
#include "editor/EditorSession.h"
#include "game/GhostPath.h"
#include "game/LevelRun.h"
#include "game/Menu.h"
#include "input/BehaviourManager.h"
#include "input/CollisionWorld.h"
#include "input/OptionsFile.h"
#include "render/Culler.h"
#include "render/ScreenEffects.h"
#include "render/ScreenFlash.h"
#include "world/LevelLoader.h"
#include "world/Mission.h"
#include "world/SceneObject.h"

class Camera;
class Controls;
struct NewMapNames;

class GameMenu {
public:
    // The states above by name; the numbers stay as they are.
    static constexpr int kMainMenuState = 0;
    static constexpr int kCampaignListState = 1;
    static constexpr int kLoadListState = 2;
    static constexpr int kEditorListState = 3;
    static constexpr int kCreditsState = 4;
    static constexpr int kQuitState = 5;
    static constexpr int kRunningLevelState = 6;  // played or open in the editor
    static constexpr int kOptionsState = 7;
    // OPTIONS came in after CREDITS, before QUIT: the main menu's last two items lead to
    // states out of their order.
    static constexpr int kMainMenuOptionsItem = 5;
    static constexpr int kMainMenuQuitItem = 6;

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
    // level. From then on each frame runs the level: sound pitch, ZozudezeTime budget, camera,
    // culling, drawing, briefing, pause overlay and messages. A level without a player runs without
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
    const std::string& LevelFile() const { return run.levelFile; }
    double FrameSeconds() const { return frameSeconds; }
    double RealFrameSeconds() const { return realFrameSeconds; }
    // The next frame measures from now: a recording or replay restarts the clock when it puts
    // the game on its own frame clock.
    void RestartClock() { gameClock.Restart(); }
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
    // Soft focus of the running level's screen effects, kept for the levels to come.
    bool SoftFocus() const { return softFocus; }
    void SetSoftFocus(bool on);
    // The texture filter levels start with (Texture's modes).
    int TextureFilter() const { return textureFilter; }
    void SetTextureFilter(int mode) { textureFilter = mode; }
    // Per cent of full loudness, set as the listener's gain.
    int Volume() const { return volume; }
    void SetVolume(int percent);

    // --- The player's options (OptionsScreen.cpp) ----------------------------------------------
    // Where changed options are saved; "" saves nothing (tests, replays).
    void SetOptionsFile(const std::string& path) { optionsFile = path; }
    const std::string& OptionsFile() const { return optionsFile; }
    // The options as they stand now, from the controls, this state machine and the window.
    GameOptions CurrentOptions() const;
    // Hands every option to the part that uses it. The window itself is the caller's: its
    // size is only recorded, and full screen is left as it is.
    void ApplyOptions(const GameOptions& options);
    // Writes CurrentOptions to the options file, if there is one.
    void SaveOptions();
    // The options screen waits for the key of the entry it is binding; the controls hand it
    // the next key pressed.
    bool CapturingKey() const { return capturingKey >= 0; }
    void CaptureKey(const KeyBinding& key);
    // Left and right on the options screen: the entry under the cursor one value down or up.
    void StepOption(int direction);
    // The options screen's last word (a swap, a key that cannot be bound), or "".
    const std::string& OptionsNotice() const { return optionsNotice; }
    bool CollisionEnabled() const { return collisionEnabled; }
    // In a running level switching on builds the collision models and switching off drops them.
    void SetCollisionEnabled(bool on);
    // Builds the collision models of the running level around the object that flies: the
    // player, or in the editor the selected object.
    void BuildCollisionWorld();
    // Queued mission messages are drawn, and option changes reported, only while set.
    bool ShowStatusText() const { return showStatusText; }
    void SetShowStatusText(bool on) { showStatusText = on; }
    // The running level's sky, reflections and full-screen effects; null outside a level.
    ::ScreenEffects* LevelEffects() const { return run.effects.get(); }
    // Asks for the blur flash in this frame's screen effects; the frame clears the request
    // once it has drawn the flash (a level that is not running keeps it).
    void RequestScreenFlash(int offsetPixels) { run.screenFlash = {true, offsetPixels}; }
    const ScreenFlashRequest& PendingScreenFlash() const { return run.screenFlash; }

    // Screens. Each sets itself up in its first frame (`screenReady` false). RunFrame runs
    // the menu screens; the in-game frame runs the loading screen and the overlays. The
    // lists and the overlays act on Select themselves (Select while they are up goes to
    // `subMenuChoice`); the main menu and the credits leave it to RunFrame.
    void DrawMainMenu();
    void DrawCampaignList();
    void DrawLoadList();
    void DrawEditorList();
    void DrawCredits();
    // State 7: every option as "NAME: VALUE" in a scrolling list, "MAIN MENU" below.
    void DrawOptionsScreen();
    // The white loading screen with a bar growing with `loadProgress`.
    void DrawLoadingScreen();
    // Dark overlays over the running level.
    void DrawBriefing();
    void DrawPauseOverlay();
    void DrawGameOverOverlay();
    // Its first frame moves `currentMission` on to the successor, unlocking it if needed.
    void DrawLevelDoneOverlay();
    // The help overlay: the editor's 24 key lines in the editor, else the 20 of play (naming
    // the player's keys), each ending 60 pixels from the right edge, from 60 pixels below the
    // top 15 pixels apart.
    // Draws nothing before a level has started.
    void DrawHelp();

    // --- Runs, best runs, watching and the ghost ---------------------------------------------
    // Counts the mission runs begun: each time a mission (not the editor) enters state 6,
    // also by a restart or the next level. A run ends when the level is left or the count
    // moves on.
    int RunNumber() const { return runNumber; }
    // The mission clock: seconds of unscaled time the running mission has been played,
    // without the briefing, the pauses and the time after its verdict.
    double MissionSeconds() const { return run.missionSeconds; }
    // Starts mission `missionIndex` at once, as choosing it from a list does.
    void PlayMission(int missionIndex) { StartMission(missionIndex); }
    // While on, finishing a mission unlocks nothing (see Mission::SetScratch).
    void SetScratchMissions(bool on) { missions.SetScratch(on); }
    // Best times on the mission clock by mission file, shown beside the campaign list's names.
    void SetBestTime(const std::string& missionFile, double seconds) {
        bestTimes[missionFile] = seconds;
    }
    // The best time of `missionFile`, or a negative number when it has none.
    double BestTime(const std::string& missionFile) const;
    // The level-finished overlay says "NEW BEST m:ss.s" until the level is left.
    void ShowNewBest(double seconds) { run.newBestSeconds = seconds; }
    // The campaign list's watch key: the mission under the cursor, when it has a best time.
    void RequestWatch();
    // The mission whose best run is to be watched (index into Missions()), once; else -1.
    int TakeWatchRequest();
    // The best run the ghost flies in the running level; empty for none.
    void SetGhostPath(std::vector<GhostPoint> path) { run.ghostPath.Set(std::move(path)); }
    bool GhostShown() const { return ghostShown; }
    void SetGhostShown(bool on) { ghostShown = on; }
    // Where the ghost is drawn this frame, if it is.
    bool GhostVisible() const {
        return ghostShown && !run.ghostPath.Empty() && run.levelLoaded && !editorMode;
    }
    Vector3 GhostPosition() const {
        return run.ghostPath.Empty() ? Vector3() : run.ghostPath.At(run.missionSeconds);
    }

    Mission& Missions() { return missions; }
    // The current level: its objects, models, textures and object lists. Replaced by a fresh
    // loader on every unload, so do not keep the reference across UnloadLevel.
    LevelLoader& Level() { return *run.level; }
    // Index into Missions().Missions() of the chosen mission; -1 before any choice.
    int CurrentMission() const { return currentMission; }
    // The chosen mission (its level file and light setting feed the in-game frame), or null.
    const MissionRecord* CurrentMissionRecord() const;
    // The editor's "save as new map": the level becomes "Data/Level/newmap_<N>.txt" with a
    // copy of the current mission as "Data/Mission/newmap_<N>.txt", N the first number from
    // the list's length + 1 that names no existing or listed map. The copy is a saved map:
    // SAVED and UNLOCKED, without campaign, successor or briefing, its objective ids following
    // the objects as they now stand. Level, mission file and list are written as one save: if
    // any cannot be, none is, and the level's file name and the mission list stay as they were.
    bool SaveAsNewMap();
    // Writes the level to its file together with every mission that plays it, in one save (all
    // files or none): the ids of their key locations and bite targets are renumbered to where
    // the objects now stand, and ids of deleted objects are taken out. What each mission lost
    // is printed and kept for the editor's messages. False, with nothing changed, on failure.
    bool SaveLevelAndMissions();
    // --- Level editor (src/editor) ------------------------------------------------------------
    // The operations of the editor's keys and pop-up menus. The selected object is the
    // controlled object, stands at the camera and is element 0 of the player list; the object
    // saved with ISPLAYER stays the one loaded as the player until MakeSelectedThePlayer.
    // Every edit can be undone back to the level as it was loaded.

    // Selects allObjects[index], or the next one for a negative index (wrapping to the first);
    // the camera moves onto it. Does nothing in an empty level.
    void SelectObject(int index);
    // A new object of model palette record `paletteIndex` at the camera, selected, last in the
    // object menu. A bad index does nothing.
    void AddObject(int paletteIndex);
    // Loads texture palette record `paletteIndex` into the level's texture list.
    void AddTexture(int paletteIndex);
    // Gives the selected object the level's texture `textureIndex`.
    void SetSelectedTexture(int textureIndex);
    // Removes the selected object and selects the one that took its place (the first after
    // the last). The object stays alive for undo until the level goes.
    void DeleteSelectedObject();
    // The menu's "Delete selected object": the object goes at the end of the frame.
    void RequestDeleteSelectedObject();
    bool DeleteRequested() const { return run.deleteRequested; }
    // Removes every object as one undo step.
    void DeleteAllObjects();
    // The menu's "Make selected the player": the selected object alone carries the player
    // mark (ISPLAYER), as one undo step. Does nothing without a selection.
    void MakeSelectedThePlayer();
    void RebuildEditorMenus(bool palettesLoaded);
    // "Save map" and "Save as new map", with a message saying whether it worked.
    bool SaveMap();
    bool SaveNewMap();
    // Ctrl+Z / Ctrl+Y: move, turn, scale, force box, texture, add, delete and delete all.
    void UndoEdit();
    void RedoEdit();
    int UndoSteps() const { return editor.history.UndoCount(); }
    int RedoSteps() const { return editor.history.RedoCount(); }
    // Saving now would write something else than the file holds (as loaded or last saved).
    bool UnsavedChanges() const { return editor.unsaved; }
    // The ways out of the editor: the Delete key, the Esc key (ends the program) and the
    // pause overlay's MAIN MENU.
    enum LeaveWay { kLeaveByDelete = 0, kQuitByEscape = 1, kLeaveByMainMenu = 2 };
    // Whether `way` may leave: always outside the editor or without unsaved changes;
    // otherwise the first try only warns and a second the same way within 3 seconds leaves.
    bool ConfirmLeaveEditor(LeaveWay way);
    // The status lines at the left (frame step 20): the selected object, the view, the
    // controls, then whether there are unsaved changes and how many steps undo and redo hold.
    void DrawEditorStatus();

    float LoadProgress() const { return run.loadProgress; }
    void SetLoadProgress(float fraction) { run.loadProgress = fraction; }
    bool BriefingActive() const { return run.briefingActive; }
    bool HasNextLevel() const { return run.hasNextLevel; }
    bool GameOverShown() const { return run.gameOverShown; }
    bool LevelDoneShown() const { return run.levelDoneShown; }
    // Loading and running a level.
    bool LevelLoaded() const { return run.levelLoaded; }
    // In the level state with the level still loading.
    bool LoadingLevel() const { return state == kRunningLevelState && !run.levelLoaded; }
    // Whether loading frames draw the loading screen (the display may skip showing some).
    void SetLoadingScreenShown(bool shown) { loadingScreenShown = shown; }
    // Index in the level of the object the player controls.
    int SelectedObject() const { return run.selectedObject; }
    // Objects drawn in the latest in-game frame.
    int RenderedObjects() const { return renderedObjects; }
    // -1 running, 0 failed, 1 accomplished.
    int MissionResult() const { return run.missionResult; }
    double ZozudezeTimeUsed() const { return run.zozudezeTimeUsed; }
    double ZozudezeTimeLimit() const { return run.zozudezeTimeLimit; }
    bool HurryShown() const { return run.hurryShown; }
    // Bound to the level from level start to unload.
    const Culler& LevelCuller() const { return culler; }
    // Hands the behaviour manager the camera, the player, the level's force fields (its force
    // objects with ISWORLD), its creatures (those without) and the mission logic again; the
    // editor calls it after every change of the force objects, so that no pointer outlives its
    // object.
    void HandOverForceObjects();
    // The running level's lights; null outside a running level.
    const Lights* LightSet() const { return run.lightSet.get(); }
    // The running level's status jingles: sound 0 "victory", sound 1 "die". Made at level
    // start, freed by UnloadLevel; null outside a running level. While one plays, the
    // player's looping sound is paused and the jingle keeps pitch 1.0.
    SoundEmitter* StatusSounds() const { return run.statusSounds.get(); }
    // Force fields (and creatures) of the level, and its collision models; both hold what the
    // level start handed them until the level is unloaded.
    BehaviourManager& Behaviour() { return behaviourManager; }
    const BehaviourManager& Behaviour() const { return behaviourManager; }
    CollisionWorld& Collision() { return collisionWorld; }

    static constexpr const char* kDefaultLevelFile = LevelRun::kDefaultLevelFile;

private:
    // The in-game frame's parts (LevelFrame.cpp, LevelFrameLoading.cpp).
    void LoadLevelStep(const std::string& levelFileName, int lightSetting);
    void CreateNextObject();
    void StartLevel(int lightSetting);
    // On standard output and in "error.txt", each objective of a mission playing the loaded
    // level that its objects cannot meet (ObjectiveReport.cpp).
    void ReportUnmeetableObjectives();
    void UpdateZozudezeBudget();
    void DrawLevelScene();
    // Step 11: the effect list of the marked view blockers and the reflective objects.
    void CollectEffectObjects();
    void DrawScreenEffects();
    void RunBriefing();
    // The mission logic's reactions to the force boxes the mosquito is in. True when one of
    // them is an anti-mosquito plug's.
    bool TouchForceBoxes();
    // The mission logic's verdict, with the game-over or level-finished overlay it raises.
    void RunOutcome();
    void DrawMissionDisplay();
    // The ghost mosquito: the player's model, translucent, at the ghost's place (Ghost.cpp).
    void DrawGhost();
    void DrawLevelMessages();
    // The level's first player object, or null (LevelSound.cpp).
    SceneObject* LevelPlayer() const;
    void CreateStatusSounds();
    void UpdateLevelSound();
    // The new object's draw path, material list and box list, as loading gives them.
    void PrepareObjectForDrawing(SceneObject& object);

    // Editor bookkeeping (src/editor/EditorOperations.cpp).
    void StartEditorSession();
    // Frees the objects only the undo history still held.
    void EndEditorSession();
    // Once per frame: a settled edit of the selected object becomes an undo step.
    void TrackEditorEdits();
    void FlushEditorEdits();
    void TrackObject(SceneObject* object);
    SceneObject* DetachForEditor(int index);
    void ApplyEditorStep(const EditorStep& step, bool forwards);
    void RefreshUnsavedMark();
    void MarkSaved(bool saved);
    // Names in the message lines the model and texture files from the `first`-th on of the
    // level's files that could not be loaded.
    void ReportUnloadedFiles(std::size_t first);
    // The two saves above; `newMap` null saves under the level's own name (LevelSave.cpp).
    bool SaveEditedLevel(const NewMapNames* newMap);

    // A white screen's first frame: cursor, item range, white clear colour, `screenReady`.
    void SetUpWhiteScreen(int firstItem, int items);
    // Lighting off (remembered in `lightingWasOn`) between these two, attributes saved.
    void BeginFlatDrawing();
    void EndFlatDrawing();
    // Text of `editorMenu` in window coordinates, y down from the top edge.
    void DrawItem(float x, float y, const std::string& text, const Vector3& colour);
    void DrawCentredItem(float y, const std::string& text, const Vector3& colour);
    // The list's visible window of entries around `cursorEntry` (the entry under the cursor,
    // highlighted; -1 for "MAIN MENU"), then "MAIN MENU" below the last one drawn. With
    // `withBestTimes` each name is followed by its best time and the watch key is shown last.
    void DrawMissionList(const std::vector<MissionRecord>& entries, const char* referenceText,
                         bool greyLocked, int cursorEntry, bool withBestTimes = false);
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

    // Enter or a step on options screen entry `item`.
    void ChangeOption(int item, int direction);
    std::string OptionText(int item) const;

    // The lists and the running level: leaving them for the main menu unloads the level.
    bool IsLevelState(int value) const;

    ComponentLog log{"GameMenu", 1.0f};
    bool screenReady = false;
    bool lightingWasOn = false;
    int state = kMainMenuState;
    int previousState = kMainMenuState;
    int itemCount = 0;
    int selectedItem = 1;
    bool selectRequested = false;
    bool loadingScreenShown = true;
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
    Menu* editorMenu = nullptr;
    Menu messages;  // GLUT_BITMAP_HELVETICA_12
    bool showStatusText = true;
    int currentMission = -1;
    PerfCounter gameClock;
    double frameSeconds = 0.0;
    double realFrameSeconds = 0.0;
    int listHalfWindow = 2;
    Mission missions;
    bool collisionEnabled = true;
    int cullingMethod = 0;
    bool displayLists = true;
    bool transparency = true;
    int drawingPath = 2;
    bool helpVisible = false;
    bool softFocus = true;
    int textureFilter = 2;
    int volume = 100;
    std::string optionsFile;
    int capturingKey = -1;  // the PlayKey the options screen binds, or -1
    std::string optionsNotice;
    EditorSession editor;
    // Everything the running level owns; UnloadLevel resets it whole.
    LevelRun run;
    Culler culler;
    BehaviourManager behaviourManager;
    int renderedObjects = 0;
    CollisionWorld collisionWorld;
    int runNumber = 0;
    std::map<std::string, double> bestTimes;
    int watchRequest = -1;
    bool ghostShown = true;
};
