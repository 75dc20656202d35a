// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: any bytes as a replay file. Beyond memory safety it asserts that a file the
// reader accepts is exactly what the writer makes of what was read (nothing is skipped or
// guessed), and that a session plays every accepted frame with every event, then stops.
//
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -DZUMBREL_FUZZ=ON -DZUMBREL_TESTS=OFF
//       -DZUMBREL_BENCH=OFF
//   cmake --build build-fuzz --target fuzz_replay
//   mkdir -p work && cp fuzz/corpus/replay/* work/
//   build-fuzz/fuzz/fuzz_replay work -max_total_time=300 -max_len=4096 -artifact_prefix=crash-
// A crashing input goes into fuzz/regressions/replay/, which the test command replays.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/InputSession.h"
#include "app/ReplayFile.h"

namespace {

std::uint64_t delivered = 0;
std::uint64_t framesRun = 0;

void Key(unsigned char, int, int) { ++delivered; }
void Special(int, int, int) { ++delivered; }
void Mouse(int, int, int, int) { ++delivered; }
void Point(int, int) { ++delivered; }
void Focus() { ++delivered; }
void Frame() { ++framesRun; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ReplayReadResult read = ParseReplay(data, size);
    if (!read.ok) {
        if (read.error.empty()) std::abort();
        return 0;
    }
    const std::vector<std::uint8_t> again = EncodeReplay(read.replay);
    if (again.size() != size || !std::equal(again.begin(), again.end(), data)) std::abort();

    // Played on a clock of this build's rate, whatever the file says, so that every accepted
    // file is played through.
    Replay& replay = read.replay;
    replay.ticksPerSecond = platform::QueryFrequency();
    const std::uint64_t frames = replay.frames.size();
    const std::uint64_t events = replay.events.size();
    GameHooks hooks{Key,   Key,   Special, Special, Mouse,   Point,
                    Point, Point, Focus,   Frame,   nullptr, nullptr};
    std::string error;
    std::unique_ptr<InputSession> session =
        InputSession::StartReplay(std::move(replay), hooks, 640, 480, error);
    if (session == nullptr) std::abort();
    delivered = framesRun = 0;
    while (session->Step()) {
    }
    if (framesRun != frames || delivered != events || session->Frames() != frames) std::abort();
    return 0;
}
