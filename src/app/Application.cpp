// SPDX-License-Identifier: GPL-3.0-or-later
// Process-wide managers and the GLUT callback wiring.
#include "app/Application.h"

#include "app/LoadingPresentation.h"
#include "app/MissionRuns.h"
#include "app/PlayOutcome.h"
#include "assets/SoundEmitter.h"
#include "base/GL.h"
#include "base/WindowQueries.h"

#include <cstdlib>
#include <iostream>
#include <memory>

// Definition order is construction order within this file; it is the order the managers
// depend on one another.
Camera camera;
// Controls only keeps the camera's address here; the camera is defined just above, so it already
// exists, and both are wired to the game menu later in InitGraphics.
Controls controls(kInitialWindowWidth, kInitialWindowHeight, &camera);
PerfCounter perfCounter;
ComponentLog mainLog{"Zumbrel", 1.0f};
// The editor menu is on the heap from before main; gameMenu receives this pointer in InitGraphics,
// and OnDisplay draws the FPS text through it.
Menu* editorMenu = new Menu();
GameMenu gameMenu;
// Seconds the previous frame took, as OnIdle reads them from perfCounter just before restarting
// it; 0 until the first idle pass.
double lastFrameSeconds = 0.0;

namespace {
// Right-aligned FPS text: it ends this many pixels from the right edge, its baseline this many
// below the top.
constexpr float kFpsTextInset = 60.0f;

LoadingPresentation loadingPresentation;
}  // namespace

// Clockwise triangles are front faces, and OnDisplay enables culling each frame, so
// counter-clockwise ones are dropped; GL_LEQUAL lets a second pass at the same depth draw over the
// first; the blend function is set, but blending itself is not enabled here.
void SetFixedGlState() {
    glShadeModel(GL_SMOOTH);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_FALSE);
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    glEnable(GL_LIGHTING);
    glEnable(GL_NORMALIZE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glFrontFace(GL_CW);
}

// glutCreateWindow makes the GL context current, which glewInit inside InitGraphics needs; the
// options reach gameMenu only after InitGraphics has wired it, and full screen comes last, once
// controls knows the game menu.
void OpenGameWindow(const GameOptions& options) {
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH | GLUT_STENCIL);
    glutInitWindowSize(options.windowWidth, options.windowHeight);
    glutCreateWindow(kWindowTitle);
    InitGraphics();
    gameMenu.ApplyOptions(options);
    if (options.fullscreen) controls.ToggleFullscreen();
}

void InitGraphics() {
    // Without a sound device the game runs on silently.
    SoundEmitter::InitAudio();
    const GLenum glewStatus = glewInit();
    if (glewStatus != GLEW_OK) {
        std::cerr << "GLEW Error: " << glewGetErrorString(glewStatus);
        std::exit(1);
    }
    if (!glewIsSupported("GL_VERSION_2_0")) {
        std::cout << "OpenGL 2.0 not supported\n";
        std::exit(1);
    }
    std::cout << "Ready for OpenGL 2.0\n" << std::flush;

    SetFixedGlState();
    // The game menu gets the camera, controls and editor menu before its address is published to
    // Menu and handed to controls.
    gameMenu.Init(&camera, &controls, editorMenu);
    Menu::gameMenu = &gameMenu;
    controls.SetGameMenu(&gameMenu);
}

void RegisterCallbacks() {
    glutDisplayFunc(OnDisplay);
    glutReshapeFunc(OnReshape);
    // Controls tracks held keys through the key-up callbacks, so auto-repeat must not fire.
    glutIgnoreKeyRepeat(1);
    glutKeyboardFunc(OnKeyDown);
    glutKeyboardUpFunc(OnKeyUp);
    glutSpecialFunc(OnSpecialDown);
    glutSpecialUpFunc(OnSpecialUp);
    glutMouseFunc(OnMouse);
    glutMotionFunc(OnMotion);
    glutPassiveMotionFunc(OnPassiveMotion);
    glutIdleFunc(OnIdle);
    glutMenuStatusFunc(Menu::OnMenuStatus);
}

