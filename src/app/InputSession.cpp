// SPDX-License-Identifier: GPL-3.0-or-later
// The frame loop of a recording or a replay.
#include "app/InputSession.h"

#include <chrono>
#include <thread>
#include <utility>

// The one installed session; the static query and action functions below read through it, so they
// are only valid while some session is installed.
InputSession* InputSession::active = nullptr;

InputSession::InputSession(Mode mode, const GameHooks& hooks, int windowWidth, int windowHeight)
    : mode(mode), hooks(hooks), windowWidth(windowWidth), windowHeight(windowHeight) {}

std::unique_ptr<InputSession> InputSession::StartRecording(const GameHooks& hooks,
                                                           int windowWidth, int windowHeight) {
    std::unique_ptr<InputSession> session(
        new InputSession(Mode::Record, hooks, windowWidth, windowHeight));
    session->Install();
    return session;
}

bool InputSession::BeginRun(const std::string& missionFile, const std::string& missionDigest,
                            const std::string& options, const std::string& file,
                            std::string& error) {
    run = Replay();
    run.ticksPerSecond = platform::QueryFrequency();
    run.missionFile = missionFile;
    run.missionDigest = missionDigest;
    run.options = options;
    recordingRun = true;
    // A replay starts in a window of the initial size: the run's first frame says which size
    // it really had.
    ReplayEvent size;
    size.kind = ReplayEventKind::WindowSize;
    size.a = windowWidth;
    size.b = windowHeight;
    // Put ahead of any inputs captured since the last Step, so it is the first event of the first
    // kept frame.
    pending.insert(pending.begin(), size);
    // recordingRun is already set, so without a file, or when Open fails, the frames are still
    // kept in memory.
    if (file.empty()) return true;
    return writer.Open(file, run.ticksPerSecond, missionFile, missionDigest, options, error);
}

bool InputSession::EndRun(std::string& error) {
    // Cleared before closing, so a failing Close still ends the run; its frames stay in run until
    // the next BeginRun.
    recordingRun = false;
    if (!writer.IsOpen()) return true;
    return writer.Close(error);
}

void InputSession::StartWatching(Replay watched) {
    replay = std::move(watched);
    // nextEvent is the offset of the next frame's events in replay.events; each played frame
    // advances it by its eventCount.
    nextFrame = nextEvent = 0;
    mode = Mode::Replay;
    watching = true;
    leaveRequested = false;
    pending.clear();
    frameStart = realClock();
}

void InputSession::StopWatching() {
    mode = Mode::Record;
    watching = false;
    leaveRequested = false;
    replay = Replay();
    pending.clear();
    // Restarting frameStart keeps the time spent watching out of the next live frame's duration.
    frameStart = realClock();
}

std::unique_ptr<InputSession> InputSession::StartReplay(Replay replay, const GameHooks& hooks,
                                                        int windowWidth, int windowHeight,
                                                        std::string& error) {
    // The counter advances by raw recorded ticks, so at another tick rate every frame would last
    // another game time: recorded at 10,000,000 and played at 1,000,000 ticks per second, each
    // frame would last ten times longer.
    if (replay.ticksPerSecond != platform::QueryFrequency()) {
        error = "it was recorded on a clock of " + std::to_string(replay.ticksPerSecond) +
                " ticks per second, this build counts " +
                std::to_string(platform::QueryFrequency());
        return nullptr;
    }
    std::unique_ptr<InputSession> session(
        new InputSession(Mode::Replay, hooks, windowWidth, windowHeight));
    session->replay = std::move(replay);
    session->Install();
    return session;
}

void InputSession::Install() {
    active = this;
    // Read before the Use calls below, or the session would save its own tables and could neither
    // pass actions on nor put them back.
    liveActions = &ActiveWindowActions();
    liveQueries = &ActiveWindowQueries();
    static const WindowQueries queries{QueryWidth, QueryHeight, QueryElapsedMilliseconds};
    static const WindowActions actions{WarpPointer,   EnterFullScreen, LeaveFullScreen,
                                       SetWireframe,  ToggleLighting,  Modifiers};
    UseWindowQueries(&queries);
    UseWindowActions(&actions);
    platform::UseManualCounter(&counter);
    // Called after the manual counter is in, so the game's clocks restart on the counter the
    // session now drives.
    if (hooks.restartClocks != nullptr) hooks.restartClocks();
    frameStart = realClock();
}

InputSession::~InputSession() {
    // A session that is no longer the active one leaves the newer session's installation alone.
    if (active != this) return;
    platform::UseManualCounter(nullptr);
    UseWindowQueries(liveQueries);
    UseWindowActions(liveActions);
    active = nullptr;
}

void InputSession::Capture(const ReplayEvent& event) {
    if (mode == Mode::Record) {
        pending.push_back(event);
        return;
    }
    if (!watching || event.kind != ReplayEventKind::KeyDown) return;
    constexpr int kEscape = 27;
    constexpr int kDelete = 127;
    // Delete is only flagged for the owner to read through LeaveRequested; it never reaches the
    // game.
    if (event.a == kDelete) leaveRequested = true;
    // Esc quits the game wherever it is.
    if (event.a == kEscape) hooks.keyDown(static_cast<unsigned char>(event.a), event.b, event.c);
}

