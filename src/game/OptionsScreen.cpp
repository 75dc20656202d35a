// SPDX-License-Identifier: GPL-3.0-or-later
// The options screen (state 7) and the player's options: gathered from the parts that use
// them, handed back to them, and saved whenever one changes.
#include "game/GameMenu.h"

#include <algorithm>
#include <iostream>

#include "base/GL.h"
#include "base/WindowQueries.h"
#include "input/Camera.h"
#include "input/Controls.h"

namespace {

// Entries 1 to kPlayKeyCount are the keys of play, in PlayKey order.
constexpr int kDefaultKeysItem = kPlayKeyCount + 1;
// Each setting after the keys takes the next number in screen order; OptionText, ChangeOption,
// StepOption and SectionOf all branch on these numbers, so an item inserted in the middle shifts
// every later one.
constexpr int kSensitivityItem = kDefaultKeysItem + 1;
constexpr int kInvertItem = kSensitivityItem + 1;
constexpr int kVolumeItem = kInvertItem + 1;
constexpr int kFullscreenItem = kVolumeItem + 1;
constexpr int kWindowSizeItem = kFullscreenItem + 1;
constexpr int kDrawingPathItem = kWindowSizeItem + 1;
constexpr int kDisplayListsItem = kDrawingPathItem + 1;
constexpr int kCullingItem = kDisplayListsItem + 1;
constexpr int kTextureFilterItem = kCullingItem + 1;
constexpr int kTransparencyItem = kTextureFilterItem + 1;
constexpr int kSoftFocusItem = kTransparencyItem + 1;
constexpr int kGhostItem = kSoftFocusItem + 1;
// Items are numbered from 1, and 0 is the MAIN MENU entry under the list, so the last item's
// number is also the item count.
constexpr int kOptionItems = kGhostItem;

// Must stay ascending: StepSensitivity walks forwards for the next larger step and backwards for
// the next smaller one.
constexpr float kSensitivitySteps[] = {0.25f, 0.5f, 0.75f, 1.0f, 1.25f,
                                       1.5f,  2.0f, 2.5f,  3.0f, 4.0f};
// ChangeOption cycles an index over 0 to 2 into this table, so it must keep three rows.
constexpr int kWindowSizes[][2] = {{640, 480}, {960, 720}, {1280, 960}};
const char* const kDrawingPathNames[] = {"IMMEDIATE MODE", "VERTEX ARRAYS",
                                         "VERTEX BUFFER OBJECTS"};
// Indexed by cullingMethod + 1, because that value cycles over -1 to 1.
const char* const kCullingNames[] = {"NONE", "OCCLUSION", "Z CULLING"};
const char* const kTextureFilterNames[] = {"NEAREST", "LINEAR", "MIP MAP LINEAR"};
// The widest entry: the list is centred on it.
const char* const kReferenceText = "DRAWING PATH: VERTEX BUFFER OBJECTS";

constexpr float kTitleY = 60.0f;
constexpr float kListTop = 110.0f;
constexpr float kListSpacing = 30.0f;
// At most 2 * 4 + 1 = 9 items show at once.
constexpr int kHalfWindow = 4;

const char* OnOff(bool on) { return on ? "ON" : "OFF"; }

// `value` moved one step of `steps` in `direction`, wrapping; a value between steps goes to
// the neighbouring step.
float StepSensitivity(float value, int direction) {
    constexpr int count = static_cast<int>(sizeof kSensitivitySteps / sizeof kSensitivitySteps[0]);
    // Up picks the first step more than 1e-4 above the value, so a value on a step moves on: 1.0
    // gives 1.25, 1.1 gives 1.25, and 4.0 finds none and wraps to 0.25.
    if (direction > 0) {
        for (float step : kSensitivitySteps)
            if (step > value + 1e-4f) return step;
        return kSensitivitySteps[0];
    }
    // Down mirrors this from the top: 1.1 gives 1.0, and 0.25 wraps to 4.0.
    for (int i = count - 1; i >= 0; --i)
        if (kSensitivitySteps[i] < value - 1e-4f) return kSensitivitySteps[i];
    return kSensitivitySteps[count - 1];
}

// Wraps `value + direction` into [low, high].
int Cycle(int value, int direction, int low, int high) {
    // Cycle(2, 1, 0, 2) is 0 and Cycle(-1, -1, -1, 1) is 1; a step that overshoots a bound by more
    // than one still lands on the opposite bound.
    const int next = value + direction;
    if (next > high) return low;
    if (next < low) return high;
    return next;
}

// The tests run in order, so everything from kFullscreenItem on is DISPLAY, and item 0 falls
// through to plain OPTIONS.
const char* SectionOf(int item) {
    if (item >= 1 && item <= kDefaultKeysItem) return "OPTIONS - CONTROLS";
    if (item == kSensitivityItem || item == kInvertItem) return "OPTIONS - MOUSE";
    if (item == kVolumeItem) return "OPTIONS - SOUND";
    if (item >= kFullscreenItem) return "OPTIONS - DISPLAY";
    return "OPTIONS";
}

}  // namespace

