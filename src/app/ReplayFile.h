// SPDX-License-Identifier: GPL-3.0-or-later
// Replay files: every input the game received, frame by frame, with each frame's duration on
// the game clock. `zumbrel --record FILE` writes one, `zumbrel --replay FILE` plays it back.
//
// A replay holds one run of one mission, from the frame after the mission was chosen; it
// names the mission, so that it plays that mission wherever it is played back, and holds the
// player's options as they were when the run began, since what a key or a mouse move does
// depends on them.
//
// Format, version 2. All numbers little-endian; "i" signed, "u" unsigned two's complement,
// "f" IEEE floats.
//
//   header   8 bytes  "ZUMBRREC"
//            u32      format version (2)
//            i64      clock ticks per second of the durations below
//   mission  u16      length n of the mission file's name, 1 to kLongestMissionName
//            n bytes  the mission file as the game names it ("Data/Mission/kitchen.txt"),
//                     printable ASCII
//            64 bytes SHA-256 of the mission file and its level file as recorded, lowercase
//                     hex (see MissionContentDigest)
//   options  u16      length n of the options, 0 to kLongestOptions
//            n bytes  the player's options as the options file holds them (OptionsText):
//                     printable ASCII and line ends, every line one this build reads
//   frame    u8       'F'
//            i64      the frame's duration in clock ticks, 0 to one hour (all frames
//                     together at most a week)
//            u32      number of input events that arrived before the frame
//            events   18 bytes each: u8 kind, u8 modifier bits (shift 1, ctrl 2, alt 4),
//                     i32 a, b, c, d (meaning by kind, unused ones 0):
//                       1 key down, 2 key up          a key byte, b c pointer x y
//                       3 special down, 4 special up  a GLUT key code, b c pointer x y
//                       5 mouse button                a button, b state (0 down, 1 up), c d x y
//                       6 motion (button held)        a b pointer x y
//                       7 passive motion              a b pointer x y
//                       8 window size                 a width, b height
//                       9 focus lost                  none (all values and modifiers 0)
//   ...any number of frames...
//   path     (a best run only) u8 'P'
//            f64      the mission clock's seconds when the mission was won
//            u32      number of points, then 16 bytes each: f32 mission clock seconds (never
//                     falling), f32 x, y, z of the mosquito after that frame; all finite
//   closing  u8       'E'
//            u64      number of frames, u64 number of events
//            64 bytes SHA-256 of every byte before these 64, as lowercase hex
//   and nothing after it.
//
// Pointer coordinates lie within +-kCoordinateLimit, window sizes within 0..kWindowLimit.
// The reader accepts only a file that is whole: a missing closing record (the recording
// process died), a wrong count or checksum, an unknown version or any value out of range
// refuses the whole file with a message that says what is wrong and where.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/Sha256.h"

enum class ReplayEventKind : std::uint8_t {
    KeyDown = 1,
    KeyUp = 2,
    SpecialDown = 3,
    SpecialUp = 4,
    MouseButton = 5,
    Motion = 6,
    PassiveMotion = 7,
    WindowSize = 8,
    FocusLost = 9,
};

struct ReplayEvent {
    ReplayEventKind kind = ReplayEventKind::KeyDown;
    std::uint8_t modifiers = 0;
    std::int32_t a = 0, b = 0, c = 0, d = 0;

    bool operator==(const ReplayEvent& other) const {
        return kind == other.kind && modifiers == other.modifiers && a == other.a &&
               b == other.b && c == other.c && d == other.d;
    }
};

struct ReplayFrame {
    std::int64_t ticks = 0;
    std::uint32_t eventCount = 0;  // the next eventCount events of Replay::events
};

// Where the mosquito was at a moment of the mission clock.
struct PathPoint {
    float seconds = 0.0f;
    float x = 0.0f, y = 0.0f, z = 0.0f;

    bool operator==(const PathPoint& other) const {
        return seconds == other.seconds && x == other.x && y == other.y && z == other.z;
    }
};

// What a best run keeps beside its inputs: the winning time and the path flown.
struct BestRunPath {
    double seconds = 0.0;
    std::vector<PathPoint> points;
};

