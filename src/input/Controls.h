// SPDX-License-Identifier: GPL-3.0-or-later
// The one input handler: GLUT's input callbacks land here. Holds the control mode, the held
// keys, the option flags other components read, and the game's time scaling (ZozudezeTime
// and pause). Its per-frame Update moves the camera and the controlled object.
//
// Handlers take GLUT's own arguments: keys as bytes (letters are case-sensitive; the game keys
// are lower case), special keys as GLUT codes, buttons and states as GLUT's values, window
// coordinates from the top left. Bindings a mode lacks are ignored. Play (free camera, walking,
// flying, the menus) uses the player's key bindings; the editor keeps the shipped keys. Actions that need the
// controlled object or the game state machine do nothing without one.
//
// The camera, the game state machine, the controlled object and the culler are borrowed; the
// controlled object must be handed over again (or null) before the level that owns it goes.
#pragma once

#include "base/ComponentLog.h"
#include "base/Vector3.h"
#include "input/ControlMode.h"
#include "input/HeldKeys.h"
#include "input/OptionsFile.h"

class Camera;
class Culler;
class GameMenu;
class SceneObject;

class Controls {
public:
    Controls(int windowWidth, int windowHeight, Camera* camera);

    void KeyPressed(unsigned char key, int x, int y);
    void KeyReleased(unsigned char key, int x, int y);
    void SpecialPressed(int code, int x, int y);
    void SpecialReleased(int code, int x, int y);
    void MouseButton(int button, int state, int x, int y);
    // With a button held / without; both behave the same within a mode.
    void MouseMotion(int x, int y);
    void MousePassiveMotion(int x, int y);
    // Per-frame movement of the current mode; `seconds` is the unscaled last idle interval.
    // Nothing moves while paused; MENU has no update.
    void Update(double seconds);

    ControlMode GetMode() const { return mode; }
    // Remembers the current mode for RestorePreviousMode, then switches and applies settings.
    void EnterMode(ControlMode newMode);
    void RestorePreviousMode();
    // Speeds, camera follow, forces and the mode's own extras (see the settings table).
    void ApplyModeSettings();
    // The window lost the keyboard: a running level pauses under its pause overlay, which
    // leaves the pointer free; it stays paused until the player continues.
    void FocusLost();
    // Full screen on or off, as the 1 key does.
    void ToggleFullscreen();
    // The size a window leaving full screen gets.
    void SetWindowSize(int width, int height) {
        windowWidth = width;
        windowHeight = height;
    }
    // That size, given to the window now unless it is full screen.
    void ResizeWindow(int width, int height);
    int WindowWidth() const { return windowWidth; }
    int WindowHeight() const { return windowHeight; }
    // Pause is ZozudezeTime with both factors at zero; resuming restores 0.1 and 0.8.
    void SetPaused(bool on);
    // 1 normally; 0.1 (world) and 0.8 (player) in ZozudezeTime; 0 while paused.
    float WorldTimeFactor() const { return timeScaled ? worldTimeFactor : 1.0f; }
    float PlayerTimeFactor() const { return timeScaled ? playerTimeFactor : 1.0f; }
    float GetFov() const { return fov; }
    void SetGameMenu(GameMenu* menu) { gameMenu = menu; }
    // The player's mosquito while a level runs, the selected object in the editor, or null.
    // Starts its flight (FLY) or standing (WALK) animation.
    void SetControlledObject(SceneObject* object);
    SceneObject* ControlledObject() const { return controlledObject; }
    // The culler of the running level; F8 cycles through its methods. Null until a level runs.
    void SetCuller(const Culler* levelCuller) { culler = levelCuller; }

    // Puts the controlled object at the camera with the camera's angles (and the bank in FLY).
    // Moves nothing itself, so it may run any number of times a frame; the walking sink
    // towards height 0 at 10 units per second is part of the WALK update.
    void SyncControlledObject();
    // Camera to (0, 250, 0) looking along -z (the origin in the editor), angles zero, and the
    // controlled object with it.
    void ResetPosition();

    const HeldKeys& Held() const { return held; }
    bool Wireframe() const { return wireframe; }
    bool Fullscreen() const { return fullscreen; }
    bool ActionCam() const { return actionCam; }
    bool DynamicCam() const { return dynamicCam; }
    float CamDistance() const { return camDistance; }
    float BankRoll() const { return bankRoll; }
    float BankPitch() const { return bankPitch; }
    float MouseSensitivity() const { return mouseSensitivity; }
    float TurnSpeed() const { return turnSpeed; }
    float ForwardSpeed() const { return forwardSpeed; }
    float StrafeSpeed() const { return strafeSpeed; }
    float VerticalSpeed() const { return verticalSpeed; }
    double FrameSeconds() const { return frameSeconds; }

