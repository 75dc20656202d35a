// Recording and replaying play. While a session runs, the game sees its inputs only at the
// start of a frame, in the order they arrived, and its only clock is a manual counter that the
// session advances once per frame: by the frame's real duration while recording, by the
// recorded duration while replaying. The game's window queries (size, elapsed milliseconds)
// and the modifier keys follow the delivered events, not the live window. A replayed run
// thus meets the same inputs at the same game times as the recorded one, and ends alike.
//
// Recording: the GLUT callbacks hand their inputs to Capture(); each Step() writes the frame
// (its real duration and the inputs since the last frame), then plays it.
// Replaying: live inputs are ignored; each Step() plays the next recorded frame, without
// waiting, and warping the pointer or switching to full screen does nothing, since the
// recorded window sizes and motions already hold what followed.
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

    // Starts recording into `path` (see ReplayWriter). Null, with `error` set, when the
    // file cannot be created.
    static std::unique_ptr<InputSession> StartRecording(const std::string& path,
                                                        const GameHooks& hooks,
                                                        int windowWidth, int windowHeight,
                                                        std::string& error);
    // Starts replaying a replay that was read whole. Null, with `error` set, when its clock
    // counts other ticks than this build's.
    static std::unique_ptr<InputSession> StartReplay(Replay replay, const GameHooks& hooks,
                                                     int windowWidth, int windowHeight,
                                                     std::string& error);
    ~InputSession();
    InputSession(const InputSession&) = delete;
    InputSession& operator=(const InputSession&) = delete;

    // A live input. Kept for the next frame while recording; ignored while replaying.
    void Capture(const ReplayEvent& event);
    // Runs one frame. False, running nothing, once a replay has played its last frame.
    bool Step();
    // Frames begun so far (a frame that ended the program counts).
    std::uint64_t Frames() const { return frames; }
    bool Finished() const { return mode == Mode::Replay && nextFrame >= replay.frames.size(); }
    Mode GetMode() const { return mode; }
    // Ends a recording: writes its closing record. False (with `error`) when that failed.
    // Nothing to do while replaying.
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
    Replay replay;
    std::size_t nextFrame = 0;
    std::size_t nextEvent = 0;

    static InputSession* active;
};
