// SPDX-License-Identifier: GPL-3.0-or-later
// The player's options and their file: key bindings of play, mouse, volume, window and the
// graphics toggles, kept as KEY=VALUE lines a person can read and edit. Pure C++: parsing
// and writing need no window.
//
// Keys are named as in the file: a printable character as itself (letters in lower case),
// SPACE, TAB, BACKSPACE, or a GLUT special key's name (F10, UP_ARROW, PAGE_UP, SHIFT_L, ...).
// Esc, Enter, Delete and F1-F9 keep their fixed jobs and cannot be bound.
#pragma once

#include <array>
#include <ostream>
#include <string>

// The keys of play a player may move, in the order the options screen and the file list them.
enum class PlayKey {
    Forward,
    Back,
    Left,
    Right,
    Up,    // free camera only
    Down,  // free camera only
    TakeOff,
    ZozudezeTime,
    Zoom,
    FreeCamera,
    Light,
    ActionCamera,
    DynamicCamera,
    Pause,
    Ghost,
    ZozudezeTimeFlying,  // a second ZozudezeTime key, in flight only
    Count
};
constexpr int kPlayKeyCount = static_cast<int>(PlayKey::Count);

// A key as GLUT reports it: a byte from the keyboard callback, or a special key's code.
struct KeyBinding {
    bool special = false;
    int code = 0;
    bool operator==(const KeyBinding& other) const {
        return special == other.special && code == other.code;
    }
    bool operator!=(const KeyBinding& other) const { return !(*this == other); }
};

// The file's name of `key` (FORWARD, ...), and the words the options screen shows.
const char* PlayKeyName(PlayKey key);
const char* PlayKeyLabel(PlayKey key);
// The file's name of a key ("w", "SPACE", "UP_ARROW"), or "" for a key without one.
std::string KeyBindingName(const KeyBinding& binding);
// The name as the screens show it: upper case, spaces for underscores ("UP ARROW").
std::string KeyBindingLabel(const KeyBinding& binding);
// Reads a name written by KeyBindingName; letters of either case mean the lower-case key.
bool ParseKeyBinding(const std::string& name, KeyBinding& binding);
// Keys with a fixed job (Esc, Enter, Delete, F1-F9) and keys without a name.
bool BindableKey(const KeyBinding& binding);
// The key a pressed key binds: its lower-case letter when GLUT handed over 'W' with Shift
// held, as the game's keys are lower case.
KeyBinding NormalisedKey(const KeyBinding& binding);

// Whether two actions may share one key: the free camera's up and down never act while
// walking or flying, where take-off, zoom and the flying ZozudezeTime key act.
bool MayShareKey(PlayKey a, PlayKey b);

class KeyBindings {
public:
    // The shipped keys: w s a d r f, Space, b, r, 2 3 5 6, p, 8, f.
    KeyBindings();

    const KeyBinding& Get(PlayKey key) const { return keys[static_cast<int>(key)]; }
    // Binds `binding` to `key`. Every action that cannot share the key and held it gets
    // `key`'s old key instead; the first of them is returned (PlayKey::Count when nothing
    // was swapped).
    PlayKey Assign(PlayKey key, const KeyBinding& binding);
    // The first action bound to `binding` for which `acts` holds, or PlayKey::Count.
    template <typename Predicate>
    PlayKey Find(const KeyBinding& binding, Predicate acts) const {
        for (int i = 0; i < kPlayKeyCount; ++i)
            if (keys[i] == binding && acts(static_cast<PlayKey>(i))) return static_cast<PlayKey>(i);
        return PlayKey::Count;
    }
    // The action other than `key` that cannot share `binding` with it, or PlayKey::Count.
    PlayKey Conflict(PlayKey key, const KeyBinding& binding) const;
    void Set(PlayKey key, const KeyBinding& binding) { keys[static_cast<int>(key)] = binding; }
    bool operator==(const KeyBindings& other) const { return keys == other.keys; }

private:
    std::array<KeyBinding, kPlayKeyCount> keys;
};

struct GameOptions {
    KeyBindings keys;
    // Multiplies the mouse look of every mode.
    float mouseSensitivity = 1.0f;
    bool invertMouseY = false;
    // Per cent of full loudness: the listener's gain.
    int volume = 100;
    bool fullscreen = false;
    int windowWidth = 640;
    int windowHeight = 480;
    // 0 immediate mode, 1 vertex arrays, 2 vertex buffer objects.
    int drawingPath = 2;
    bool displayLists = true;
    // -1 none, 0 occlusion culling, 1 z culling.
    int culling = 0;
    // The levels' textures: 0 nearest, 1 linear, 2 mip-mapped.
    int textureFilter = 2;
    bool transparency = true;
    bool softFocus = true;
    // The best run's ghost in play.
    bool showGhost = true;

    bool operator==(const GameOptions& other) const;
};

constexpr float kMinMouseSensitivity = 0.25f;
constexpr float kMaxMouseSensitivity = 4.0f;

// The options a file's text holds: every line that is not empty or a # comment is KEY=VALUE.
// An unknown key, a bad value or a key already bound to another action is reported on
// `problems` with its line number and leaves that option at its default. Text that is not
// a text file (a NUL byte) gives the defaults, with one line saying so.
GameOptions ParseOptions(const std::string& text, std::ostream& problems);
// Every option as a line, in the order above, readable by ParseOptions.
std::string OptionsText(const GameOptions& options);
// The options a replay plays with: those it was recorded with (keys, mouse, graphics, ghost),
// but the window, full screen and volume of whoever watches it, which change nothing played.
GameOptions ReplayedOptions(const GameOptions& recorded, const GameOptions& viewer);

// $XDG_CONFIG_HOME/zumbrel/options.txt, or ~/.config/zumbrel/options.txt when that is unset
// or not absolute; "" when neither gives a place.
std::string OptionsFilePath(const std::string& xdgConfigHome, const std::string& home);
// The file's options. A missing file gives the defaults silently; one that cannot be read
// (a folder in its place, no permission, too large) gives them after one line on `problems`.
GameOptions ReadOptionsFile(const std::string& path, std::ostream& problems);
// Creates the folder if needed and replaces the file the crash-safe way; false (after one
// line on `problems`) when it could not be written.
bool WriteOptionsFile(const std::string& path, const GameOptions& options, std::ostream& problems);
