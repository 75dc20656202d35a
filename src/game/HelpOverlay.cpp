// The help overlay (F1): the keys of the editor or of play, right-aligned down the window.
#include "game/GameMenu.h"

#include "base/GL.h"

namespace {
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

const char* const kPlayHelp[] = {
    "HELP: ",
    "AWSD: left/forward/back/right",
    "B & F: activate Zozudeze Time(Fly mode)",
    "SPACE: land/start",
    "LEFT MOUSE BUTTON: fly up/start",
    "RIGHT MOUSE BUTTON: fly down",
    "R: zoom in/out",
    "G: reset position",
    "1: toggle fullscreen",
    "2: toggle freecam",
    "3: toggle light",
    "5: actioncam on(off",
    "6: dynamic cam on(off",
    "7: soft focus motionblur on(off",
    "8: best run's ghost on(off",
    "FKEYS: graphic options",
    "P: pause game",
    "delete: return to main menu",
    "ESC: quit game",
};

constexpr float kHelpMargin = 60.0f;
constexpr float kHelpLineSpacing = 15.0f;

template <std::size_t N>
void DrawLines(Menu& text, const char* const (&lines)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
        text.DrawText(kHelpMargin, kHelpMargin + kHelpLineSpacing * static_cast<float>(i),
                      lines[i], true);
    }
}
}  // namespace

void GameMenu::DrawHelp() {
    if (helpText == nullptr) return;
    BeginFlatDrawing();
    glColor3f(overlayTextColour.x, overlayTextColour.y, overlayTextColour.z);
    if (editorMode) DrawLines(*helpText, kEditorHelp);
    else DrawLines(*helpText, kPlayHelp);
    EndFlatDrawing();
}
