// SPDX-License-Identifier: GPL-3.0-or-later
// Reading, checking and writing replay files.
#include "app/ReplayFile.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <system_error>

#include "input/OptionsFile.h"

namespace {

using namespace replay_format;

void PutU8(std::vector<std::uint8_t>& out, std::uint8_t value) { out.push_back(value); }

// Writes the lowest byte first, so 0x01020304 becomes 04 03 02 01; Cursor::U32 rebuilds it by
// shifting each byte back into place.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The same little-endian order over eight bytes, used for tick counts, frame durations and the
// closing record's counts.
void PutU64(std::vector<std::uint8_t>& out, std::uint64_t value) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Copies the float's bit pattern into an integer and writes that, so the file holds the exact IEEE
// bits; Cursor::F32 reverses this with the same memcpy.
void PutF32(std::vector<std::uint8_t>& out, float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    PutU32(out, bits);
}

void PutF64(std::vector<std::uint8_t>& out, double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    PutU64(out, bits);
}

// Writes a u16 length, low byte first, then the text's bytes with no terminator; ParseReplay reads
// these two bytes back to learn how many bytes follow. The length is cut to 16 bits, which the
// limits of 1024 and 4096 bytes that CheckReplayMission and CheckReplayOptions keep stay well
// under.
void PutText(std::vector<std::uint8_t>& out, const std::string& text) {
    const auto length = static_cast<std::uint16_t>(text.size());
    out.push_back(static_cast<std::uint8_t>(length));
    out.push_back(static_cast<std::uint8_t>(length >> 8));
    out.insert(out.end(), text.begin(), text.end());
}

// Builds the header both EncodeReplay and ReplayWriter::Open write, so the two produce identical
// bytes. The digest goes in raw with no length, because the reader always takes exactly
// kDigestChars bytes for it.
std::vector<std::uint8_t> HeaderBytes(std::int64_t ticksPerSecond, const std::string& missionFile,
                                      const std::string& missionDigest,
                                      const std::string& options) {
    std::vector<std::uint8_t> out(std::begin(kMagic), std::end(kMagic));
    PutU32(out, kVersion);
    PutU64(out, static_cast<std::uint64_t>(ticksPerSecond));
    PutText(out, missionFile);
    out.insert(out.end(), missionDigest.begin(), missionDigest.end());
    PutText(out, options);
    return out;
}

// The reserve covers the tag (1), the winning time (8), the point count (4) and 16 bytes per
// point; the fields of each point go out in the order ReadPath reads them back.
std::vector<std::uint8_t> PathBytes(const BestRunPath& path) {
    std::vector<std::uint8_t> out;
    out.reserve(1 + 8 + 4 + path.points.size() * kPointBytes);
    PutU8(out, kPathTag);
    PutF64(out, path.seconds);
    PutU32(out, static_cast<std::uint32_t>(path.points.size()));
    for (const PathPoint& point : path.points)
        for (float value : {point.seconds, point.x, point.y, point.z}) PutF32(out, value);
    return out;
}

// Each event takes 18 bytes: kind, modifiers, then a to d as two's complement, so -1 is written as
// FF FF FF FF and Cursor::I32 turns it back into -1.
void PutEvent(std::vector<std::uint8_t>& out, const ReplayEvent& event) {
    PutU8(out, static_cast<std::uint8_t>(event.kind));
    PutU8(out, event.modifiers);
    for (std::int32_t value : {event.a, event.b, event.c, event.d})
        PutU32(out, static_cast<std::uint32_t>(value));
}

// `events` must point at `count` consecutive events; the record is the 13-byte frame head followed
// by them, which is the layout CountRecords and ParseReplay step through.
std::vector<std::uint8_t> FrameBytes(std::int64_t ticks, const ReplayEvent* events,
                                     std::size_t count) {
    std::vector<std::uint8_t> out;
    out.reserve(kFrameBytes + count * kEventBytes);
    PutU8(out, kFrameTag);
    PutU64(out, static_cast<std::uint64_t>(ticks));
    PutU32(out, static_cast<std::uint32_t>(count));
    for (std::size_t i = 0; i < count; ++i) PutEvent(out, events[i]);
    return out;
}

// The closing record up to its digest.
std::vector<std::uint8_t> ClosingCounts(std::uint64_t frames, std::uint64_t events) {
    std::vector<std::uint8_t> out;
    PutU8(out, kClosingTag);
    PutU64(out, frames);
    PutU64(out, events);
    return out;
}

// Bounds-checked little-endian reads; every read first asks whether the bytes are there.
class Cursor {
public:
    // The reads below do not check bounds themselves; a caller must call Has for the bytes it is
    // about to read or skip.
    Cursor(const std::uint8_t* bytes, std::size_t size) : bytes(bytes), size(size) {}

