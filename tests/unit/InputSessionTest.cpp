// SPDX-License-Identifier: GPL-3.0-or-later
// Recording and replaying: the game meets each input at the start of the frame after it
// arrived, its clock advances by the frame's duration and nothing else, and a replay gives it
// exactly what the recording did, without touching the live window.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/InputSession.h"
#include "base/PerfCounter.h"
#include "base/WindowQueries.h"
#include "input/WindowActions.h"
#include "platform/HighResCounter.h"
#include "support/ScratchDirectory.h"

namespace {

// What the game saw, one line per handler call; the frame line holds the game clock's reading.
std::vector<std::string> seen;
// Points at the fixture's PerfCounter so the free Frame function can read and restart it. The
// fixture's destructor sets it back to null.
PerfCounter* gameClock = nullptr;
// The real clock in counter ticks, returned by RealNow once a recording is given UseRealClock. The
// test moves it by hand between steps.
std::int64_t realNow = 0;

// Reads the modifier mask reported at the moment of the call, so each line shows the modifiers
// delivered with that event.
std::string Modifiers() { return " m" + std::to_string(ActiveWindowActions().modifiers()); }
void Key(const char* what, unsigned char key, int x, int y) {
    seen.push_back(std::string(what) + " " + static_cast<char>(key) + " " + std::to_string(x) +
                   "," + std::to_string(y) + Modifiers());
}
void KeyDown(unsigned char key, int x, int y) { Key("down", key, x, y); }
void KeyUp(unsigned char key, int x, int y) { Key("up", key, x, y); }
void Special(const char* what, int code, int x, int y) {
    seen.push_back(std::string(what) + " " + std::to_string(code) + " " + std::to_string(x) +
                   "," + std::to_string(y) + Modifiers());
}
void SpecialDown(int code, int x, int y) { Special("special-down", code, x, y); }
void SpecialUp(int code, int x, int y) { Special("special-up", code, x, y); }
void Mouse(int button, int state, int x, int y) {
    seen.push_back("mouse " + std::to_string(button) + " " + std::to_string(state) + " " +
                   std::to_string(x) + "," + std::to_string(y) + Modifiers());
}
void Motion(int x, int y) { seen.push_back("motion " + std::to_string(x) + "," + std::to_string(y)); }
void Passive(int x, int y) { seen.push_back("passive " + std::to_string(x) + "," + std::to_string(y)); }
void Reshape(int w, int h) { seen.push_back("reshape " + std::to_string(w) + "x" + std::to_string(h)); }
void FocusLost() { seen.push_back("focus-lost"); }
// Rounds the game clock's reading to nanoseconds and then restarts the clock, so each frame line
// shows only that frame's duration. The line also shows the window's elapsed milliseconds and size
// at that frame.
void Frame() {
    const WindowQueries& window = ActiveWindowQueries();
    const auto nanoseconds = static_cast<long long>(gameClock->Elapsed() * 1e9 + 0.5);
    gameClock->Restart();
    seen.push_back("frame " + std::to_string(nanoseconds) + "ns at " +
                   std::to_string(window.elapsedMilliseconds()) + "ms " +
                   std::to_string(window.windowWidth()) + "x" + std::to_string(window.windowHeight()) +
                   Modifiers());
}
void RestartClocks() { gameClock->Restart(); }
std::int64_t RealNow() { return realNow; }

// Count the calls that reach the fake window, so a test can tell whether a recording or a replay
// passed them on.
int warps = 0;
int wireframes = 0;
void FakeWarp(int, int) { ++warps; }
void FakeFullScreen() {}
void FakeLeaveFullScreen(int, int) {}
void FakeWireframe(bool) { ++wireframes; }
void FakeLighting() {}
// Always returns 0, so the frame lines read m0. Any other mask in a line therefore comes from the
// event the session delivered.
int FakeModifiers() { return 0; }
const WindowActions kFakeWindow{FakeWarp, FakeFullScreen, FakeLeaveFullScreen,
                                FakeWireframe, FakeLighting, FakeModifiers};

// Value-initialised first, so any GameHooks member not set here stays null. Every handler the
// tests observe is filled in.
GameHooks Hooks() {
    GameHooks hooks{};
    hooks.keyDown = KeyDown;
    hooks.keyUp = KeyUp;
    hooks.specialDown = SpecialDown;
    hooks.specialUp = SpecialUp;
    hooks.mouse = Mouse;
    hooks.motion = Motion;
    hooks.passiveMotion = Passive;
    hooks.reshape = Reshape;
    hooks.focusLost = FocusLost;
    hooks.frame = Frame;
    hooks.restartClocks = RestartClocks;
    return hooks;
}

// The meaning of a to d depends on kind. The expected lines show key, x, y for KeyDown and button,
// state, x, y for MouseButton. The modifiers are stored as a uint8_t.
ReplayEvent Event(ReplayEventKind kind, int a, int b, int c = 0, int d = 0, int modifiers = 0) {
    ReplayEvent event;
    event.kind = kind;
    event.modifiers = static_cast<std::uint8_t>(modifiers);
    event.a = a;
    event.b = b;
    event.c = c;
    event.d = d;
    return event;
}

class InputSessionTest : public ::testing::Test {
protected:
    // Resets the shared globals and installs the fake window, so seen lines and counters do not
    // carry over between tests. realNow starts at 5,000,000,000 ticks.
    InputSessionTest() {
        // Constructed on the real clock, as the game's clocks are before a session starts.
        gameClock = &clock;
        seen.clear();
        realNow = 5000000000;
        warps = wireframes = 0;
        UseWindowActions(&kFakeWindow);
    }
    // Clears the window actions and the clock pointer, because the fixture's clock member is
    // destroyed along with the fixture.
    ~InputSessionTest() override {
        UseWindowActions(nullptr);
        gameClock = nullptr;
    }