    // The player's keys of play, and the mouse look's factor and vertical direction.
    KeyBindings keys;
    float mouseScale = 1.0f;
    bool invertMouseY = false;
    bool showFps = false;
    // The projection must be rebuilt from GetFov() at the next idle pass.
    bool projectionDirty = false;
    bool forcesEnabled = true;
    bool showForceBoxes = false;
    bool paused = false;
    // ZozudezeTime (with `paused`: the pause). The game frame ends ZozudezeTime by clearing it.
    bool timeScaled = false;

private:
    // Keyboard (ControlsKeys.cpp).
    // The action `key` does in the current mode (the shipped keys in the editor), or Count.
    PlayKey ActionOf(const KeyBinding& key) const;
    // Runs a bound action; false when the current mode has no use for it.
    bool PlayKeyPressed(PlayKey action);
    void MovementKeyReleased(const KeyBinding& key, unsigned char editorKey);
    bool GlobalKeyPressed(unsigned char key);
    void ToggleFreeCamera();
    void TogglePause();
    void MenuKeyPressed(unsigned char key);
    void EditorKeyPressed(unsigned char key);
    // Prints the model's height range and puts the selected object's lowest point on height 0.
    void SetSelectedObjectOnFloor();
    void FunctionKeyPressed(int code);
    void ModeSpecialPressed(int code);
    void Zoom();
    void ShowMessage(const char* text);

    // Mouse (ControlsMouse.cpp).
    void MouseLook(int x, int y);
    void RecentrePointer(int x, int y);
    void LimitFlightPitch();
    void PointerMoved(int x, int y);

    // Movement (PlayerMovement.cpp).
    // Every held key but forward, which FLY turns into throttle, moves or turns the camera.
    void MoveCameraByHeldKeys(float t);
    void UpdateFree(double seconds);
    void UpdateWalk(double seconds);
    void UpdateFly(double seconds);
    // EDITOR (src/editor/EditorMovement.cpp): moves the camera and with it the selected
    // object, scales and turns it, edits its force box, changes the view.
    void UpdateEditor(double seconds);
    void Bank(float seconds);
    float& Throttle();

    void TakeOff();
    void Land();
    void LogLine(const char* text);

    ComponentLog log{"Controls", 1.0f};
    bool logOpened = false;
    int windowWidth;
    int windowHeight;
    Camera* camera;
    GameMenu* gameMenu = nullptr;
    SceneObject* controlledObject = nullptr;
    const Culler* culler = nullptr;
    bool wireframe = false;
    bool fullscreen = false;
    HeldKeys held;
    // Movement flags set by the player's key (indexed by PlayKey), which a shipped key coming
    // up must not clear.
    bool boundMoveKeyDown[kPlayKeyCount] = {};
    float worldTimeFactor = 0.1f;
    float playerTimeFactor = 0.8f;
    float savedWorldTimeFactor = 0.1f;
    float savedPlayerTimeFactor = 0.8f;
    float baseFov = 45.0f;
    float fov = 45.0f;
    ControlMode mode = MENU;
    ControlMode freeCamReturnMode = FLY;
    ControlMode previousMode = MENU;
    float camDistance = 1.0f;
    double frameSeconds = 0.0;
    int mouseX = 0;  // 0: no position recorded yet
    int mouseY = 0;
    int prevMouseX = 0;
    int prevMouseY = 0;
    bool mouseMovedX = false;
    bool mouseMovedY = false;
    float mouseSensitivity = 0.0f;
    float turnSpeed = 0.0f;
    float strafeSpeed = 0.0f;
    float verticalSpeed = 0.0f;
    float forwardSpeed = 0.0f;
    float scaleSpeed = 0.0f;
    float fovSpeed = 0.0f;
    float camDistSpeed = 0.0f;
    Vector3 savedCamPosition;
    Vector3 savedCamView;
    Vector3 savedCamUp;
    Vector3 savedCamAngles;
    float bankRoll = 0.0f;
    float bankPitch = 0.0f;
    bool actionCam = true;
    bool dynamicCam = true;
    float throttleThreshold = 0.05f;
    float maxFov = 90.0f;
    // The throttle while no object is controlled, so that a glide still runs down.
    float unboundThrottle = 0.0f;
};