    std::size_t Offset() const { return offset; }
    // Unsigned subtraction: it stays correct only while offset never passes size, which the Has
    // checks before each read and Skip keep true.
    std::size_t Left() const { return size - offset; }
    bool Has(std::size_t count) const { return Left() >= count; }

    std::uint8_t U8() { return bytes[offset++]; }
    std::uint32_t U32() {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) value |= std::uint32_t{bytes[offset++]} << (8 * i);
        return value;
    }
    std::uint64_t U64() {
        std::uint64_t value = 0;
        for (int i = 0; i < 8; ++i) value |= std::uint64_t{bytes[offset++]} << (8 * i);
        return value;
    }
    void Skip(std::size_t count) { offset += count; }
    // Reinterprets the unsigned bits, so 0xFFFFFFFF reads as -1, matching how PutEvent stored
    // negative values.
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    float F32() {
        const std::uint32_t bits = U32();
        float value = 0.0f;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    double F64() {
        const std::uint64_t bits = U64();
        double value = 0.0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    std::int64_t I64() { return static_cast<std::int64_t>(U64()); }

private:
    const std::uint8_t* bytes;
    std::size_t size;
    std::size_t offset = 0;
};

// How many frames and events the frame records after the header announce, as far as they are
// there. Growing the lists while reading would leave up to half of them spare (a file of empty
// frames becomes 16 bytes in memory for every 13 on disk, then doubles); counting first lets
// them be made once at their size.
struct RecordCounts {
    std::size_t frames = 0;
    std::size_t events = 0;
};

// A first pass over the same bytes ParseReplay will read: it checks only tags and lengths, not
// values, and stops at the first record that is not a whole frame, such as the path or closing
// record. For a file that parses, the counts equal what ParseReplay ends up holding.
RecordCounts CountRecords(const std::uint8_t* bytes, std::size_t size, std::size_t firstFrame) {
    RecordCounts counts;
    Cursor in(bytes, size);
    if (!in.Has(firstFrame)) return counts;
    in.Skip(firstFrame);
    // Has(kFrameBytes) covers the tag, the 8 duration bytes skipped next and the 4-byte event
    // count.
    while (in.Has(kFrameBytes) && in.U8() == kFrameTag) {
        in.Skip(8);
        const std::uint32_t events = in.U32();
        // Divides rather than multiplies so that a huge announced count cannot overflow; with 100
        // bytes left and 6 events announced, 100 / 18 = 5 < 6 and counting stops.
        if (in.Left() / kEventBytes < events) break;
        in.Skip(events * kEventBytes);
        ++counts.frames;
        counts.events += events;
    }
    return counts;
}

// Inclusive bounds: plus or minus 1048576 are both accepted.
bool IsCoordinate(std::int32_t value) {
    return value >= -kCoordinateLimit && value <= kCoordinateLimit;
}

// Leaves ok false and the replay empty, so a refused result carries only its message.
ReplayReadResult Refuse(std::string why) {
    ReplayReadResult result;
    result.error = std::move(why);
    return result;
}

// The frame is shown counting from 1 and the byte as an offset from the start of the file: frame
// index 0 at offset 120 gives " (frame 1, byte 120)".
std::string Where(std::size_t frame, std::size_t offset) {
    return " (frame " + std::to_string(frame + 1) + ", byte " + std::to_string(offset) + ")";
}

// True for an empty string; CheckReplayMission checks the length before relying on this.
bool IsLowerHex(const std::string& text) {
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// The best run's path: a winning time within a week and points that never go back in time.
std::string ReadPath(Cursor& in, BestRunPath& path) {
    // Twelve bytes: the f64 winning time and the u32 point count.
    if (!in.Has(8 + 4)) return "truncated: the best run's path ends early";
    path.seconds = in.F64();
    // The upper bound is a week in seconds (604800), the same limit the frames' durations add up
    // to; NaN and infinity are refused by isfinite.
    if (!std::isfinite(path.seconds) || path.seconds < 0.0 ||
        path.seconds > static_cast<double>(kLongestRecordingSeconds))
        return "damaged: the best run's time is out of range";
    const std::uint32_t count = in.U32();
    // A division again, so a count near 4 billion cannot overflow the multiplication; the reserve
    // below runs only after the points are known to be in the file.
    if (in.Left() / kPointBytes < count)
        return "truncated: the best run's path announces " + std::to_string(count) +
               " points that are not all there";
    path.points.reserve(count);
    // Starting from 0 means a first point with negative seconds is refused; equal times in a row
    // are accepted, since only a strictly smaller value fails.
    float last = 0.0f;
    for (std::uint32_t i = 0; i < count; ++i) {
        PathPoint point;
        point.seconds = in.F32();
        point.x = in.F32();
        point.y = in.F32();
        point.z = in.F32();
        if (!std::isfinite(point.seconds) || !std::isfinite(point.x) || !std::isfinite(point.y) ||
            !std::isfinite(point.z))
            return "damaged: point " + std::to_string(i + 1) + " of the best run's path is not a number";
        if (point.seconds < last)
            return "damaged: the best run's path goes back in time at point " + std::to_string(i + 1);
        last = point.seconds;
        path.points.push_back(point);
    }
    // An empty message means the path was read whole; ParseReplay then expects the closing record
    // next.
    return "";
}

}  // namespace

// Returns the first problem found, phrased to follow "damaged: " or "cannot record ". The
// printable test also refuses bytes 0x80 and above, whether char is signed (they fall below 0x20)
// or unsigned (they exceed 0x7e). Uppercase hex digits fail IsLowerHex.
std::string CheckReplayMission(const std::string& missionFile, const std::string& digest) {
    if (missionFile.empty() || missionFile.size() > kLongestMissionName)
        return "a mission name of " + std::to_string(missionFile.size()) + " bytes";
    for (char c : missionFile)
        if (c < 0x20 || c > 0x7e) return "a mission name with a byte that is not printable";
    if (digest.size() != kDigestChars || !IsLowerHex(digest))
        return "a mission checksum that is not 64 hex digits";
    return "";
}

// Only '\n' is allowed as a control byte, so text with "\r\n" line ends is refused.
std::string CheckReplayOptions(const std::string& options) {
    if (options.size() > kLongestOptions)
        return "options of " + std::to_string(options.size()) + " bytes";
    for (char c : options)
        if ((c < 0x20 || c > 0x7e) && c != '\n')
            return "options with a byte that is neither printable nor a line end";
    // A line this build would skip would replay the run with another option than it had.
    std::ostringstream problems;
    // ParseOptions reports each line it cannot take into `problems`; nothing written there means
    // every line is one this build reads.
    ParseOptions(options, problems);
    if (problems.str().empty()) return "";
    // The first report without the options file's own prefix and remedy.
    std::string first = problems.str().substr(0, problems.str().find('\n'));
    const std::string prefix = "options: ", remedy = "; kept the default";
    // Both trims run only when they match, so a report "options: X; kept the default" becomes "X"
    // and any other report is kept as it is.
    if (first.compare(0, prefix.size(), prefix) == 0) first.erase(0, prefix.size());
    if (first.size() >= remedy.size() &&
        first.compare(first.size() - remedy.size(), remedy.size(), remedy) == 0)
        first.erase(first.size() - remedy.size());
    return "options this build does not read (" + first + ")";
}

std::string CheckReplayEvent(const ReplayEvent& event) {
    // Only shift, ctrl and alt (bits 1, 2, 4) may be set; a value such as 8 is refused before the
    // kind is looked at.
    if (event.modifiers & ~kModifierBits) return "unknown modifier bits";
    const auto zero = [](std::int32_t value) { return value == 0; };
    // Any byte can arrive as a kind; those outside 1 to 9 match no case and fall through to the
    // refusal after the switch, which has no default.
    switch (event.kind) {
        case ReplayEventKind::KeyDown:
        case ReplayEventKind::KeyUp:
            if (event.a < 0 || event.a > 255) return "a key beyond one byte";
            if (!IsCoordinate(event.b) || !IsCoordinate(event.c)) return "a pointer far off screen";
            return zero(event.d) ? "" : "a key event with a stray value";
        case ReplayEventKind::SpecialDown:
        case ReplayEventKind::SpecialUp:
            if (event.a < 0 || event.a > 0xFFFF) return "a special key code out of range";
            if (!IsCoordinate(event.b) || !IsCoordinate(event.c)) return "a pointer far off screen";
            return zero(event.d) ? "" : "a special key event with a stray value";
        case ReplayEventKind::MouseButton:
            // A mouse button event uses all four values, so there is no stray-value check here.
            if (event.a < 0 || event.a > 31) return "a mouse button out of range";
            if (event.b != 0 && event.b != 1) return "a mouse button neither down nor up";
            if (!IsCoordinate(event.c) || !IsCoordinate(event.d)) return "a pointer far off screen";
            return "";
        case ReplayEventKind::Motion:
        case ReplayEventKind::PassiveMotion:
            if (!IsCoordinate(event.a) || !IsCoordinate(event.b)) return "a pointer far off screen";
            return zero(event.c) && zero(event.d) ? "" : "a motion event with a stray value";
        case ReplayEventKind::WindowSize:
            if (event.a < 0 || event.a > kWindowLimit || event.b < 0 || event.b > kWindowLimit)
                return "a window size out of range";
            return zero(event.c) && zero(event.d) ? "" : "a window size with a stray value";
        case ReplayEventKind::FocusLost:
            // Focus lost is the only kind that also requires the modifiers to be zero.
            return event.modifiers == 0 && zero(event.a) && zero(event.b) && zero(event.c) &&
                           zero(event.d)
                       ? ""
                       : "a focus event with a stray value";
    }
    return "an unknown kind of event";
}

// Reads in the order the format lays down: magic, version, clock rate, mission, options, then
// records until the closing one. Every read is preceded by a Has check, and the first problem
// found refuses the whole file.
ReplayReadResult ParseReplay(const std::uint8_t* bytes, std::size_t size) {
    Cursor in(bytes, size);
    if (!in.Has(sizeof kMagic) || std::memcmp(bytes, kMagic, sizeof kMagic) != 0)
        return Refuse("not a Zumbrel replay file");
    // Moves the cursor past the magic that memcmp has already compared.
    for (std::size_t i = 0; i < sizeof kMagic; ++i) in.U8();
    if (!in.Has(4)) return Refuse("truncated: the header ends early");
    const std::uint32_t version = in.U32();
    // Older files start at the main menu, so what they play depends on the player's progress.
    if (version < kVersion)
        return Refuse("format version " + std::to_string(version) +
                      " is older than this build reads (version " + std::to_string(kVersion) +
                      "): it does not say which mission it plays; record it again");
    if (version != kVersion)
        return Refuse("format version " + std::to_string(version) +
                      " is unknown to this build, which reads version " +
                      std::to_string(kVersion));
    if (!in.Has(8)) return Refuse("truncated: the header ends early");

    ReplayReadResult result;
    Replay& replay = result.replay;
    replay.ticksPerSecond = in.I64();
    // A positive rate keeps the products in `limit` positive, so the duration checks below compare
    // against sensible bounds.
    if (replay.ticksPerSecond <= 0)
        return Refuse("damaged: the clock rate " + std::to_string(replay.ticksPerSecond) +
                      " is not positive");
    if (!in.Has(2)) return Refuse("truncated: the header ends early");
    // A u16 length, low byte first, as PutText writes it.
    const std::size_t nameLength = in.U8() | (std::size_t{in.U8()} << 8);
    // One check covers both the name and the fixed 64-byte digest that follows it.
    if (!in.Has(nameLength + kDigestChars)) return Refuse("truncated: the header ends early");
    replay.missionFile.assign(reinterpret_cast<const char*>(bytes + in.Offset()), nameLength);
    for (std::size_t i = 0; i < nameLength; ++i) in.U8();
    replay.missionDigest.assign(reinterpret_cast<const char*>(bytes + in.Offset()), kDigestChars);
    for (std::size_t i = 0; i < kDigestChars; ++i) in.U8();
    const std::string missionProblem = CheckReplayMission(replay.missionFile, replay.missionDigest);
    if (!missionProblem.empty()) return Refuse("damaged: " + missionProblem + " in the header");
    if (!in.Has(2)) return Refuse("truncated: the header ends early");
    const std::size_t optionsLength = in.U8() | (std::size_t{in.U8()} << 8);
    if (!in.Has(optionsLength)) return Refuse("truncated: the header ends early");
    replay.options.assign(reinterpret_cast<const char*>(bytes + in.Offset()), optionsLength);
    in.Skip(optionsLength);
    const std::string optionsProblem = CheckReplayOptions(replay.options);
    if (!optionsProblem.empty()) return Refuse("damaged: " + optionsProblem + " in the header");
    // A multiplication that saturates at INT64_MAX instead of overflowing. At 1000 ticks a second
    // a frame may last 3,600,000 ticks and the whole recording 604,800,000.
    const auto limit = [&replay](std::int64_t seconds) {
        return replay.ticksPerSecond > INT64_MAX / seconds ? INT64_MAX
                                                           : replay.ticksPerSecond * seconds;
    };
    // Counts from the first byte after the options, so the lists are reserved once before any
    // record is decoded.
    const RecordCounts counts = CountRecords(bytes, size, in.Offset());
    replay.frames.reserve(counts.frames);
    replay.events.reserve(counts.events);
    const std::int64_t longestFrame = limit(kLongestFrameSeconds);
    const std::int64_t longestRecording = limit(kLongestRecordingSeconds);
    std::int64_t totalTicks = 0;

    while (true) {
        // A frame is appended only after all of its events, so the number held so far is also the
        // index of the frame being read.
        const std::size_t frameIndex = replay.frames.size();
        if (!in.Has(1))
            return Refuse("truncated: the recording stops after " + std::to_string(frameIndex) +
                          " frames without its closing record");
        const std::size_t recordStart = in.Offset();
        std::uint8_t tag = in.U8();
        // A path may only come once, after the last frame; the closing tag has to come straight
        // after it.
        if (tag == kPathTag) {
            const std::string problem = ReadPath(in, replay.path);
            if (!problem.empty()) return Refuse(problem);
            replay.hasPath = true;
            // The path is the last record before the closing one.
            if (!in.Has(1))
                return Refuse("truncated: the recording stops after its path without its "
                              "closing record");
            tag = in.U8();
            if (tag != kClosingTag)
                return Refuse("damaged: the best run's path is followed by the byte " +
                              std::to_string(tag) + " instead of the closing record");
        }
        if (tag == kClosingTag) {
            // Exactly 80 bytes must remain: two u64 counts and the 64-character digest. Fewer
            // means the file was cut; more means something was appended.
            if (in.Left() != kClosingBytes - 1) {
                if (in.Left() < kClosingBytes - 1)
                    return Refuse("truncated: the closing record ends early");
                return Refuse("damaged: " + std::to_string(in.Left() - (kClosingBytes - 1)) +
                              " bytes follow the closing record");
            }
            const std::uint64_t frames = in.U64();
            const std::uint64_t events = in.U64();
            if (frames != replay.frames.size() || events != replay.events.size())
                return Refuse("damaged: the closing record counts " + std::to_string(frames) +
                              " frames and " + std::to_string(events) + " events, the file holds " +
                              std::to_string(replay.frames.size()) + " and " +
                              std::to_string(replay.events.size()));
            // The checksum covers bytes 0 up to here, which is everything before the digest
            // itself, the same span the writer hashed.
            const std::size_t digestStart = in.Offset();
            Sha256 digest;
            digest.Add(bytes, digestStart);
            if (digest.HexDigest() !=
                std::string(reinterpret_cast<const char*>(bytes + digestStart), kDigestChars))
                return Refuse("damaged: the checksum does not match the contents");
            result.ok = true;
            return result;
        }
        if (tag != kFrameTag)
            return Refuse("damaged: a record begins with the unknown byte " +
                          std::to_string(tag) + Where(frameIndex, recordStart));
        // The tag has already been read; the remaining 12 bytes are the duration and the event
        // count.
        if (!in.Has(kFrameBytes - 1))
            return Refuse("truncated: frame " + std::to_string(frameIndex + 1) +
                          " ends early");
        ReplayFrame frame;
        frame.ticks = in.I64();
        frame.eventCount = in.U32();
        if (frame.ticks < 0 || frame.ticks > longestFrame)
            return Refuse("damaged: a frame lasting " + std::to_string(frame.ticks) + " ticks" +
                          Where(frameIndex, recordStart));
        // The total never passes longestRecording, so neither side can overflow.
        if (frame.ticks > longestRecording - totalTicks)
            return Refuse("damaged: the frames add up to more than a week" +
                          Where(frameIndex, recordStart));
        // After this addition totalTicks is still at most longestRecording.
        totalTicks += frame.ticks;
        // Dividing the bytes left guards against an announced count whose byte size would
        // overflow.
        if (in.Left() / kEventBytes < frame.eventCount)
            return Refuse("truncated: frame " + std::to_string(frameIndex + 1) + " announces " +
                          std::to_string(frame.eventCount) + " events that are not all there");
        for (std::uint32_t i = 0; i < frame.eventCount; ++i) {
            const std::size_t eventStart = in.Offset();
            ReplayEvent event;
            // The byte is cast without a check; CheckReplayEvent refuses kinds outside 1 to 9.
            event.kind = static_cast<ReplayEventKind>(in.U8());
            event.modifiers = in.U8();
            event.a = in.I32();
            event.b = in.I32();
            event.c = in.I32();
            event.d = in.I32();
            const std::string problem = CheckReplayEvent(event);
            if (!problem.empty())
                return Refuse("damaged: " + problem + Where(frameIndex, eventStart));
            replay.events.push_back(event);
        }
        replay.frames.push_back(frame);
    }
}

// Returns the ParseReplay result, or a refusal if the file's size cannot be learned, is too large,
// or the file cannot be opened or read whole.
ReplayReadResult ReadReplayFile(const std::string& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) return Refuse("cannot read it: " + error.message());
    // Checked before the buffer is allocated, so an oversized file never claims its size in
    // memory.
    if (size > kLargestFile)
        return Refuse("the file is too large for a replay: " + std::to_string(size) +
                      " bytes, where a replay has at most " + std::to_string(kLargestFile));
    std::ifstream file(path, std::ios::binary);
    if (!file) return Refuse("cannot open it");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // gcount shows a short read, for example when the file shrank after its size was taken.
    if (static_cast<std::uintmax_t>(file.gcount()) != size)
        return Refuse("cannot read it whole");
    return ParseReplay(bytes.data(), bytes.size());
}

// Requires the frames' eventCount values to add up to events.size(), since `next` walks the events
// list in step with the frames. The record order is header, frames, optional path, closing counts,
// then the hex digest of everything before it, which is what ParseReplay accepts.
std::vector<std::uint8_t> EncodeReplay(const Replay& replay) {
    std::vector<std::uint8_t> out = HeaderBytes(replay.ticksPerSecond, replay.missionFile,
                                                replay.missionDigest, replay.options);
    std::size_t next = 0;
    for (const ReplayFrame& frame : replay.frames) {
        const std::vector<std::uint8_t> record =
            FrameBytes(frame.ticks, replay.events.data() + next, frame.eventCount);
        out.insert(out.end(), record.begin(), record.end());
        next += frame.eventCount;
    }
    if (replay.hasPath) {
        const std::vector<std::uint8_t> path = PathBytes(replay.path);
        out.insert(out.end(), path.begin(), path.end());
    }
    const std::vector<std::uint8_t> closing =
        ClosingCounts(replay.frames.size(), replay.events.size());
    out.insert(out.end(), closing.begin(), closing.end());
    Sha256 digest;
    digest.Add(out.data(), out.size());
    const std::string hex = digest.HexDigest();
    out.insert(out.end(), hex.begin(), hex.end());
    return out;
}

// The mission and options are checked before anything is created, so a refusal leaves no part file
// behind. A stale part file from a cut-short run is truncated and overwritten.
bool ReplayWriter::Open(const std::string& targetPath, std::int64_t ticksPerSecond,
                        const std::string& missionFile, const std::string& missionDigest,
                        const std::string& options, std::string& error) {
    std::string problem = CheckReplayMission(missionFile, missionDigest);
    if (problem.empty()) problem = CheckReplayOptions(options);
    if (!problem.empty()) {
        error = "cannot record " + problem;
        return false;
    }
    path = targetPath;
    partPath = targetPath + ".part";
    out = std::make_unique<std::ofstream>(partPath, std::ios::binary | std::ios::trunc);
    if (!*out) {
        out.reset();
        error = "cannot create " + partPath;
        return false;
    }
    // A fresh digest and zeroed counts let a writer be opened again after Close. The header goes
    // through Put so that it is hashed as well.
    digest = std::make_unique<Sha256>();
    frames = events = 0;
    const std::vector<std::uint8_t> header =
        HeaderBytes(ticksPerSecond, missionFile, missionDigest, options);
    Put(header.data(), header.size());
    return true;
}

// Hashes and writes the same bytes, keeping the running digest equal to the bytes written so far;
// it needs Open to have succeeded.
void ReplayWriter::Put(const std::uint8_t* bytes, std::size_t count) {
    digest->Add(bytes, count);
    out->write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(count));
}

