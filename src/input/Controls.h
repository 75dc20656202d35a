// The one input handler: GLUT's input callbacks land here. Holds the control mode, the held
// keys, the option flags other components read, and the game's time scaling (ZozudezeTime
// and pause).
#pragma once

#include "input/ControlMode.h"

class Camera;
class GameMenu;

class Controls {
public:
    Controls(int windowWidth, int windowHeight, Camera* camera);

    void KeyPressed(unsigned char key, int x, int y);
    void KeyReleased(unsigned char key, int x, int y);
    void SpecialPressed(int code, int x, int y);
    void SpecialReleased(int code, int x, int y);
    void MouseButton(int button, int state, int x, int y);
    void MouseMotion(int x, int y);
    void MousePassiveMotion(int x, int y);
    // Per-frame movement of the current mode; `seconds` is the last idle interval.
    void Update(double seconds);

    ControlMode GetMode() const { return mode; }
    void EnterMode(ControlMode newMode);
    void RestorePreviousMode();
    void ApplyModeSettings();
    // Pause is ZozudezeTime with both factors at zero.
    void SetPaused(bool on);
    float WorldTimeFactor() const { return timeScaled ? worldTimeFactor : 1.0f; }
    float PlayerTimeFactor() const { return timeScaled ? playerTimeFactor : 1.0f; }
    float GetFov() const { return fov; }
    void SetGameMenu(GameMenu* menu) { gameMenu = menu; }

    bool showFps = false;
    bool projectionDirty = false;
    bool paused = false;
    bool timeScaled = false;

private:
    int windowWidth;
    int windowHeight;
    Camera* camera;
    GameMenu* gameMenu = nullptr;
    float worldTimeFactor = 0.1f;
    float playerTimeFactor = 0.8f;
    float savedWorldTimeFactor = 0.1f;
    float savedPlayerTimeFactor = 0.8f;
    float baseFov = 45.0f;
    float fov = 45.0f;
    ControlMode mode = MENU;
    ControlMode previousMode = MENU;
    double frameSeconds = 0.0;
};