// A zero height would divide by zero in the aspect ratio, so it is raised to 1; a 640x480 window
// gives 640/480 ≈ 1.33, with near plane 0.1 and far plane 10000. The modelview matrix is left
// current and reset.
void OnReshape(int width, int height) {
    if (height == 0) height = 1;
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(controls.GetFov(), static_cast<double>(width) / static_cast<double>(height),
                   0.1, 10000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// The elapsed time is read before the counter restarts, so it spans everything since the last idle
// pass, drawing included; controls advance by it before a pending projection change is applied.
void OnIdle() {
    lastFrameSeconds = perfCounter.Elapsed();
    controls.Update(lastFrameSeconds);
    perfCounter.Restart();
    if (controls.projectionDirty) {
        // The size the game knows, which a replay takes from the recording.
        OnReshape(ActiveWindowQueries().windowWidth(), ActiveWindowQueries().windowHeight());
        controls.projectionDirty = false;
    }
    // An error raised anywhere last frame must not surface in a later check.
    glGetError();
    glutPostRedisplay();
}

// When BeginFrame says the frame is not shown, nothing is cleared or swapped, but the game frame
// still runs; the push and pop keep its transforms off the modelview stack afterwards.
void OnDisplay() {
    const bool shown = loadingPresentation.BeginFrame(gameMenu);
    if (shown) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glLoadIdentity();
    glEnable(GL_CULL_FACE);
    glPushMatrix();
    gameMenu.RunFrame();
    if (controls.showFps) {
        glColor3f(1.0f, 1.0f, 1.0f);
        editorMenu->DrawText(kFpsTextInset, kFpsTextInset, perfCounter.MakeFpsText(), true);
    }
    glPopMatrix();
    if (shown) glutSwapBuffers();
}

void OnKeyDown(unsigned char key, int x, int y) { controls.KeyPressed(key, x, y); }
void OnKeyUp(unsigned char key, int x, int y) { controls.KeyReleased(key, x, y); }
void OnSpecialDown(int key, int x, int y) { controls.SpecialPressed(key, x, y); }
void OnSpecialUp(int key, int x, int y) { controls.SpecialReleased(key, x, y); }
void OnMouse(int button, int state, int x, int y) { controls.MouseButton(button, state, x, y); }
void OnMotion(int x, int y) { controls.MouseMotion(x, y); }
void OnPassiveMotion(int x, int y) { controls.MousePassiveMotion(x, y); }
void OnFocusLost() { controls.FocusLost(); }

namespace {
// Set once by RegisterSessionCallbacks; sessionOutcome collects what SessionFrame observes, for
// SessionOutcomeLine.
InputSession* activeSession = nullptr;
void (*replayEnded)() = nullptr;
PlayOutcome sessionOutcome;
// With a recording session only.
std::unique_ptr<MissionRuns> missionRuns;

// Draws and then runs the idle pass, the same pair live play gets from GLUT; a session without
// mission runs observes every frame, while a recording observes only frames that go into its file
// and then lets the mission runs act.
void SessionFrame() {
    OnDisplay();
    OnIdle();
    if (missionRuns == nullptr) {
        sessionOutcome.Observe(gameMenu);
        return;
    }
    // The closing line of a recording tells of the run in its file.
    if (missionRuns->RecordingFile()) sessionOutcome.Observe(gameMenu);
    missionRuns->AfterFrame();
}

// Restarts both the frame counter and the game's clock, so a session's first frame does not count
// the time before it started.
void RestartGameClocks() {
    perfCounter.RestartAll();
    gameMenu.RestartClock();
}

// Reshapes only when the size differs, since each reshape raises a reshape callback, which a
// session captures as a WindowSize event.
void MatchWindow(int width, int height) {
    if (glutGet(GLUT_WINDOW_WIDTH) != width || glutGet(GLUT_WINDOW_HEIGHT) != height)
        glutReshapeWindow(width, height);
}

// Keys pack as key, x, y and mouse buttons as button, state, x, y, with unused fields 0 and
// modifiers cut to 8 bits; activeSession is set before any callback that reaches here is
// registered.
void Capture(ReplayEventKind kind, int a, int b, int c = 0, int d = 0, bool withModifiers = false) {
    ReplayEvent event;
    event.kind = kind;
    // GLUT answers the modifiers only inside keyboard and mouse button callbacks.
    event.modifiers = withModifiers ? static_cast<std::uint8_t>(glutGetModifiers()) : 0;
    event.a = a;
    event.b = b;
    event.c = c;
    event.d = d;
    activeSession->Capture(event);
}

void SessionDisplay() {
    // Frames are drawn by the idle pass; an expose shows the last one again at the next pass.
}

// A reshape goes to the session rather than straight to OnReshape, so the session receives it like
// any other input.
void SessionReshape(int width, int height) { Capture(ReplayEventKind::WindowSize, width, height); }
void SessionKeyDown(unsigned char key, int x, int y) {
    Capture(ReplayEventKind::KeyDown, key, x, y, 0, true);
}
void SessionKeyUp(unsigned char key, int x, int y) {
    Capture(ReplayEventKind::KeyUp, key, x, y, 0, true);
}
void SessionSpecialDown(int key, int x, int y) {
    Capture(ReplayEventKind::SpecialDown, key, x, y, 0, true);
}
void SessionSpecialUp(int key, int x, int y) {
    Capture(ReplayEventKind::SpecialUp, key, x, y, 0, true);
}
void SessionMouse(int button, int state, int x, int y) {
    Capture(ReplayEventKind::MouseButton, button, state, x, y, true);
}
void SessionMotion(int x, int y) { Capture(ReplayEventKind::Motion, x, y); }
void SessionPassiveMotion(int x, int y) { Capture(ReplayEventKind::PassiveMotion, x, y); }
void SessionEntry(int state) {
    if (state == GLUT_LEFT) Capture(ReplayEventKind::FocusLost, 0, 0);
}
// Being hidden or fully covered counts as losing focus; becoming visible, like entering the
// window, produces no event.
void SessionWindowStatus(int state) {
    if (state == GLUT_HIDDEN || state == GLUT_FULLY_COVERED)
        Capture(ReplayEventKind::FocusLost, 0, 0);
}

// While watching, an ended step or a request to leave stops watching and returns controls to the
// menu; otherwise each failed step calls onReplayEnd when one was given.
void SessionIdle() {
    if (activeSession->Watching()) {
        if (!activeSession->Step() || activeSession->LeaveRequested()) {
            missionRuns->StopWatching();
            controls.EnterMode(MENU);
        }
        return;
    }
    if (!activeSession->Step() && replayEnded != nullptr) replayEnded();
}
}  // namespace

// The live handlers themselves, so session inputs reach the game through the same code as live
// play; only frame, restartClocks and matchWindow are session-specific.
GameHooks SessionHooks() {
    GameHooks hooks{};
    hooks.keyDown = OnKeyDown;
    hooks.keyUp = OnKeyUp;
    hooks.specialDown = OnSpecialDown;
    hooks.specialUp = OnSpecialUp;
    hooks.mouse = OnMouse;
    hooks.motion = OnMotion;
    hooks.passiveMotion = OnPassiveMotion;
    hooks.reshape = OnReshape;
    hooks.focusLost = OnFocusLost;
    hooks.frame = SessionFrame;
    hooks.restartClocks = RestartGameClocks;
    hooks.matchWindow = MatchWindow;
    return hooks;
}

// Replaces every callback RegisterCallbacks set, with the same key-repeat rule; mission runs exist
// only for a recording session. The focus callbacks are left to RegisterFocusCallbacks.
void RegisterSessionCallbacks(InputSession* session, void (*onReplayEnd)(),
                              const std::string& recordFile) {
    activeSession = session;
    replayEnded = onReplayEnd;
    if (session->GetMode() == InputSession::Mode::Record) {
        missionRuns = std::make_unique<MissionRuns>(*session, gameMenu, recordFile);
        missionRuns->LoadBestTimes();
    }
    glutDisplayFunc(SessionDisplay);
    glutReshapeFunc(SessionReshape);
    glutIgnoreKeyRepeat(1);
    glutKeyboardFunc(SessionKeyDown);
    glutKeyboardUpFunc(SessionKeyUp);
    glutSpecialFunc(SessionSpecialDown);
    glutSpecialUpFunc(SessionSpecialUp);
    glutMouseFunc(SessionMouse);
    glutMotionFunc(SessionMotion);
    glutPassiveMotionFunc(SessionPassiveMotion);
    glutIdleFunc(SessionIdle);
    glutMenuStatusFunc(Menu::OnMenuStatus);
}

void RegisterFocusCallbacks() {
    glutEntryFunc(SessionEntry);
    glutWindowStatusFunc(SessionWindowStatus);
}

// A recording counts the frames of its file's run, any other session the frames it played.
std::string SessionOutcomeLine(const std::string& prefix, const InputSession& session) {
    return sessionOutcome.Line(prefix, missionRuns != nullptr ? missionRuns->RecordedFrames()
                                                              : session.Frames());
}

bool RecordedARun() { return missionRuns != nullptr && missionRuns->FileRunBegun(); }
