// SPDX-License-Identifier: GPL-3.0-or-later
// Recording and replaying play. While a session runs, the game sees its inputs only at the
// start of a frame, in the order they arrived, and its only clock is a manual counter that the
// session advances once per frame: by the frame's real duration while recording, by the
// recorded duration while replaying. The game's window queries (size, elapsed milliseconds)
// and the modifier keys follow the delivered events, not the live window. A replayed run
// thus meets the same inputs at the same game times as the recorded one, and ends alike.
//
// Recording: the GLUT callbacks hand their inputs to Capture(); each Step() plays the frame
// (its real duration and the inputs since the last frame). While a run is being recorded
// (BeginRun to EndRun: one mission from the frame after it was chosen) the frame is kept
// first, in memory and, when asked, in a file. Play outside a mission is not kept: a replay
// starts its mission directly.
// Replaying: live inputs are ignored; each Step() plays the next recorded frame, without
// waiting, and warping the pointer or switching to full screen does nothing, since the
// recorded window sizes and motions already hold what followed.
// Watching: a recording session may play a replay for a while (a best run shown from the
// menus) at the speed it was recorded; live inputs are ignored but for Esc, which still
// reaches the game, and Delete, which asks to stop watching.
//
// One session exists at a time: it installs its clock, window queries and window actions for
// the process, and puts back those it replaced when destroyed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/ReplayFile.h"
#include "base/WindowQueries.h"
#include "input/WindowActions.h"
#include "platform/HighResCounter.h"

// Where a session delivers: the game's input handlers with GLUT's arguments, and its frame.
struct GameHooks {
    void (*keyDown)(unsigned char key, int x, int y);
    void (*keyUp)(unsigned char key, int x, int y);
    void (*specialDown)(int code, int x, int y);
    void (*specialUp)(int code, int x, int y);
    void (*mouse)(int button, int state, int x, int y);
    void (*motion)(int x, int y);
    void (*passiveMotion)(int x, int y);
    void (*reshape)(int width, int height);
    // The window lost the keyboard or was hidden. May be null.
    void (*focusLost)();
    // One frame of the game: display, then idle.
    void (*frame)();
    // Makes every game clock measure from now (called once the session's counter is in).
    void (*restartClocks)();
    // While replaying: asks the real window for the recorded size, so that pictures (and
    // with them what the occlusion queries see) match the recording. May be null.
    void (*matchWindow)(int width, int height);
};

class InputSession {
public:
    enum class Mode { Record, Replay };

    // Starts a session that plays live inputs and records the runs it is told about.
    static std::unique_ptr<InputSession> StartRecording(const GameHooks& hooks, int windowWidth,
                                                        int windowHeight);
    // Starts replaying a replay that was read whole. Null, with `error` set, when its clock
    // counts other ticks than this build's.
    static std::unique_ptr<InputSession> StartReplay(Replay replay, const GameHooks& hooks,
                                                     int windowWidth, int windowHeight,
                                                     std::string& error);
    ~InputSession();
    InputSession(const InputSession&) = delete;
    InputSession& operator=(const InputSession&) = delete;

    // A live input. Kept for the next frame while recording; ignored while replaying (see
    // Watching above for the two exceptions).
    void Capture(const ReplayEvent& event);
    // Runs one frame. False, running nothing, once a replay has played its last frame. While
    // watching, a frame whose recorded duration has not yet passed waits for a later Step.
    bool Step();

    // Recording: keeps every frame from the next one on as a run of `missionFile`, whose
    // content has `missionDigest`, played with the options `options` (OptionsText); the first
    // frame delivers the window's size. With a `file`, the run is also written there as it
    // happens (see ReplayWriter). False, with `error`, when the file cannot be created; the
    // run is then kept in memory only.
    bool BeginRun(const std::string& missionFile, const std::string& missionDigest,
                  const std::string& options, const std::string& file, std::string& error);
    bool RecordingRun() const { return recordingRun; }
    // The run so far (every frame since BeginRun, the one just played included).
    const Replay& Run() const { return run; }
    // Stops keeping frames; closes the run's file. False (with `error`) when that failed.
    bool EndRun(std::string& error);

    // Recording: plays `watched` from its first frame on, at its recorded pace, until it ends
    // (Finished()) or StopWatching. Its clock must be this build's.
    void StartWatching(Replay watched);
    void StopWatching();
    bool Watching() const { return watching; }
    // Delete was pressed while watching.
    bool LeaveRequested() const { return leaveRequested; }
    // Frames begun so far (a frame that ended the program counts).
    std::uint64_t Frames() const { return frames; }
    bool Finished() const { return mode == Mode::Replay && nextFrame >= replay.frames.size(); }
    Mode GetMode() const { return mode; }
    // Ends a recording: ends the run being recorded, if any. False (with `error`) when its
    // file could not be completed. Nothing to do while replaying.
    bool Finish(std::string& error);

    // Where a recording reads real time; the real counter unless a test says otherwise.
    void UseRealClock(std::int64_t (*clock)()) {
        realClock = clock;
        frameStart = clock();
    }

private:
    InputSession(Mode mode, const GameHooks& hooks, int windowWidth, int windowHeight);
    void Install();
    void Play(std::int64_t ticks, const ReplayEvent* events, std::size_t count);
    void Deliver(const ReplayEvent& event);

    static int QueryWidth();
    static int QueryHeight();
    static int QueryElapsedMilliseconds();
    static void WarpPointer(int x, int y);
    static void EnterFullScreen();
    static void LeaveFullScreen(int width, int height);
    static void SetWireframe(bool on);
    static void ToggleLighting();
    static int Modifiers();

    Mode mode;
    GameHooks hooks;
    platform::ManualCounter counter;
    // The window actions and queries that were active before: a recording still performs
    // some of the actions, and both come back when the session ends.
    const WindowActions* liveActions = nullptr;
    const WindowQueries* liveQueries = nullptr;
    int windowWidth;
    int windowHeight;
    int modifiers = 0;
    std::uint64_t frames = 0;
    std::int64_t (*realClock)() = platform::QueryRealCounter;
    std::int64_t frameStart = 0;
    std::vector<ReplayEvent> pending;
    ReplayWriter writer;
    bool recordingRun = false;
    Replay run;
    Replay replay;
    bool watching = false;
    bool leaveRequested = false;
    std::size_t nextFrame = 0;
    std::size_t nextEvent = 0;

    static InputSession* active;
};
