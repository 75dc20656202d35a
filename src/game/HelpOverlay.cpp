// SPDX-License-Identifier: GPL-3.0-or-later
// The help overlay (F1): the keys of the editor or of play (the player's own), right-aligned
// down the window.
#include "game/GameMenu.h"

#include <iterator>
#include <string>
#include <vector>

#include "base/GL.h"
#include "input/Controls.h"

namespace {
// The editor's keys are fixed text, one entry per line, drawn top down in this order.
const char* const kEditorHelp[] = {
    "EDITOR HELP: ",
    "AWSD: move obj left/forward/back/right",
    "B: move slower",
    "R/F: move up/down",
    "SHIFT + R/F: scale up/down",
    "LEFT MOUSE BUTTON: decrease camdist",
    "RIGHT MOUSE BUTTON: editor submenu",
    "SHIFT + LMB: increase camdist",
    "Q: modelrotation left",
    "E: modelrotation right",
    "SHIFT + Q: rotate 90deg left",
    "SHIFT + E: rotate 90deg right",
    "TAB: change obj",
    "Y: move to 0Y",
    "G: move to 0/0/0",
    "T: reset values",
    "X/C: change perspective",
    "H: toggle forceboxes",
    "(SHIFT) + U/I/O/J/K/L: modify forceboxes",
    "V: toggle CD",
    "1: toggle fullscreen",
    "2: toggle freecam",
    "3: toggle light",
    "4: toggle editor control mode",
};

// The help of play, naming the player's keys.
std::vector<std::string> PlayHelp(const KeyBindings& keys) {
    // Each key of play is named from the player's current bindings. Keys written as fixed text
    // below stay as written, whatever the bindings are.
    const auto key = [&keys](PlayKey action) { return KeyBindingLabel(keys.Get(action)); };
    return {
        "HELP: ",
        key(PlayKey::Left) + "/" + key(PlayKey::Forward) + "/" + key(PlayKey::Back) + "/" +
            key(PlayKey::Right) + ": left/forward/back/right",
        key(PlayKey::ZozudezeTime) + " & " + key(PlayKey::ZozudezeTimeFlying) +
            ": activate Zozudeze Time(Fly mode)",
        key(PlayKey::TakeOff) + ": land/start",
        "LEFT MOUSE BUTTON: fly up/start",
        "RIGHT MOUSE BUTTON: fly down",
        key(PlayKey::Zoom) + ": zoom in/out",
        key(PlayKey::Up) + "/" + key(PlayKey::Down) + ": up/down (freecam)",
        "G: reset position",
        "1: toggle fullscreen",
        key(PlayKey::FreeCamera) + ": toggle freecam",
        key(PlayKey::Light) + ": toggle light",
        key(PlayKey::ActionCamera) + ": actioncam on(off",
        key(PlayKey::DynamicCamera) + ": dynamic cam on(off",
        "7: soft focus motionblur on(off",
        key(PlayKey::Ghost) + ": best run's ghost on(off",
        "FKEYS: graphic options",
        key(PlayKey::Pause) + ": pause game",
        "delete: return to main menu",
        "ESC: quit game",
    };
}

// This serves both as the x offset of every line and as the y of the first line.
constexpr float kHelpMargin = 60.0f;
constexpr float kHelpLineSpacing = 15.0f;

// This is a template so that one loop serves both the fixed array of the editor and the vector
// built for play, since std::size and indexing work on both.
template <typename Lines>
void DrawLines(Menu& text, const Lines& lines) {
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        // Line i goes at y = 60 + 15 × i, so the fourth line (i = 3) lands at 105.
        text.DrawText(kHelpMargin, kHelpMargin + kHelpLineSpacing * static_cast<float>(i),
                      lines[i], true);
    }
}
}  // namespace

void GameMenu::DrawHelp() {
    // The help text is made when the level starts, and play's lines read the key bindings, so
    // nothing is drawn until both exist.
    if (run.helpText == nullptr || controls == nullptr) return;
    BeginFlatDrawing();
    glColor3f(overlayTextColour.x, overlayTextColour.y, overlayTextColour.z);
    // Play's lines are rebuilt each frame the overlay shows, so a rebound key appears at once.
    if (editorMode) DrawLines(*run.helpText, kEditorHelp);
    else DrawLines(*run.helpText, PlayHelp(controls->keys));
    EndFlatDrawing();
}
