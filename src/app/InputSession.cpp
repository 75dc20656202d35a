// The frame loop of a recording or a replay.
#include "app/InputSession.h"

#include <utility>

InputSession* InputSession::active = nullptr;

InputSession::InputSession(Mode mode, const GameHooks& hooks, int windowWidth, int windowHeight)
    : mode(mode), hooks(hooks), windowWidth(windowWidth), windowHeight(windowHeight) {}

std::unique_ptr<InputSession> InputSession::StartRecording(const std::string& path,
                                                           const GameHooks& hooks,
                                                           int windowWidth, int windowHeight,
                                                           std::string& error) {
    std::unique_ptr<InputSession> session(
        new InputSession(Mode::Record, hooks, windowWidth, windowHeight));
    if (!session->writer.Open(path, platform::QueryFrequency(), error)) return nullptr;
    session->Install();
    return session;
}

std::unique_ptr<InputSession> InputSession::StartReplay(Replay replay, const GameHooks& hooks,
                                                        int windowWidth, int windowHeight,
                                                        std::string& error) {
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
    liveActions = &ActiveWindowActions();
    liveQueries = &ActiveWindowQueries();
    static const WindowQueries queries{QueryWidth, QueryHeight, QueryElapsedMilliseconds};
    static const WindowActions actions{WarpPointer,   EnterFullScreen, LeaveFullScreen,
                                       SetWireframe,  ToggleLighting,  Modifiers};
    UseWindowQueries(&queries);
    UseWindowActions(&actions);
    platform::UseManualCounter(&counter);
    if (hooks.restartClocks != nullptr) hooks.restartClocks();
    frameStart = realClock();
}

InputSession::~InputSession() {
    if (active != this) return;
    platform::UseManualCounter(nullptr);
    UseWindowQueries(liveQueries);
    UseWindowActions(liveActions);
    active = nullptr;
}

void InputSession::Capture(const ReplayEvent& event) {
    if (mode == Mode::Record) pending.push_back(event);
}

bool InputSession::Step() {
    if (mode == Mode::Record) {
        const std::int64_t now = realClock();
        const std::int64_t ticks = now > frameStart ? now - frameStart : 0;
        frameStart = now;
        // Written before it is played: a frame whose input ends the program is in the file.
        writer.WriteFrame(ticks, pending);
        std::vector<ReplayEvent> events;
        events.swap(pending);
        Play(ticks, events.data(), events.size());
        return true;
    }
    if (Finished()) return false;
    const ReplayFrame& frame = replay.frames[nextFrame++];
    const ReplayEvent* events = replay.events.data() + nextEvent;
    nextEvent += frame.eventCount;
    Play(frame.ticks, events, frame.eventCount);
    return true;
}

void InputSession::Play(std::int64_t ticks, const ReplayEvent* events, std::size_t count) {
    ++frames;
    counter.AdvanceTicks(ticks);
    for (std::size_t i = 0; i < count; ++i) Deliver(events[i]);
    modifiers = 0;
    if (hooks.frame != nullptr) hooks.frame();
}

void InputSession::Deliver(const ReplayEvent& event) {
    modifiers = event.modifiers;
    const auto key = static_cast<unsigned char>(event.a);
    switch (event.kind) {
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
    }
}

bool InputSession::Finish(std::string& error) {
    if (mode != Mode::Record || !writer.IsOpen()) return true;
    return writer.Close(error);
}

int InputSession::QueryWidth() { return active->windowWidth; }
int InputSession::QueryHeight() { return active->windowHeight; }

int InputSession::QueryElapsedMilliseconds() {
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
