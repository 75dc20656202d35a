// A seeded random player: opens the game's window as the program does and drives the real
// callbacks with keys, special keys, mouse buttons and motion, window resizes, menu choices
// and the editor's pop-up menu choices, for a given number of seconds. Run under the
// sanitizers it finds memory and undefined-behaviour faults; any failure names the seed, and
// the same seed replays the same choices.
//
//   zumbrel_soak [--seed N] [--seconds S] [--window-resizes]   (in a folder holding a copy of Data/)
#include "render/GL.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <utility>

#include <X11/Xlib.h>

#include "app/Application.h"
#include "input/ControlMode.h"

namespace {

unsigned long long seed = 0;
bool finished = false;
// Real window resizes (glutReshapeWindow) besides the reshape callback. Off by default: under
// Xvfb they can leave the pointer recentring waiting for an X reply that never comes.
bool windowResizes = false;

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

class RandomPlayer {
public:
    explicit RandomPlayer(unsigned long long seed) : random(seed) {}

    void Act() {
        switch (Pick(0, 19)) {
            case 0: case 1: case 2: Key(); break;
            case 3: Special(); break;
            case 4: Mouse(); break;
            case 5: case 6: Motion(); break;
            case 7: Resize(); break;
            case 8: case 9: MenuChoice(); break;
            case 10: EditorPopUp(); break;
            case 11: if (Pick(0, 30) == 0) LeaveToMenu(); break;
            default: break;  // frames alone: levels load, play goes on
        }
        Frame();
        Note();
    }

    // Which states the run has been through, for the closing line.
    std::string Visited() const {
        std::string text;
        for (const auto& [name, seen] : visited) text += std::string(" ") + name + "=" + std::to_string(seen);
        return text;
    }

private:
    void Note() {
        const int state = gameMenu.State();
        const bool running = state == 6 && gameMenu.LevelLoaded();
        visited[0].second += state == 0;
        visited[1].second += state >= 1 && state <= 4;
        visited[2].second += state == 6 && !gameMenu.LevelLoaded();
        visited[3].second += running && controls.GetMode() != EDITOR && !gameMenu.EditorMode();
        visited[4].second += running && controls.paused;
        visited[5].second += running && gameMenu.GameOverShown();
        visited[6].second += running && gameMenu.LevelDoneShown();
        visited[7].second += running && controls.GetMode() == EDITOR;
    }

    std::pair<const char*, long> visited[8] = {{"menu", 0},  {"lists", 0},    {"loading", 0},
                                               {"play", 0},  {"pause", 0},    {"game_over", 0},
                                               {"level_done", 0}, {"editor", 0}};

    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
    int X() { return Pick(-20, glutGet(GLUT_WINDOW_WIDTH) + 20); }
    int Y() { return Pick(-20, glutGet(GLUT_WINDOW_HEIGHT) + 20); }

    void Frame() {
        // The main menu's last item quits; the player never stays on it.
        if (gameMenu.State() == 0 && gameMenu.SelectedItem() == 5) gameMenu.SelectPrevious();
        glutMainLoopEvent();  // the window system's own events, resizes among them
        OnIdle();
        OnDisplay();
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
        if (key == 13 && gameMenu.State() == 0 && gameMenu.SelectedItem() == 5) return;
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
        // Resizing the real window too: see --window-resizes below.
        if (windowResizes) glutReshapeWindow(std::max(width, 1), std::max(height, 1));
        OnReshape(width, height);
    }

    // Up or down the current list, then Enter: the way a player picks from any screen.
    void MenuChoice() {
        const int steps = Pick(0, 4);
        for (int i = 0; i < steps; ++i) {
            const int key = Pick(0, 1) ? GLUT_KEY_DOWN : GLUT_KEY_UP;
            OnSpecialDown(key, 0, 0);
            Frame();
            OnSpecialUp(key, 0, 0);
        }
        if (gameMenu.State() == 0 && gameMenu.SelectedItem() == 5) return;
        OnKeyDown(13, 0, 0);
        Frame();
        OnKeyUp(13, 0, 0);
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
            default: Menu::OnMainMenu(Pick(0, 4)); break;
        }
    }

    // Delete leaves a level for the main menu (twice when the editor holds unsaved changes).
    void LeaveToMenu() {
        for (int i = 0; i < 2; ++i) {
            OnKeyDown(127, 0, 0);
            Frame();
            OnKeyUp(127, 0, 0);
        }
    }

    std::mt19937_64 random;
};

}  // namespace

int main(int argc, char** argv) {
    double seconds = 60.0;
    seed = std::random_device{}();
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--window-resizes") == 0) windowResizes = true;
        else if (i + 1 < argc && std::strcmp(argv[i], "--seed") == 0) seed = std::strtoull(argv[++i], nullptr, 10);
        else if (i + 1 < argc && std::strcmp(argv[i], "--seconds") == 0) seconds = std::atof(argv[++i]);
    }
    std::fprintf(stderr, "zumbrel_soak: seed %llu, %.0f seconds\n", seed, seconds);
    std::atexit(OnExit);

    XInitThreads();
    int glutArgc = 1;
    glutInit(&glutArgc, argv);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH | GLUT_STENCIL);
    glutInitWindowSize(kInitialWindowWidth, kInitialWindowHeight);
    glutCreateWindow(kWindowTitle);
    InitGraphics();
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
    return 0;
}