struct Replay {
    std::int64_t ticksPerSecond = 0;
    std::string missionFile;
    std::string missionDigest;  // 64 lowercase hex digits
    std::string options;        // the options text the run began with
    bool hasPath = false;
    BestRunPath path;           // with hasPath
    std::vector<ReplayFrame> frames;
    std::vector<ReplayEvent> events;  // all frames' events in order
};

namespace replay_format {
constexpr char kMagic[8] = {'Z', 'U', 'M', 'B', 'R', 'R', 'E', 'C'};
constexpr std::uint32_t kVersion = 2;
constexpr std::size_t kHeaderBytes = 8 + 4 + 8;  // before the mission's name
constexpr std::size_t kLongestMissionName = 1024;
// The options text is about 450 bytes; room for longer key names and options to come.
constexpr std::size_t kLongestOptions = 4096;
constexpr std::size_t kPointBytes = 4 * 4;
constexpr std::uint8_t kPathTag = 'P';
constexpr std::size_t kFrameBytes = 1 + 8 + 4;
constexpr std::size_t kEventBytes = 1 + 1 + 4 * 4;
constexpr std::size_t kDigestChars = 64;
constexpr std::size_t kClosingBytes = 1 + 8 + 8 + kDigestChars;
constexpr std::uint8_t kFrameTag = 'F';
constexpr std::uint8_t kClosingTag = 'E';
constexpr std::int32_t kCoordinateLimit = 1 << 20;
constexpr std::int32_t kWindowLimit = 1 << 15;
constexpr std::uint8_t kModifierBits = 7;
constexpr std::int64_t kLongestFrameSeconds = 3600;
// Keeps the game clock's milliseconds within an int.
constexpr std::int64_t kLongestRecordingSeconds = 7 * 24 * 3600;
// Larger files are refused before they are read. An hour of play at 60 frames a second takes
// about 3 MB, so this holds some twenty; reading holds the file and what it decodes to, at
// most about 2.3 times its size.
constexpr std::uintmax_t kLargestFile = std::uintmax_t{64} << 20;
}  // namespace replay_format

// Why a mission name or digest cannot stand in a replay, or empty when it can.
std::string CheckReplayMission(const std::string& missionFile, const std::string& digest);

// Why an options text cannot stand in a replay (too long, a byte that is not printable or a
// line end, a line ParseOptions does not take), or empty when it can.
std::string CheckReplayOptions(const std::string& options);

// Why an event cannot stand in a replay, or empty when it can.
std::string CheckReplayEvent(const ReplayEvent& event);

struct ReplayReadResult {
    bool ok = false;
    std::string error;  // with !ok: what is wrong, for "cannot replay FILE: <error>"
    Replay replay;
};

// The replay's lists are made at their final size, without spare room.
ReplayReadResult ParseReplay(const std::uint8_t* bytes, std::size_t size);
// Refuses a file larger than kLargestFile, saying so, without reading it.
ReplayReadResult ReadReplayFile(const std::string& path);

// The whole file as the writer would write it.
std::vector<std::uint8_t> EncodeReplay(const Replay& replay);

// Writes a recording as it happens into "<path>.part", then renames it to `path` once its
// closing record is written: a recording cut short never replaces a whole one, and the part
// file it leaves behind is refused as truncated.
class ReplayWriter {
public:
    // False (with `error` set) when the part file cannot be created or the mission or the
    // options cannot stand in a replay.
    bool Open(const std::string& path, std::int64_t ticksPerSecond, const std::string& missionFile,
              const std::string& missionDigest, const std::string& options, std::string& error);
    bool IsOpen() const { return out != nullptr; }
    void WriteFrame(std::int64_t ticks, const std::vector<ReplayEvent>& events);
    // Writes the closing record and renames the file into place. False (with `error`) when
    // writing or renaming failed.
    bool Close(std::string& error);

    std::uint64_t Frames() const { return frames; }

private:
    void Put(const std::uint8_t* bytes, std::size_t count);

    std::string path;
    std::string partPath;
    std::unique_ptr<std::ofstream> out;
    std::unique_ptr<Sha256> digest;
    std::uint64_t frames = 0;
    std::uint64_t events = 0;
};
