// SPDX-License-Identifier: GPL-3.0-or-later
// Control modes and their settings, time scaling, and the controlled object.
#include "input/Controls.h"

#include "base/LogSwitches.h"
#include "game/GameMenu.h"
#include "input/Camera.h"
#include "input/PlayerAnimation.h"
#include "world/SceneObject.h"

namespace {
// What every mode sets when it is entered. The follow distance is the controls' camera
// distance (WALK sets it to 1 and EDITOR to 10 first); modes without follow use 0.
struct ModeSettings {
    float mouseSensitivity;
    float turnSpeed;
    float forwardSpeed;
    float strafeSpeed;
    float verticalSpeed;
    bool forcesEnabled;
    bool follow;
};

// The table is indexed by the ControlMode value, so its rows must follow the enum order FREE,
// WALK, FLY, MENU, EDITOR, and each new mode needs a row.
constexpr ModeSettings kModeSettings[] = {
    {0.3f, 35.0f, 10.0f, 10.0f, 10.0f, false, false},  // FREE
    {0.3f, 35.0f, 5.0f, 3.0f, 3.0f, true, true},       // WALK
    {0.3f, 35.0f, 10.0f, 10.0f, 10.0f, true, true},    // FLY
    {0.3f, 35.0f, 10.0f, 10.0f, 10.0f, false, false},  // MENU
    {0.3f, 35.0f, 10.0f, 10.0f, 10.0f, false, true},   // EDITOR
};

constexpr float kWalkCamDistance = 1.0f;
constexpr float kEditorCamDistance = 10.0f;
constexpr int kWalkingMoveState = 1;
constexpr int kFlyingMoveState = 4;
constexpr int kFlightSound = 0;
}  // namespace

// The camera must not be null. GetView normalises the camera's view in place while the starting
// frame is saved.
Controls::Controls(int windowWidth, int windowHeight, Camera* camera)
    : windowWidth(windowWidth),
      windowHeight(windowHeight),
      camera(camera),
      savedCamPosition(camera->GetPosition()),
      savedCamView(camera->GetView()),
      savedCamUp(camera->GetUp()),
      savedCamAngles(camera->GetAngles()) {}

void Controls::EnterMode(ControlMode newMode) {
    // Only one earlier mode is kept. After entering WALK and then MENU, RestorePreviousMode
    // returns to WALK, and calling it again stays in WALK, because it does not update
    // previousMode.
    previousMode = mode;
    mode = newMode;
    ApplyModeSettings();
}

void Controls::RestorePreviousMode() {
    mode = previousMode;
    ApplyModeSettings();
}

void Controls::ApplyModeSettings() {
    // These are set before the table is read so that following uses the new distance. FLY keeps
    // whatever distance was set last, for example 1 after WALK.
    if (mode == WALK) camDistance = kWalkCamDistance;
    if (mode == EDITOR) camDistance = kEditorCamDistance;

    const ModeSettings& settings = kModeSettings[mode];
    mouseSensitivity = settings.mouseSensitivity;
    turnSpeed = settings.turnSpeed;
    forwardSpeed = settings.forwardSpeed;
    strafeSpeed = settings.strafeSpeed;
    verticalSpeed = settings.verticalSpeed;
    forcesEnabled = settings.forcesEnabled;
    // A distance of 0 when not following keeps the eye at the camera position.
    camera->SetFollow(settings.follow, settings.follow ? camDistance : 0.0f);

    switch (mode) {
        case WALK:
            // Landing ends ZozudezeTime, but never turns a pause into a half-state that the
            // pause key can no longer leave.
            if (!paused) timeScaled = false;
            if (controlledObject != nullptr) {
                controlledObject->moveState = kWalkingMoveState;
                controlledObject->sounds.StopLoop();
                SwitchLoopingAnimation(*controlledObject,
                                       held.AnyWalkKey() ? kWalkAnimation : kStandAnimation);
            }
            break;
        case FLY:
            // The action view is set only on entering FLY; the other modes leave the flag as it
            // was.
            camera->SetActionView(actionCam);
            if (controlledObject != nullptr) {
                controlledObject->moveState = kFlyingMoveState;
                // The flight sound is the object's first one (the mosquito's buzz).
                controlledObject->sounds.Play(kFlightSound, true);
                StartLoopingAnimation(*controlledObject, kFlightAnimation);
            }
            break;
        case MENU:
            fov = baseFov;
            projectionDirty = true;
            break;
        case EDITOR:
            scaleSpeed = 1.0f;
            fovSpeed = 10.0f;
            camDistSpeed = 10.0f;
            if (controlledObject != nullptr) {
                StartLoopingAnimation(*controlledObject, kFlightAnimation);
            }
            fov = baseFov;
            projectionDirty = true;
            break;
        case FREE:
            break;
    }
}

void Controls::TakeOff() {
    // Unlike EnterMode, this leaves previousMode unchanged, and so does Land.
    mode = FLY;
    ApplyModeSettings();
    LogLine("Controls: FLY");
}

void Controls::Land() {
    mode = WALK;
    ApplyModeSettings();
    LogLine("Controls: WALK");
}

void Controls::SetPaused(bool on) {
    if (on) {
        worldTimeFactor = 0.0f;
        playerTimeFactor = 0.0f;
    } else {
        // Unpausing restores the saved factors rather than the ones pausing overwrote. The latter
        // are not stored here, so pausing twice loses nothing.
        worldTimeFactor = savedWorldTimeFactor;
        playerTimeFactor = savedPlayerTimeFactor;
    }
    // The time scaling follows the pause, which is why entering WALK leaves it alone while paused.
    timeScaled = on;
    paused = on;
}

void Controls::SetControlledObject(SceneObject* object) {
    controlledObject = object;
    if (object == nullptr) return;
    // WALK always starts the standing animation, even with a walk key held. Modes other than WALK
    // and FLY leave the object's animation as it is.
    if (mode == WALK) StartLoopingAnimation(*object, kStandAnimation);
    if (mode == FLY) StartLoopingAnimation(*object, kFlightAnimation);
}

void Controls::ShowMessage(const char* text) {
    // Without a menu the message is dropped.
    if (gameMenu != nullptr) gameMenu->Messages().AddMessage(text);
}

void Controls::LogLine(const char* text) {
    if (!logswitch::kControls) return;
    // The log file is opened on the first line written, and only when the controls log switch is
    // on.
    if (!logOpened) {
        log.Open("Controls.txt", "Controls", 1.0f, true);
        logOpened = true;
    }
    log.WriteLine(text, false);
}