    ScratchDirectory scratch;
    PerfCounter clock;
};

using Kind = ReplayEventKind;

const std::string kMission = "Data/Mission/kitchen.txt";
// Only compared after the round trip through the file.
const std::string kDigest(64, 'a');
const std::string kOptions = "FORWARD=z\n";

}  // namespace

// Records one run to play.zrp and replays the file twice. Both replays must give the game exactly
// the lines the recording gave it.
TEST_F(InputSessionTest, AReplayGivesTheGameWhatTheRecordingGaveIt) {
    std::string error;
    {
        auto recording = InputSession::StartRecording(Hooks(), 640, 480);
        recording->UseRealClock(RealNow);
        // Play before the run is played, not kept.
        recording->Capture(Event(Kind::KeyDown, 'x', 1, 2));
        // This step is played before BeginRun, and seen is cleared afterwards, so its lines and
        // frame are not in the expected list.
        ASSERT_TRUE(recording->Step());
        seen.clear();
        // play.zrp is relative to the working directory, and the replay reads the same name back.
        ASSERT_TRUE(recording->BeginRun(kMission, kDigest, kOptions, "play.zrp", error)) << error;

        // Becomes the "reshape 800x600" line, delivered at the next step ahead of the key.
        recording->Capture(Event(Kind::WindowSize, 800, 600));
        recording->Capture(Event(Kind::KeyDown, 'w', 400, 300, 0, 1));
        EXPECT_TRUE(seen.empty()) << "an input reached the game before its frame";
        realNow += 16000000;
        // The step delivers the captured events in order and then the frame. realNow moved
        // 16,000,000 ticks, which shows as 16000000ns and 16ms, one tick per nanosecond.
        ASSERT_TRUE(recording->Step());

        recording->Capture(Event(Kind::MouseButton, 0, 0, 5, 6, 2));
        recording->Capture(Event(Kind::Motion, 7, 8));
        recording->Capture(Event(Kind::PassiveMotion, 9, 10));
        recording->Capture(Event(Kind::SpecialDown, 101, 1, 2, 0, 4));
        realNow += 40000000;
        // The elapsed time is now 16 + 40 = 56 ms.
        ASSERT_TRUE(recording->Step());

        recording->Capture(Event(Kind::SpecialUp, 101, 1, 2));
        recording->Capture(Event(Kind::FocusLost, 0, 0));
        recording->Capture(Event(Kind::KeyUp, 'w', 400, 300));
        realNow += 2500000000;
        // 2,500,000,000 ticks give a 2500000000ns frame, and 56 + 2500 = 2556 ms elapsed.
        ASSERT_TRUE(recording->Step());
        // A clock that seems to run back gives an empty frame, never a negative one.
        realNow -= 1000;
        ASSERT_TRUE(recording->Step());
        // Frames also counts the step taken before BeginRun (5 in all), while the run keeps only
        // the four steps after it.
        EXPECT_EQ(recording->Frames(), 5u);
        EXPECT_EQ(recording->Run().frames.size(), 4u);
        ASSERT_TRUE(recording->Finish(error)) << error;
    }
    // The first line comes from BeginRun, and in the replays from StartReplay, using the 640x480
    // size given at start. Key, special and mouse lines carry their captured modifiers, and frame
    // lines read m0.
    const std::vector<std::string> expected = {
        "reshape 640x480",
        "reshape 800x600",
        "down w 400,300 m1",
        "frame 16000000ns at 16ms 800x600 m0",
        "mouse 0 0 5,6 m2",
        "motion 7,8",
        "passive 9,10",
        "special-down 101 1,2 m4",
        "frame 40000000ns at 56ms 800x600 m0",
        "special-up 101 1,2 m0",
        "focus-lost",
        "up w 400,300 m0",
        "frame 2500000000ns at 2556ms 800x600 m0",
        "frame 0ns at 2556ms 800x600 m0",
    };
    EXPECT_EQ(seen, expected);
    EXPECT_GT(platform::QueryCounter(), 1000000000) << "the real clock is back";

    // The file is read afresh on each pass, so the second replay must not depend on anything left
    // by the first.
    for (int run = 0; run < 2; ++run) {
        seen.clear();
        ReplayReadResult read = ReadReplayFile("play.zrp");
        ASSERT_TRUE(read.ok) << read.error;
        EXPECT_EQ(read.replay.missionFile, kMission);
        EXPECT_EQ(read.replay.missionDigest, kDigest);
        EXPECT_EQ(read.replay.options, kOptions);
        auto replay = InputSession::StartReplay(std::move(read.replay), Hooks(), 640, 480, error);
        ASSERT_NE(replay, nullptr) << error;
        int steps = 0;
        // Step returns false once the recorded frames run out, so the four steps match the four
        // frames kept.
        while (replay->Step()) {
            // Live input is not the recording's: it never reaches the game.
            replay->Capture(Event(Kind::KeyDown, 'q', 0, 0));
            ++steps;
        }
        EXPECT_EQ(steps, 4);
        EXPECT_TRUE(replay->Finished());
        EXPECT_FALSE(replay->Step());
        EXPECT_EQ(replay->Frames(), 4u);
        EXPECT_EQ(seen, expected) << "run " << run;
    }
}