// Without controls, the key, mouse, fullscreen and window fields keep the GameOptions defaults.
// Saving and the displayed texts both read options through here.
GameOptions GameMenu::CurrentOptions() const {
    GameOptions options;
    if (controls != nullptr) {
        options.keys = controls->keys;
        options.mouseSensitivity = controls->mouseScale;
        options.invertMouseY = controls->invertMouseY;
        options.fullscreen = controls->Fullscreen();
        options.windowWidth = controls->WindowWidth();
        options.windowHeight = controls->WindowHeight();
    }
    options.volume = volume;
    options.drawingPath = drawingPath;
    options.displayLists = displayLists;
    options.culling = cullingMethod;
    options.textureFilter = textureFilter;
    options.transparency = transparency;
    options.softFocus = softFocus;
    options.showGhost = ghostShown;
    return options;
}

// Volume, drawing path and soft focus go through their setters, and the other menu fields are
// assigned directly.
void GameMenu::ApplyOptions(const GameOptions& options) {
    if (controls != nullptr) {
        controls->keys = options.keys;
        controls->mouseScale = options.mouseSensitivity;
        controls->invertMouseY = options.invertMouseY;
        controls->SetWindowSize(options.windowWidth, options.windowHeight);
    }
    SetVolume(options.volume);
    SetDrawingPath(options.drawingPath);
    displayLists = options.displayLists;
    cullingMethod = options.culling;
    textureFilter = options.textureFilter;
    transparency = options.transparency;
    SetSoftFocus(options.softFocus);
    ghostShown = options.showGhost;
}

void GameMenu::SaveOptions() {
    // An empty file name turns saving off.
    if (optionsFile.empty()) return;
    WriteOptionsFile(optionsFile, CurrentOptions(), std::cerr);
}

void GameMenu::DrawOptionsScreen() {
    // Runs only on the screen's first frame: it ends any key capture and clears the old notice.
    if (!screenReady) {
        inSubMenu = true;
        capturingKey = -1;
        optionsNotice.clear();
        SetUpWhiteScreen(1, kOptionItems);
    }
    BeginFlatDrawing();
    DrawBackdrop();
    const float width = static_cast<float>(ActiveWindowQueries().windowWidth());
    const float height = static_cast<float>(ActiveWindowQueries().windowHeight());
    DrawCentredItem(kTitleY, SectionOf(selectedItem), itemColour);
    // Every item shares this left edge, placed so that the widest entry would be centred.
    const float x = width / 2.0f - editorMenu->TextWidth(kReferenceText) / 2.0f;
    const int shown = std::min(kOptionItems, 2 * kHalfWindow + 1);
    // With s selected, first is s - 5, held between 0 and the last full window. Selecting 1 shows
    // items 1 to 9, selecting 7 shows 3 to 11 with 7 in the middle, and selecting 0 keeps the top.
    const int first =
        std::max(0, std::min(selectedItem - 1 - kHalfWindow, kOptionItems - shown));
    for (int line = 0; line < shown; ++line) {
        const int item = first + line + 1;
        DrawItem(x, kListTop + kListSpacing * static_cast<float>(line), OptionText(item),
                 item == selectedItem ? highlightColour : itemColour);
    }
    DrawItem(x, kListTop + kListSpacing * static_cast<float>(shown), "MAIN MENU",
             selectedItem == 0 ? highlightColour : itemColour);
    if (!optionsNotice.empty()) DrawCentredItem(height - 30.0f, optionsNotice, itemColour);
    EndFlatDrawing();
    camera->Look();

    // Each select request is used once. On MAIN MENU it leaves; on any other item it steps
    // forward, which for a key starts capturing it.
    if (!selectRequested) return;
    selectRequested = false;
    if (selectedItem == 0) SetState(kMainMenuState);
    else ChangeOption(selectedItem, 1);
}

std::string GameMenu::OptionText(int item) const {
    if (item >= 1 && item <= kPlayKeyCount) {
        const PlayKey key = static_cast<PlayKey>(item - 1);
        // Items are 1-based, but capturingKey holds the 0-based key index.
        const std::string value = capturingKey == item - 1 ? "PRESS A KEY"
                                  : controls != nullptr   ? KeyBindingLabel(controls->keys.Get(key))
                                                          : "";
        return std::string(PlayKeyLabel(key)) + ": " + value;
    }
    const GameOptions options = CurrentOptions();
    switch (item) {
        case kDefaultKeysItem: return "DEFAULT KEYS";
        case kSensitivityItem: {
            char text[48];
            std::snprintf(text, sizeof text, "MOUSE SENSITIVITY: %.2fX", options.mouseSensitivity);
            return text;
        }
        case kInvertItem: return std::string("INVERT MOUSE Y: ") + OnOff(options.invertMouseY);
        case kVolumeItem: return "VOLUME: " + std::to_string(options.volume) + " %";
        case kFullscreenItem: return std::string("FULL SCREEN: ") + OnOff(options.fullscreen);
        case kWindowSizeItem:
            return "WINDOW SIZE: " + std::to_string(options.windowWidth) + " X " +
                   std::to_string(options.windowHeight);
        case kDrawingPathItem:
            return std::string("DRAWING PATH: ") + kDrawingPathNames[options.drawingPath];
        case kDisplayListsItem: return std::string("DISPLAY LISTS: ") + OnOff(options.displayLists);
        case kCullingItem: return std::string("CULLING: ") + kCullingNames[options.culling + 1];
        case kTextureFilterItem:
            return std::string("TEXTURE FILTER: ") + kTextureFilterNames[options.textureFilter];
        case kTransparencyItem: return std::string("TRANSPARENCY: ") + OnOff(options.transparency);
        case kSoftFocusItem: return std::string("SOFT FOCUS: ") + OnOff(options.softFocus);
        case kGhostItem: return std::string("GHOST OF THE BEST RUN: ") + OnOff(options.showGhost);
        default: return "";
    }
}

