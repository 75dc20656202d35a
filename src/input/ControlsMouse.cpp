// SPDX-License-Identifier: GPL-3.0-or-later
// Mouse bindings: buttons per mode, mouse look, pointer recentring and the flight pitch limit.
#include "input/Controls.h"

#include "base/GL.h"
#include "base/WindowQueries.h"
#include "game/GameMenu.h"
#include "input/Camera.h"
#include "input/WindowActions.h"

namespace {
// The pointer is warped back to the centre within these margins of the window border.
constexpr int kSideMargin = 20;
constexpr int kTopMargin = 10;
constexpr float kFlightPitchLimit = 75.0f;
}  // namespace

void Controls::MouseButton(int button, int state, int, int) {
    const bool down = state == GLUT_DOWN;
    if (button == GLUT_LEFT_BUTTON) {
        if (!down) {
            // Every mode lets go on release, whichever mode saw the press.
            held.mouseLeftHeld = false;
            if (mode == EDITOR) held.keyCamCloser = held.keyCamFarther = false;
            return;
        }
        switch (mode) {
            case FREE:
            case FLY: held.mouseLeftHeld = true; break;
            case WALK:
                TakeOff();
                held.mouseLeftHeld = true;
                break;
            case MENU:
                held.mouseLeftHeld = true;
                if (gameMenu != nullptr) gameMenu->Select();
                break;
            case EDITOR: {
                const bool farther = ActiveWindowActions().modifiers() == GLUT_ACTIVE_SHIFT;
                held.keyCamFarther = farther;
                held.keyCamCloser = !farther;
                break;
            }
        }
    } else if (button == GLUT_RIGHT_BUTTON) {
        // In the editor the right button opens the pop-up menu instead.
        if (mode != EDITOR || !down) held.mouseRightHeld = down;
    }
}

void Controls::MouseMotion(int x, int y) { PointerMoved(x, y); }

void Controls::MousePassiveMotion(int x, int y) { PointerMoved(x, y); }

void Controls::PointerMoved(int x, int y) {
    switch (mode) {
        case FREE:
            MouseLook(x, y);
            RecentrePointer(x, y);
            break;
        case WALK:
            if (!paused) {
                MouseLook(x, y);
                SyncControlledObject();
            }
            RecentrePointer(x, y);
            break;
        case FLY:
            if (!paused) {
                // The first position after start is no step: it must not bank.
                const bool recorded = mouseX != 0;
                if (recorded && x != mouseX) mouseMovedX = true;
                if (recorded && y != mouseY) mouseMovedY = true;
                prevMouseX = mouseX;
                prevMouseY = mouseY;
                MouseLook(x, y);
                LimitFlightPitch();
                SyncControlledObject();
            }
            RecentrePointer(x, y);
            break;
        case MENU:
            // The menu backdrop follows the mouse; the pointer is free to leave.
            if (!paused) MouseLook(x, y);
            break;
        case EDITOR:
            MouseLook(x, y);
            SyncControlledObject();
            RecentrePointer(x, y);
            break;
    }
}

void Controls::MouseLook(int x, int y) {
    if (mouseX != 0) {
        const float factor = mouseSensitivity * mouseScale;
        camera->TurnLevel(static_cast<float>(mouseX - x) * factor);
        camera->Pitch(static_cast<float>(invertMouseY ? y - mouseY : mouseY - y) * factor);
    }
    mouseX = x;
    mouseY = y;
}

void Controls::RecentrePointer(int x, int y) {
    const WindowQueries& window = ActiveWindowQueries();
    const int width = window.windowWidth();
    const int height = window.windowHeight();
    if (x <= width - kSideMargin && x >= kSideMargin && y <= height - kSideMargin &&
        y >= kTopMargin) {
        return;
    }
    // A window no wider or taller than its margins has its centre outside them too: warping
    // again to where the pointer already is would only echo one more motion event, and the
    // next one, without end.
    if (x == width / 2 && y == height / 2) return;
    ActiveWindowActions().warpPointer(width / 2, height / 2);
    // The previous position moves with the pointer, so the bank still sees the real last step
    // and not the jump to the centre.
    prevMouseX += width / 2 - mouseX;
    prevMouseY += height / 2 - mouseY;
    mouseX = width / 2;
    mouseY = height / 2;
}

void Controls::LimitFlightPitch() {
    const float pitch = camera->GetAngles().x;
    if (pitch <= kFlightPitchLimit || pitch >= 360.0f - kFlightPitchLimit) return;
    if (pitch < 180.0f) camera->Pitch(kFlightPitchLimit - pitch);
    else if (pitch > 180.0f) camera->Pitch(360.0f - kFlightPitchLimit - pitch);
}