bool InputSession::Step() {
    if (mode == Mode::Record) {
        const std::int64_t now = realClock();
        // Clamped at zero when the real clock stands still or goes back: with frameStart 1000, now
        // 1167 gives 167 ticks, now 990 gives 0.
        const std::int64_t ticks = now > frameStart ? now - frameStart : 0;
        frameStart = now;
        // Kept before it is played: a frame whose input ends the program is in the run.
        if (recordingRun) {
            // Frames and events are appended in the same order, so a frame's events follow those
            // of all earlier frames; replaying walks them with nextEvent on this layout.
            run.frames.push_back({ticks, static_cast<std::uint32_t>(pending.size())});
            run.events.insert(run.events.end(), pending.begin(), pending.end());
            writer.WriteFrame(ticks, pending);
        }
        std::vector<ReplayEvent> events;
        // Swapping leaves pending empty, so inputs captured while this frame plays go to the next
        // frame instead of into the events being delivered.
        events.swap(pending);
        Play(ticks, events.data(), events.size());
        return true;
    }
    if (Finished()) return false;
    if (watching) {
        const std::int64_t now = realClock();
        // Until the recorded duration has passed in real time, the step sleeps a millisecond and
        // plays nothing: at 10,000,000 ticks per second, a frame of 166,667 ticks waits about 16.7
        // ms.
        if (now - frameStart < replay.frames[nextFrame].ticks) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return true;
        }
        // Set to now, not advanced by the recorded ticks, so a late frame delays all later ones
        // rather than being caught up.
        frameStart = now;
    }
    const ReplayFrame& frame = replay.frames[nextFrame++];
    const ReplayEvent* events = replay.events.data() + nextEvent;
    nextEvent += frame.eventCount;
    Play(frame.ticks, events, frame.eventCount);
    return true;
}

void InputSession::Play(std::int64_t ticks, const ReplayEvent* events, std::size_t count) {
    ++frames;
    // The counter moves before any event is delivered, so handlers and the frame see the same game
    // time; modifiers are reset after the events, so the frame itself sees none.
    counter.AdvanceTicks(ticks);
    for (std::size_t i = 0; i < count; ++i) Deliver(events[i]);
    modifiers = 0;
    if (hooks.frame != nullptr) hooks.frame();
}

void InputSession::Deliver(const ReplayEvent& event) {
    modifiers = event.modifiers;
    const auto key = static_cast<unsigned char>(event.a);
    switch (event.kind) {
        // The input hooks and reshape are called without a null check, so a session needs them
        // set; only focusLost, matchWindow, frame and restartClocks may be null.
        case ReplayEventKind::KeyDown: hooks.keyDown(key, event.b, event.c); break;
        case ReplayEventKind::KeyUp: hooks.keyUp(key, event.b, event.c); break;
        case ReplayEventKind::SpecialDown: hooks.specialDown(event.a, event.b, event.c); break;
        case ReplayEventKind::SpecialUp: hooks.specialUp(event.a, event.b, event.c); break;
        case ReplayEventKind::MouseButton: hooks.mouse(event.a, event.b, event.c, event.d); break;
        case ReplayEventKind::Motion: hooks.motion(event.a, event.b); break;
        case ReplayEventKind::PassiveMotion: hooks.passiveMotion(event.a, event.b); break;
        case ReplayEventKind::WindowSize:
            windowWidth = event.a;
            windowHeight = event.b;
            if (mode == Mode::Replay && hooks.matchWindow != nullptr)
                hooks.matchWindow(event.a, event.b);
            hooks.reshape(event.a, event.b);
            break;
        case ReplayEventKind::FocusLost:
            if (hooks.focusLost != nullptr) hooks.focusLost();
            break;
    }
}

bool InputSession::Finish(std::string& error) {
    if (mode != Mode::Record && !watching) return true;
    return EndRun(error);
}

int InputSession::QueryWidth() { return active->windowWidth; }
int InputSession::QueryHeight() { return active->windowHeight; }

int InputSession::QueryElapsedMilliseconds() {
    // Ticks divided by ticks per millisecond, in integer steps: at 1,000,000 ticks per second,
    // 2,500,999 ticks give 2,500,999 / 1,000 = 2500 ms.
    return static_cast<int>(platform::QueryCounter() / (platform::QueryFrequency() / 1000));
}

void InputSession::WarpPointer(int x, int y) {
    if (active->mode == Mode::Record) active->liveActions->warpPointer(x, y);
}

void InputSession::EnterFullScreen() {
    if (active->mode == Mode::Record) active->liveActions->enterFullScreen();
}

void InputSession::LeaveFullScreen(int width, int height) {
    if (active->mode == Mode::Record) active->liveActions->leaveFullScreen(width, height);
}

void InputSession::SetWireframe(bool on) { active->liveActions->setWireframe(on); }
void InputSession::ToggleLighting() { active->liveActions->toggleLighting(); }
int InputSession::Modifiers() { return active->modifiers; }