void GameMenu::StepOption(int direction) {
    // Left and right only step settings: keys, DEFAULT KEYS and MAIN MENU ignore them, and so does
    // every item while a key is being captured.
    if (state != kOptionsState || capturingKey >= 0 || selectedItem <= kDefaultKeysItem) return;
    ChangeOption(selectedItem, direction);
}

void GameMenu::ChangeOption(int item, int direction) {
    // Without controls nothing changes, not even the settings the menu holds itself.
    if (controls == nullptr) return;
    optionsNotice.clear();
    if (item >= 1 && item <= kPlayKeyCount) {
        // This only starts the capture; CaptureKey binds the key, reports it and saves.
        capturingKey = item - 1;
        return;
    }
    switch (item) {
        case kDefaultKeysItem:
            controls->keys = KeyBindings();
            optionsNotice = "THE SHIPPED KEYS ARE BACK";
            break;
        case kSensitivityItem:
            controls->mouseScale = StepSensitivity(controls->mouseScale, direction);
            break;
        case kInvertItem: controls->invertMouseY = !controls->invertMouseY; break;
        case kVolumeItem: {
            // Moves to the next multiple of 10 in that direction, wrapping. Up from 35 gives 40,
            // and up from 100 gives 11 tens, so 0. Down from 35 or 40 gives 30, and down from 0
            // gives -1 tens, so 100.
            const int tens = direction > 0 ? volume / 10 + 1 : (volume + 9) / 10 - 1;
            SetVolume(tens > 10 ? 0 : tens < 0 ? 100 : tens * 10);
            break;
        }
        case kFullscreenItem: controls->ToggleFullscreen(); break;
        case kWindowSizeItem: {
            int index = -1;
            for (int i = 0; i < 3; ++i)
                if (kWindowSizes[i][0] == controls->WindowWidth() &&
                    kWindowSizes[i][1] == controls->WindowHeight())
                    index = i;
            // A size of the player's own goes to the first or last of the three.
            index = index < 0 ? (direction > 0 ? 0 : 2) : Cycle(index, direction, 0, 2);
            controls->ResizeWindow(kWindowSizes[index][0], kWindowSizes[index][1]);
            break;
        }
        case kDrawingPathItem: SetDrawingPath(Cycle(drawingPath, direction, 0, 2)); break;
        case kDisplayListsItem: displayLists = !displayLists; break;
        case kCullingItem: cullingMethod = Cycle(cullingMethod, direction, -1, 1); break;
        case kTextureFilterItem: textureFilter = Cycle(textureFilter, direction, 0, 2); break;
        case kTransparencyItem: transparency = !transparency; break;
        case kSoftFocusItem: SetSoftFocus(!softFocus); break;
        case kGhostItem: ghostShown = !ghostShown; break;
        default: return;
    }
    // Every accepted change is written at once; an unknown item returned above without saving.
    SaveOptions();
}

void GameMenu::CaptureKey(const KeyBinding& key) {
    if (capturingKey < 0 || controls == nullptr) return;
    const PlayKey action = static_cast<PlayKey>(capturingKey);
    // Cleared before the key is checked, so a refused key also ends the capture and the item must
    // be selected again.
    capturingKey = -1;
    if (!BindableKey(key)) {
        optionsNotice = "THAT KEY KEEPS ITS OWN JOB";
        return;
    }
    const KeyBinding bound = NormalisedKey(key);
    // Assign returns the action whose binding changed in exchange, or PlayKey::Count when none
    // did; the message then reads that action's new key back.
    const PlayKey swapped = controls->keys.Assign(action, bound);
    if (swapped == PlayKey::Count) {
        optionsNotice = std::string(PlayKeyLabel(action)) + " IS NOW " + KeyBindingLabel(bound);
    } else {
        optionsNotice = "SWAPPED: " + std::string(PlayKeyLabel(swapped)) + " IS NOW " +
                        KeyBindingLabel(controls->keys.Get(swapped));
    }
    SaveOptions();
}