// During a recording, both the pointer warp and the wireframe change reach the window. During a
// replay, the warp is dropped and the wireframe change still goes through.
TEST_F(InputSessionTest, OnlyARecordingMovesTheLivePointer) {
    std::string error;
    {
        auto recording = InputSession::StartRecording(Hooks(), 640, 480);
        ASSERT_TRUE(recording->BeginRun(kMission, kDigest, kOptions, "play.zrp", error)) << error;
        ActiveWindowActions().warpPointer(320, 240);
        ActiveWindowActions().setWireframe(true);
        EXPECT_EQ(warps, 1);
        EXPECT_EQ(wireframes, 1);
        ASSERT_TRUE(recording->Finish(error)) << error;
    }
    ReplayReadResult read = ReadReplayFile("play.zrp");
    ASSERT_TRUE(read.ok) << read.error;
    // No Step ran after BeginRun, so the file holds no frames and the replay's first Step returns
    // false.
    EXPECT_TRUE(read.replay.frames.empty());
    auto replay = InputSession::StartReplay(std::move(read.replay), Hooks(), 640, 480, error);
    ASSERT_NE(replay, nullptr) << error;
    ActiveWindowActions().warpPointer(320, 240);
    ActiveWindowActions().setWireframe(false);
    EXPECT_EQ(warps, 1) << "a replay warped the live pointer";
    EXPECT_EQ(wireframes, 2) << "drawing state is the game's own, replayed or not";
    EXPECT_FALSE(replay->Step());
}

// A replay whose ticksPerSecond differs from this build's QueryFrequency is refused with a message
// naming both values. BeginRun fails with "cannot create" when the file's folder does not exist.
TEST_F(InputSessionTest, RefusesARecordingOnAnotherClockOrAFileItCannotWrite) {
    Replay foreign;
    foreign.ticksPerSecond = 1000;
    foreign.frames = {{16, 0}};
    std::string error;
    EXPECT_EQ(InputSession::StartReplay(foreign, Hooks(), 640, 480, error), nullptr);
    EXPECT_EQ(error, "it was recorded on a clock of 1000 ticks per second, this build counts " +
                         std::to_string(platform::QueryFrequency()));
    auto recording = InputSession::StartRecording(Hooks(), 640, 480);
    EXPECT_FALSE(recording->BeginRun(kMission, kDigest, kOptions, "no/such/folder/play.zrp", error));
    EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
}
