// The game's state machine and the owner of everything that belongs to one run: the screens,
// the level being played or edited, the game clock and the display options.
//
// States: 0 main menu, 1 campaign list, 2 load list, 3 editor list, 4 credits, 5 quit (the
// process ends with status 0 in the frame that enters it), 6 running level. Any other value
// draws the main menu. The main menu's item numbers double as the states they lead to.
#pragma once

#include <string>

#include "app/ComponentLog.h"
#include "app/PerfCounter.h"
#include "game/Menu.h"
#include "render/Vector3.h"

class Camera;
class Controls;

class GameMenu {
public:
    GameMenu();

    // Called once after the GL context exists.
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

    static constexpr const char* kDefaultLevelFile = "Data/Level/newmap.txt";

private:
    // Screens: each sets itself up in its first frame (`screenReady` false).
    void RunMainMenu();
    void RunCredits();
    void RunMissionList();
    void RunLevel();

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
    Camera* camera = nullptr;
    Controls* controls = nullptr;
    Menu* editorMenu = nullptr;
    Menu messages;  // GLUT_BITMAP_HELVETICA_12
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
};
