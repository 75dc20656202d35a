// SPDX-License-Identifier: GPL-3.0-or-later
// The process-wide managers, the window's OpenGL start-up and the GLUT callbacks.
//
// The globals are constructed in this order before main runs: camera, controls, perfCounter,
// mainLog, editorMenu, gameMenu. No constructor may use another manager: they are wired
// together in InitGraphics, after the window and GL context exist.
#pragma once

#include "app/InputSession.h"
#include "base/ComponentLog.h"
#include "base/PerfCounter.h"
#include "game/GameMenu.h"
#include "game/Menu.h"
#include "input/OptionsFile.h"
#include "input/Camera.h"
#include "input/Controls.h"

constexpr int kInitialWindowWidth = 640;
constexpr int kInitialWindowHeight = 480;
constexpr const char* kWindowTitle = "Zumbrel";

extern Camera camera;
extern Controls controls;
extern PerfCounter perfCounter;
extern ComponentLog mainLog;
extern Menu* editorMenu;
extern GameMenu gameMenu;
extern double lastFrameSeconds;

// Opens the game's window after glutInit (with the stencil buffer the floor reflections
// need) at the options' size, runs InitGraphics in it, hands the options to the game and
// goes full screen if they say so.
void OpenGameWindow(const GameOptions& options);

// Opens sound, checks GLEW and OpenGL 2.0 (exit status 1 without them), sets the fixed GL
// state and wires the managers together.
void InitGraphics();

// The OpenGL state every drawing component relies on, set once after the context exists.
void SetFixedGlState();

// Registers every GLUT callback; the last one registered is the idle callback.
void RegisterCallbacks();
// Hands the recording session a focus-lost event when the window loses the pointer and with
// it the keyboard (GLUT reports no focus of its own: without a window manager, focus follows
// the pointer) or is hidden; played, it pauses a running level. After
// RegisterSessionCallbacks, and not for a replay, whose file holds the focus events it plays.
void RegisterFocusCallbacks();

// The game's handlers and frame as a recording or replay delivers them.
GameHooks SessionHooks();
// Registers GLUT callbacks that hand the inputs to `session` (a replay ignores them) and run
// one frame of it per idle pass. `onReplayEnd` runs once a replay has played its last frame.
// A recording session keeps mission runs (app/MissionRuns.h), the first into `recordFile`
// when one is named; call it once the window is open, since it reads the best runs.
void RegisterSessionCallbacks(InputSession* session, void (*onReplayEnd)(),
                              const std::string& recordFile = "");
// Reports what the session's game has come to so far (see app/PlayOutcome.h): a replay
// counts the frames it played, a recording those of the run in its file.
std::string SessionOutcomeLine(const std::string& prefix, const InputSession& session);
// Whether a recording session has begun writing a run into its file.
bool RecordedARun();

void OnDisplay();
void OnReshape(int width, int height);
void OnIdle();
void OnKeyDown(unsigned char key, int x, int y);
void OnKeyUp(unsigned char key, int x, int y);
void OnSpecialDown(int key, int x, int y);
void OnSpecialUp(int key, int x, int y);
void OnMouse(int button, int state, int x, int y);
void OnMotion(int x, int y);
void OnPassiveMotion(int x, int y);
void OnFocusLost();
