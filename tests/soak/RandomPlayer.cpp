// SPDX-License-Identifier: GPL-3.0-or-later
// A seeded random player: opens the game's window as the program does and drives the real
// callbacks with keys, special keys, mouse buttons and motion, window resizes, menu choices
// and the editor's pop-up menu choices, for a given number of seconds. Run under the
// sanitizers it finds memory and undefined-behaviour faults; any failure names the seed, and
// the same seed makes the same choices (the game's clock is the real one, so a replay follows
// the same path only as long as the frame times agree).
//
// Besides acting at random it now and then steers: on the main menu it picks a goal (a
// mission to play, the editor, the credits), weighted towards what it has seen least, and
// walks the lists to it with the arrow keys and Enter; it dismisses briefings, answers the
// overlays and leaves a level after a while. So that game over and level finished come within
// a minute, it adds missions of its own to the folder's Data/: one won at once for each
// locked shipped mission (the mosquito starts in the key location), leading on to it; one
// won at once with nothing after it, and one lost at once (it starts in an awake human's
// reach). Their levels are written back whenever the player is on the main menu, so that an
// edit saved over them in the editor cannot keep them from ending.
//
//   zumbrel_soak [--seed N] [--seconds S] [--no-window-resizes] [--require-every-state]
//                (in a folder holding a copy of Data/ it may change)
// --require-every-state fails the run unless it spent frames in every state and played every
// mission listed at the start.
#include "base/GL.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <X11/Xlib.h>

#include "app/Application.h"
#include "input/ControlMode.h"