void ReplayWriter::WriteFrame(std::int64_t ticks, const std::vector<ReplayEvent>& frameEvents) {
    // Frames given while no recording is open are dropped silently.
    if (out == nullptr) return;
    const std::vector<std::uint8_t> record =
        FrameBytes(ticks, frameEvents.data(), frameEvents.size());
    Put(record.data(), record.size());
    // What a recording cut short leaves behind shows how far it came.
    out->flush();
    // These counts go into the closing record, which ParseReplay compares against the frames and
    // events it finds.
    ++frames;
    events += frameEvents.size();
}

bool ReplayWriter::Close(std::string& error) {
    if (out == nullptr) {
        error = "no recording is open";
        return false;
    }
    const std::vector<std::uint8_t> closing = ClosingCounts(frames, events);
    Put(closing.data(), closing.size());
    const std::string hex = digest->HexDigest();
    // The hex digest is written directly rather than through Put, since the checksum covers only
    // the bytes before it.
    out->write(hex.data(), static_cast<std::streamsize>(hex.size()));
    out->flush();
    // Stream failure flags stay set once raised, so this also catches any earlier failed write,
    // not only the last one.
    const bool written = static_cast<bool>(*out);
    // Destroying the stream closes the file, so it is complete on disk before it is renamed;
    // IsOpen is false from here on, even if the rename below fails and the part file remains.
    out.reset();
    if (!written) {
        error = "cannot write " + partPath;
        return false;
    }
    std::error_code renameError;
    // For a regular file, std::filesystem::rename replaces an existing file at `path`, so a new
    // whole recording takes the place of an older one in a single step.
    std::filesystem::rename(partPath, path, renameError);
    if (renameError) {
        error = "cannot rename " + partPath + " to " + path + ": " + renameError.message();
        return false;
    }
    return true;
}
