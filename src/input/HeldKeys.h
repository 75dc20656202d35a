// SPDX-License-Identifier: GPL-3.0-or-later
// The keys and buttons the controls track as held (the comments name the shipped keys; play
// follows the player's bindings): set by a pressed handler, cleared by a
// released one, read once per frame by the movement of the current mode.
#pragma once

struct HeldKeys {
    bool keyForward = false;     // w
    bool keyBack = false;        // s
    bool keyLeft = false;        // a
    bool keyRight = false;       // d
    bool keyUp = false;          // r (FREE, EDITOR)
    bool keyDown = false;        // f (FREE, EDITOR)
    bool keyPitchUp = false;     // arrow up
    bool keyPitchDown = false;   // arrow down
    bool keyTurnLeft = false;    // arrow left; q in EDITOR
    bool keyTurnRight = false;   // arrow right; e in EDITOR
    bool mouseLeftHeld = false;
    bool mouseRightHeld = false;
    bool keyScaleUp = false;     // R (EDITOR)
    bool keyScaleDown = false;   // F
    bool keyFovUp = false;       // c
    bool keyFovDown = false;     // x
    bool keyCamCloser = false;   // page up; left button in EDITOR
    bool keyCamFarther = false;  // page down; Shift + left button in EDITOR
    // Force-box edits of the selected force object, in key order u U i I o O j J k K l L:
    // lower case grows, upper case shrinks boxMax x, y, z (u, i, o) and boxMin x, y, z (j, k, l).
    bool forceBoxKeys[12] = {};

    bool AnyWalkKey() const { return keyForward || keyBack || keyLeft || keyRight; }
};

// Index of a force-box key in HeldKeys::forceBoxKeys, or -1 for any other key.
inline int ForceBoxKeyIndex(unsigned char key) {
    constexpr const char kKeys[] = "uUiIoOjJkKlL";
    for (int i = 0; i < 12; ++i) {
        if (kKeys[i] == static_cast<char>(key)) return i;
    }
    return -1;
}