namespace {

unsigned long long seed = 0;
bool finished = false;
// Real window resizes (glutReshapeWindow) besides the reshape callback.
bool windowResizes = true;

void PrintSeed(const char* why) {
    std::fprintf(stderr, "zumbrel_soak: %s; reproduce with: zumbrel_soak --seed %llu\n", why, seed);
}

// The sanitizers call this before their report ends the run.
extern "C" void __asan_on_error() { PrintSeed("AddressSanitizer report"); }

void OnExit() {
    // The player never chooses to quit: an exit from inside the game is a fault.
    if (finished) return;
    PrintSeed("the game exited on its own");
    std::_Exit(1);
}

// --- The soak's own missions -------------------------------------------------------------

constexpr const char* kSoakMissionFile = "Data/Mission/soak.txt";
constexpr const char* kWinLevelFile = "Data/Level/soak_win.txt";
constexpr const char* kLoseLevelFile = "Data/Level/soak_lose.txt";

// Ids count the blocks from 1: the marker is the fourth.
const char* const kWinLevel =
    "Soak level: the mosquito starts inside the key location's force box.\n\n"
    "START\nMODEL=Data/Models/Creatures/mosquito.md2\nISPLAYER\nPOSITION=0,1.4,0\nEND\n\n"
    "START\nMODEL=Data/Models/Rooms/livingroom_floor.md2\nPOSITION=0,0,0\nEND\n\n"
    "START\nMODEL=Data/Models/Rooms/livingroom_walls.md2\nPOSITION=0,0,0\nEND\n\n"
    "START\nMODEL=Data/Models/Objects/marker.md2\nPOSITION=0,1.4,0\nEND\n";

// The human is the fourth block; awake, it swats the mosquito at the first touch.
const char* const kLoseLevel =
    "Soak level: the mosquito starts within reach of an awake human.\n\n"
    "START\nMODEL=Data/Models/Creatures/mosquito.md2\nISPLAYER\nPOSITION=0,1.0,0\nEND\n\n"
    "START\nMODEL=Data/Models/Rooms/livingroom_floor.md2\nPOSITION=0,0,0\nEND\n\n"
    "START\nMODEL=Data/Models/Rooms/livingroom_walls.md2\nPOSITION=0,0,0\nEND\n\n"
    "START\nMODEL=Data/Models/Creatures/human.md2\nPOSITION=0,0,0\nEND\n";

// Won where it starts, leading on to `next` (none when empty).
std::string SoakWinMission(const std::string& name, const std::string& next, int lightSet) {
    std::string text = "START\nNAME=" + name + "\nMAP=" + kWinLevelFile +
                       "\nLIGHTSET=" + std::to_string(lightSet) + "\nOBJ=REACHLOCATION,4\n";
    if (!next.empty()) text += "NEXTLEVEL=" + next + "\n";
    return text + "CAMPAIGN=SOAK\nUNLOCKED\nBRIEFING=Won where it starts.\nEND\n";
}

const char* const kSoakLoseMission =
    "START\nNAME=SOAK LOSE\nMAP=Data/Level/soak_lose.txt\nLIGHTSET=0\n"
    "OBJ=BITE,4\nCAMPAIGN=SOAK\nUNLOCKED\nBRIEFING=Lost where it starts.\nEND\n";

std::string ReadWhole(const char* fileName) {
    std::ifstream in(fileName, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool WriteWhole(const char* fileName, const char* text) {
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

// Listed mission files holding a campaign mission that is locked: the soak wins its way to
// each of them, so that every mission can be played however long the campaign grows.
std::vector<std::string> LockedCampaignFiles() {
    Mission missions;
    missions.LoadMissions();
    std::vector<std::string> locked;
    for (const MissionRecord& record : missions.Missions()) {
        const bool lockedCampaign = record.campaign == kMainCampaign && !record.unlocked;
        if (lockedCampaign && record.missionFile != kSoakMissionFile &&
            std::find(locked.begin(), locked.end(), record.missionFile) == locked.end())
            locked.push_back(record.missionFile);
    }
    return locked;
}

// Writes the soak's levels and missions into Data/ and lists the missions once.
bool AddSoakMissions() {
    const char* listFile = Mission::kMissionListFile;
    std::string list = ReadWhole(listFile);
    if (list.empty()) {
        std::fprintf(stderr, "zumbrel_soak: no %s here: run it in a folder holding a copy of Data/\n",
                     listFile);
        return false;
    }
    std::string soakMissions;
    for (const std::string& next : LockedCampaignFiles())
        soakMissions += SoakWinMission("SOAK WIN TO " + next, next, 0);
    soakMissions += SoakWinMission("SOAK WIN LAST", "", 1);
    soakMissions += kSoakLoseMission;
    if (!WriteWhole(kWinLevelFile, kWinLevel) || !WriteWhole(kLoseLevelFile, kLoseLevel) ||
        !WriteWhole(kSoakMissionFile, soakMissions.c_str())) {
        std::fprintf(stderr, "zumbrel_soak: cannot write the soak's missions into Data/\n");
        return false;
    }
    if (list.find(kSoakMissionFile) != std::string::npos) return true;
    if (list.back() != '\n') list += '\n';
    list += kSoakMissionFile;
    list += '\n';
    return WriteWhole(listFile, list.c_str());
}

// The soak's levels as first written, whatever the editor saved over them since.
void RestoreSoakLevels() {
    for (const auto& [file, text] : {std::make_pair(kWinLevelFile, kWinLevel),
                                     std::make_pair(kLoseLevelFile, kLoseLevel)}) {
        if (ReadWhole(file) != text) WriteWhole(file, text);
    }
}

// --- The player ----------------------------------------------------------------------------

// What the game shows in a frame, each frame counted in exactly one.
enum Shown { kMenu, kLists, kCredits, kLoading, kBriefing, kPlay, kPause, kGameOver, kLevelDone,
             kEditor, kShownCount };
const char* const kShownNames[kShownCount] = {"menu",  "lists", "credits",   "loading",
                                              "briefing", "play", "pause", "game_over",
                                              "level_done", "editor"};

Shown WhatIsShown() {
    const int state = gameMenu.State();
    if (state == 0 || state == 5 || state > 6) return kMenu;
    if (state == 4) return kCredits;
    if (state != 6) return kLists;
    if (!gameMenu.LevelLoaded()) return kLoading;
    if (gameMenu.EditorMode()) return kEditor;
    if (gameMenu.BriefingActive()) return kBriefing;
    if (gameMenu.LevelDoneShown()) return kLevelDone;
    if (gameMenu.GameOverShown()) return kGameOver;
    if (controls.paused) return kPause;
    return kPlay;
}

class RandomPlayer {
public:
    explicit RandomPlayer(unsigned long long seed) : random(seed) {}

    void Act() {
        // Between levels (menus, lists, briefings, overlays) it steers more often: there the
        // random actions mostly wander, while the levels are where they find faults.
        const Shown shown = WhatIsShown();
        const bool between = shown != kPlay && shown != kEditor && shown != kLoading;
        if (between && Pick(0, 1) == 0) {
            Steer();
            Frame();
            return;
        }
        switch (Pick(0, 23)) {
            case 0: case 1: case 2: Key(); break;
            case 3: Special(); break;
            case 4: Mouse(); break;
            case 5: case 6: Motion(); break;
            case 7: Resize(); break;
            case 8: case 9: MenuChoice(); break;
            case 10: EditorPopUp(); break;
            case 11: if (Pick(0, 30) == 0) LeaveToMenu(); break;
            case 12: case 13: case 14: case 15: case 16: Steer(); break;
            default: break;  // frames alone: levels load, play goes on
        }
        Frame();
    }

    // The frames counted per thing shown and per mission played, for the closing line.
    std::string Visited() const {
        std::string text;
        for (int i = 0; i < kShownCount; ++i)
            text += std::string(" ") + kShownNames[i] + "=" + std::to_string(shownFrames[i]);
        text += "; played:";
        for (int i = 0; i < startMissions; ++i)
            text += " \"" + MissionName(i) + "\"=" + std::to_string(PlayedFrames(i));
        return text;
    }

    // What the run never showed or played, empty when it saw everything.
    std::string Missed() const {
        std::string text;
        for (int i = 0; i < kShownCount; ++i)
            if (shownFrames[i] == 0) text += std::string(" ") + kShownNames[i];
        for (int i = 0; i < startMissions; ++i)
            if (PlayedFrames(i) == 0) text += " \"" + MissionName(i) + "\"";
        return text;
    }

private:
    static std::string MissionName(int index) {
        return gameMenu.Missions().Missions()[static_cast<std::size_t>(index)].name;
    }

    long PlayedFrames(int index) const {
        const auto found = playedFrames.find(index);
        return found == playedFrames.end() ? 0 : found->second;
    }

    void Note() {
        const Shown shown = WhatIsShown();
        ++shownFrames[shown];
        // A mission counts as played for every frame its level runs outside the editor: one
        // of the soak's own may go from its briefing straight to its verdict.
        if (shown >= kBriefing && shown <= kLevelDone) ++playedFrames[gameMenu.CurrentMission()];
        if (shown == kMenu && lastShown != kMenu) {
            RestoreSoakLevels();
            goal = Goal{};
        }
        if (shown == kLoading && lastShown != kLoading) {
            // Short visits while something has not been seen yet, so that a minute gets round.
            visitFrames = 0;
            visitLength = Missed().empty() ? Pick(60, 600) : Pick(10, 100);
        }
        ++visitFrames;
        lastShown = shown;
    }

    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
    int X() { return Pick(-20, glutGet(GLUT_WINDOW_WIDTH) + 20); }
    int Y() { return Pick(-20, glutGet(GLUT_WINDOW_HEIGHT) + 20); }

    void Frame() {
        // The main menu's last item quits; the player never stays on it.
        if (gameMenu.State() == GameMenu::kMainMenuState &&
            gameMenu.SelectedItem() == GameMenu::kMainMenuQuitItem)
            gameMenu.SelectPrevious();
        glutMainLoopEvent();  // the window system's own events, resizes among them
        OnIdle();
        OnDisplay();
        Note();
    }

    void Key() {
        // Escape quits and is left out; Enter, Delete, Ctrl+Z/Y, Backspace, Tab, space and
        // the printable keys the game knows are all in.
        static const char kKeys[] = "wasdqezxcvbnmfghijklopruty0234567890+-.,/ ";
        unsigned char key;
        switch (Pick(0, 9)) {
            case 0: key = 13; break;
            case 1: key = 127; break;
            case 2: key = Pick(0, 1) ? 26 : 25; break;
            case 3: key = static_cast<unsigned char>(Pick(0, 1) ? 8 : 9); break;
            default: key = static_cast<unsigned char>(kKeys[Pick(0, sizeof kKeys - 2)]); break;
        }
        if (key == 13 && gameMenu.State() == GameMenu::kMainMenuState &&
            gameMenu.SelectedItem() == GameMenu::kMainMenuQuitItem)
            return;
        OnKeyDown(key, X(), Y());
        for (int held = Pick(0, 6); held > 0; --held) Frame();
        OnKeyUp(key, X(), Y());
    }

    void Special() {
        static const int kSpecial[] = {GLUT_KEY_UP,  GLUT_KEY_DOWN, GLUT_KEY_LEFT, GLUT_KEY_RIGHT,
                                       GLUT_KEY_PAGE_UP, GLUT_KEY_PAGE_DOWN, GLUT_KEY_HOME,
                                       GLUT_KEY_END, GLUT_KEY_INSERT, GLUT_KEY_F1, GLUT_KEY_F5,
                                       GLUT_KEY_F12, 112 /* Shift */, 114 /* Ctrl */};
        const int key = kSpecial[Pick(0, sizeof kSpecial / sizeof kSpecial[0] - 1)];
        OnSpecialDown(key, X(), Y());
        for (int held = Pick(0, 4); held > 0; --held) Frame();
        OnSpecialUp(key, X(), Y());
    }

    void Mouse() {
        const int button = Pick(0, 4);  // left, middle, right, wheel up, wheel down
        OnMouse(button, GLUT_DOWN, X(), Y());
        for (int drag = Pick(0, 4); drag > 0; --drag) {
            OnMotion(X(), Y());
            Frame();
        }
        OnMouse(button, GLUT_UP, X(), Y());
    }

    void Motion() {
        if (Pick(0, 1)) OnPassiveMotion(X(), Y());
        else OnMotion(X(), Y());
    }

    void Resize() {
        const int width = Pick(0, 4) == 0 ? Pick(1, 8) : Pick(100, 1000);
        const int height = Pick(0, 4) == 0 ? Pick(0, 8) : Pick(100, 740);
        if (windowResizes) glutReshapeWindow(std::max(width, 1), std::max(height, 1));
        OnReshape(width, height);
    }

    void Tap(int special) {
        OnSpecialDown(special, 0, 0);
        Frame();
        OnSpecialUp(special, 0, 0);
    }

    void PressKey(unsigned char key) {
        OnKeyDown(key, 0, 0);
        Frame();
        OnKeyUp(key, 0, 0);
    }

    void Enter() { PressKey(13); }

    // Up or down the current list, then Enter: the way a player picks from any screen.
    void MenuChoice() {
        const int steps = Pick(0, 4);
        for (int i = 0; i < steps; ++i) Tap(Pick(0, 1) ? GLUT_KEY_DOWN : GLUT_KEY_UP);
        if (gameMenu.State() == 0 && gameMenu.SelectedItem() == 5) return;
        Enter();
    }

    // One step towards `item` on the current screen: an arrow key, or Enter once there.
    void StepTo(int item) {
        const int at = gameMenu.SelectedItem();
        if (at == item) Enter();
        else Tap(at < item ? GLUT_KEY_DOWN : GLUT_KEY_UP);
    }

    // Where the player means to go from the main menu.
    struct Goal {
        int menuItem = 0;  // 0 none yet, else the main menu item: 1 campaign, 2 load, 3 editor, 4 credits
        int mission = -1;  // index of the mission to play or edit, -1 for none
    };

    // A goal seen for fewer frames than this weighs more than the others.
    static constexpr long kFewFrames = 50;

    // Weighted towards what has been seen least.
    void ChooseGoal() {
        struct Option {
            Goal goal;
            long seen;
        };
        std::vector<Option> options;
        const Mission& missions = gameMenu.Missions();
        const auto& all = missions.Missions();
        for (int i = 0; i < static_cast<int>(all.size()); ++i) {
            const MissionRecord& mission = all[static_cast<std::size_t>(i)];
            if (!mission.unlocked || mission.levelFile == Mission::kUnsavedLevelFile) continue;
            const bool campaign = mission.campaign == kMainCampaign && !mission.saved;
            options.push_back({{campaign && Pick(0, 1) ? 1 : 2, i}, PlayedFrames(i)});
        }
        if (!all.empty())
            options.push_back({{3, Pick(0, static_cast<int>(all.size()) - 1)}, shownFrames[kEditor]});
        options.push_back({{4, -1}, shownFrames[kCredits]});
        // While anything is unseen only the unseen are chosen: a loaded minute must still get
        // round all of them.
        const bool unseenLeft = std::any_of(options.begin(), options.end(),
                                            [](const Option& option) { return option.seen == 0; });
        std::vector<double> weights;
        for (const Option& option : options) {
            if (unseenLeft) weights.push_back(option.seen == 0 ? 1.0 : 0.0);
            else weights.push_back(option.seen < kFewFrames ? 5.0 : 1.0);
        }
        std::discrete_distribution<std::size_t> pick(weights.begin(), weights.end());
        goal = options[pick(random)].goal;
    }

    // The list item that starts the goal's mission on this screen, or 0 ("MAIN MENU").
    int ListItemForGoal(int state) const {
        const Mission& missions = gameMenu.Missions();
        const int wanted = goal.mission;
        if (wanted < 0 || state != goal.menuItem) return 0;
        if (state == 3) return wanted + 1;
        if (state == 2) {
            const std::vector<int>& indices = missions.LoadListIndices();
            const auto at = std::find(indices.begin(), indices.end(), wanted);
            return at == indices.end() ? 0 : static_cast<int>(at - indices.begin()) + 1;
        }
        const std::vector<int>& indices = missions.CampaignListIndices();
        for (int item = 1; item <= gameMenu.ItemCount(); ++item) {
            const int entry = missions.UnlockedCampaignEntry(item);
            if (entry >= 0 && indices[static_cast<std::size_t>(entry)] == wanted) return item;
        }
        return 0;
    }

    // The mission of a random entry of the list on screen, or -1 for "MAIN MENU".
    int AnyListedMission() {
        const Mission& missions = gameMenu.Missions();
        const std::size_t item = static_cast<std::size_t>(Pick(0, gameMenu.ItemCount()));
        if (item == 0) return -1;
        if (goal.menuItem == 3 && item <= missions.Missions().size()) return static_cast<int>(item) - 1;
        if (goal.menuItem == 2 && item <= missions.LoadListIndices().size())
            return missions.LoadListIndices()[item - 1];
        const int entry = missions.UnlockedCampaignEntry(static_cast<int>(item));
        if (goal.menuItem == 1 && entry >= 0)
            return missions.CampaignListIndices()[static_cast<std::size_t>(entry)];
        return -1;
    }

    // A purposeful step: towards the goal in the menus, through briefings and overlays, and
    // out of a level once this visit has lasted long enough.
    void Steer() {
        switch (WhatIsShown()) {
            case kMenu:
                if (gameMenu.State() != 0) return;
                if (goal.menuItem == 0) ChooseGoal();
                StepTo(goal.menuItem);
                return;
            case kCredits: Enter(); return;
            case kLists:
                // A list the goal does not lead to (a random Enter got here): any entry.
                if (goal.menuItem != gameMenu.State()) goal = Goal{gameMenu.State(), -1};
                if (goal.mission < 0) goal.mission = AnyListedMission();
                StepTo(ListItemForGoal(gameMenu.State()));
                return;
            case kLoading: return;
            case kBriefing: Enter(); return;
            case kPause: StepTo(Pick(0, 3) == 0 ? 0 : 1); return;
            case kGameOver: StepTo(Pick(0, 1)); return;
            case kLevelDone: {
                // While something is unseen a won soak mission always goes on to the mission it
                // leads to: that is what it is there for.
                const bool onward = !Missed().empty() || Pick(0, 4) != 0;
                StepTo(gameMenu.HasNextLevel() && onward ? 1 : 0);
                return;
            }
            case kPlay:
                if (visitFrames > visitLength) LeaveToMenu();
                else if (Pick(0, 9) == 0) PressKey('p');  // pause
                return;
            case kEditor:
                if (visitFrames > visitLength) LeaveToMenu();
                return;
            case kShownCount: return;
        }
    }

    // GLUT calls these only while the editor's menu is attached, with the values its entries
    // carry; the object lists may have changed since the menu was built, so stale values too.
    void EditorPopUp() {
        if (controls.GetMode() != EDITOR || gameMenu.State() != 6 || !gameMenu.LevelLoaded()) return;
        const int objects = static_cast<int>(gameMenu.Level().allObjects.size());
        const int textures = static_cast<int>(gameMenu.Level().textures.size());
        const int palette = static_cast<int>(gameMenu.Level().modelListRecords.size());
        const int texturePalette = static_cast<int>(gameMenu.Level().textureListRecords.size());
        switch (Pick(0, 6)) {
            case 0: Menu::OnObjectMenu(Pick(-1, objects + 1)); break;
            case 1: Menu::OnTextureMenu(Pick(0, textures + 1)); break;
            case 2: case 3: Menu::OnAddObjectMenu(Pick(0, palette + 1)); break;
            case 4: Menu::OnAddTextureMenu(Pick(0, texturePalette + 1)); break;
            default: Menu::OnMainMenu(Pick(0, 5)); break;
        }
    }

    // Delete leaves a level for the main menu (twice when the editor holds unsaved changes).
    void LeaveToMenu() {
        PressKey(127);
        PressKey(127);
    }

    std::mt19937_64 random;
    // The missions listed at the start, the first ones of the list: each must be played.
    const int startMissions = static_cast<int>(gameMenu.Missions().Missions().size());
    long shownFrames[kShownCount] = {};
    std::map<int, long> playedFrames;
    Shown lastShown = kMenu;
    Goal goal;
    long visitFrames = 0;
    long visitLength = 0;
};

}  // namespace

int main(int argc, char** argv) {
    double seconds = 60.0;
    bool requireEveryState = false;
    seed = std::random_device{}();
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-window-resizes") == 0) windowResizes = false;
        else if (std::strcmp(argv[i], "--require-every-state") == 0) requireEveryState = true;
        else if (i + 1 < argc && std::strcmp(argv[i], "--seed") == 0) seed = std::strtoull(argv[++i], nullptr, 10);
        else if (i + 1 < argc && std::strcmp(argv[i], "--seconds") == 0) seconds = std::atof(argv[++i]);
    }
    std::fprintf(stderr, "zumbrel_soak: seed %llu, %.0f seconds\n", seed, seconds);
    if (!AddSoakMissions()) return 2;
    std::atexit(OnExit);

    XInitThreads();
    int glutArgc = 1;
    glutInit(&glutArgc, argv);
    OpenGameWindow(GameOptions{});
    RegisterCallbacks();

    RandomPlayer player(seed);
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    long actions = 0;
    while (std::chrono::steady_clock::now() < end) {
        player.Act();
        ++actions;
    }
    finished = true;
    std::fprintf(stderr, "zumbrel_soak: seed %llu, %ld actions, no fault; frames in:%s\n", seed,
                 actions, player.Visited().c_str());
    const std::string missed = player.Missed();
    if (requireEveryState && !missed.empty()) {
        std::fprintf(stderr, "zumbrel_soak: never reached:%s\n", missed.c_str());
        PrintSeed("not every state reached");
        return 1;
    }
    return 0;
}
