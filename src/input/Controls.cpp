// Input handling: global keys, menu navigation and time scaling.
#include "input/Controls.h"

#include <cstdlib>

#include "game/GameMenu.h"

namespace {
constexpr unsigned char kEscape = 27;
constexpr unsigned char kEnter = 13;
constexpr unsigned char kDelete = 127;
}  // namespace

Controls::Controls(int windowWidth, int windowHeight, Camera* camera)
    : windowWidth(windowWidth), windowHeight(windowHeight), camera(camera) {}

void Controls::KeyPressed(unsigned char key, int, int) {
    if (key == kEscape) std::exit(0);
    if (key == kDelete) {
        if (gameMenu != nullptr) gameMenu->SetState(0);
        EnterMode(MENU);
        return;
    }
    if (mode != MENU || gameMenu == nullptr) return;
    if (key == kEnter) gameMenu->Select();
    else if (key == 's') gameMenu->SelectNext();
    else if (key == 'w') gameMenu->SelectPrevious();
}

void Controls::KeyReleased(unsigned char, int, int) {}
void Controls::SpecialPressed(int, int, int) {}
void Controls::SpecialReleased(int, int, int) {}
void Controls::MouseButton(int, int, int, int) {}
void Controls::MouseMotion(int, int) {}
void Controls::MousePassiveMotion(int, int) {}

void Controls::Update(double seconds) { frameSeconds = seconds; }

void Controls::EnterMode(ControlMode newMode) {
    previousMode = mode;
    mode = newMode;
    ApplyModeSettings();
}

void Controls::RestorePreviousMode() {
    mode = previousMode;
    ApplyModeSettings();
}

void Controls::ApplyModeSettings() {
    fov = baseFov;
    projectionDirty = true;
}

void Controls::SetPaused(bool on) {
    if (on) {
        worldTimeFactor = 0.0f;
        playerTimeFactor = 0.0f;
    } else {
        worldTimeFactor = savedWorldTimeFactor;
        playerTimeFactor = savedPlayerTimeFactor;
    }
    timeScaled = on;
    paused = on;
}
