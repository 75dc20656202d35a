// SPDX-License-Identifier: GPL-3.0-or-later
// Replay files: what is written reads back the same, and a file that is cut short, changed or
// from another version is refused whole, with a message that says why.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/ReplayFile.h"
#include "app/Sha256.h"
#include "support/ScratchDirectory.h"

namespace {

using Kind = ReplayEventKind;
using Bytes = std::vector<std::uint8_t>;

// Builds one event; c, d and the modifier bits default to zero, so most events give only a and b.
// The damage tests also pass it values out of range to see the reader refuse them.
ReplayEvent Event(Kind kind, std::int32_t a, std::int32_t b, std::int32_t c = 0,
                  std::int32_t d = 0, std::uint8_t modifiers = 0) {
    ReplayEvent event;
    event.kind = kind;
    event.modifiers = modifiers;
    event.a = a;
    event.b = b;
    event.c = c;
    event.d = d;
    return event;
}

// These three lines come to 50 bytes (10 + 22 + 18), which is where kFirstFrame's 50 comes from.
// Each line must be one the build reads, since an unknown option or key name is refused.
const std::string kOptions = "FORWARD=z\nMOUSE_SENSITIVITY=0.5\nINVERT_MOUSE_Y=ON\n";

// Three frames, one without input, and every kind of event.
Replay Sample() {
    Replay replay;
    // The clock runs at a billion ticks per second, so the frames below last 16 ms, nothing and 33
    // ms.
    replay.ticksPerSecond = 1000000000;
    replay.missionFile = "Data/Mission/kitchen.txt";
    // The checksum is 64 lowercase hex digits; the test at 699 shows an uppercase digit is
    // refused.
    replay.missionDigest = std::string(32, 'a') + std::string(32, '7');
    replay.options = kOptions;
    // Each frame is {ticks, eventCount}. The counts 3 + 0 + 7 add up to the 10 events below, which
    // are shared out in order: frame 1 takes events 0 to 2, frame 3 takes events 3 to 9. The
    // closing record repeats these totals (3 frames, 10 events).
    replay.frames = {{16000000, 3}, {0, 0}, {33000000, 7}};
    // Every value here lies inside the reader's ranges, such as modifier bits 1, 6 and 2 and the
    // pointer at (-3, 9999). Compare badEvents below, where modifier bit 8 or a pointer at 1 << 21
    // is refused.
    replay.events = {Event(Kind::WindowSize, 640, 480),
                     Event(Kind::KeyDown, 'w', 320, 240, 0, 1),
                     Event(Kind::SpecialDown, 102, -5, 700, 0, 6),
                     Event(Kind::KeyUp, 'w', 320, 240),
                     Event(Kind::SpecialUp, 102, 0, 0),
                     Event(Kind::MouseButton, 0, 0, 10, 20, 2),
                     Event(Kind::MouseButton, 0, 1, 10, 20),
                     Event(Kind::Motion, 11, 21),
                     Event(Kind::PassiveMotion, -3, 9999),
                     Event(Kind::FocusLost, 0, 0)};
    return replay;
}

// The frame sizes are asserted before the loop, so the indexing never runs past the shorter list.
// Frames are compared field by field so a failure names its frame; events and path points are
// compared as whole lists.
void ExpectSameReplay(const Replay& read, const Replay& written) {
    EXPECT_EQ(read.ticksPerSecond, written.ticksPerSecond);
    ASSERT_EQ(read.frames.size(), written.frames.size());
    for (std::size_t i = 0; i < read.frames.size(); ++i) {
        EXPECT_EQ(read.frames[i].ticks, written.frames[i].ticks) << "frame " << i;
        EXPECT_EQ(read.frames[i].eventCount, written.frames[i].eventCount) << "frame " << i;
    }
    EXPECT_EQ(read.events, written.events);
    EXPECT_EQ(read.missionFile, written.missionFile);
    EXPECT_EQ(read.missionDigest, written.missionDigest);
    EXPECT_EQ(read.options, written.options);
    EXPECT_EQ(read.hasPath, written.hasPath);
    EXPECT_EQ(read.path.seconds, written.path.seconds);
    EXPECT_EQ(read.path.points, written.path.points);
}

// The sample as a best run: its time and the mosquito's place after each frame.
Replay BestRunSample() {
    Replay run = Sample();
    run.hasPath = true;
    run.path.seconds = 0.049;
    run.path.points = {{0.0f, 1.0f, 2.0f, 3.0f}, {0.0f, 1.5f, 2.0f, 3.0f}, {0.049f, -4.0f, 0.5f, 8.25f}};
    return run;
}

// Passes the vector's buffer and size straight through, so the "empty" case reaches the parser
// with a size of 0.
ReplayReadResult Parse(const Bytes& bytes) { return ParseReplay(bytes.data(), bytes.size()); }

// A file whose checksum fits its (changed) contents, as a careless tool would write it.
Bytes Rehashed(Bytes bytes) {
    // The file ends with kDigestChars hex digits of a SHA-256 over every byte before them.
    // Recomputing it makes a changed file pass the checksum, so the reader's own field checks must
    // be the ones to catch the change.
    const std::size_t digestAt = bytes.size() - replay_format::kDigestChars;
    Sha256 digest;
    digest.Add(bytes.data(), digestAt);
    const std::string hex = digest.HexDigest();
    std::copy(hex.begin(), hex.end(), bytes.begin() + static_cast<std::ptrdiff_t>(digestAt));
    return bytes;
}

void PutU32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    // Writes the value lowest byte first; at() throws rather than writing past the end. For
    // example, 3 at offset 8 becomes 03 00 00 00, the format version in DamageIsNamed.
    for (int i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

// Offsets in the sample's encoding.
constexpr std::size_t kNameAt = replay_format::kHeaderBytes + 2;
constexpr std::size_t kOptionsAt = kNameAt + 24 + replay_format::kDigestChars + 2;
// The sample's options are 50 bytes long.
constexpr std::size_t kFirstFrame = kOptionsAt + 50;
// From the messages below, kFirstFrame works out to byte 162 and a frame record to 13 bytes (frame
// 169 starts at 162 + 168 × 13 = 2346). The record's event count sits 9 bytes after its tag, so
// kFirstEvent is 175.
constexpr std::size_t kFirstEvent = kFirstFrame + replay_format::kFrameBytes;

}  // namespace

// Round trips the plain sample and the best run with its path, then a recording with no frames,
// which still carries a closing record and so reads as whole.
TEST(ReplayFile, WhatIsWrittenReadsBackTheSame) {
    const Replay sample = Sample();
    const Bytes bytes = EncodeReplay(sample);
    const ReplayReadResult read = Parse(bytes);
    ASSERT_TRUE(read.ok) << read.error;
    ExpectSameReplay(read.replay, sample);

    const Replay best = BestRunSample();
    const ReplayReadResult bestRead = Parse(EncodeReplay(best));
    ASSERT_TRUE(bestRead.ok) << bestRead.error;
    ExpectSameReplay(bestRead.replay, best);

    // The empty recording (the program left before its first frame) is whole too.
    Replay empty = Sample();
    empty.frames.clear();
    empty.events.clear();
    const ReplayReadResult none = Parse(EncodeReplay(empty));
    ASSERT_TRUE(none.ok) << none.error;
    EXPECT_TRUE(none.replay.frames.empty());
}

TEST(ReplayFile, TheWriterFillsAPartFileAndPutsItInPlaceWhenClosed) {
    ScratchDirectory scratch;
    const Replay sample = Sample();
    ReplayWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Open("play.zrp", sample.ticksPerSecond, sample.missionFile,
                            sample.missionDigest, sample.options, error))
        << error;
    std::size_t next = 0;
    for (const ReplayFrame& frame : sample.frames) {
        // Hands each frame its own slice of the shared event list, from next to next + eventCount.
        writer.WriteFrame(frame.ticks, {sample.events.begin() + static_cast<std::ptrdiff_t>(next),
                                        sample.events.begin() +
                                            static_cast<std::ptrdiff_t>(next + frame.eventCount)});
        next += frame.eventCount;
    }
    // Until Close, only the .part file exists. It has no closing record yet, so reading it reports
    // truncation instead of a shorter replay.
    EXPECT_FALSE(std::filesystem::exists("play.zrp")) << "in place before it is whole";
    const ReplayReadResult unfinished = ReadReplayFile("play.zrp.part");
    EXPECT_FALSE(unfinished.ok);
    EXPECT_NE(unfinished.error.find("truncated"), std::string::npos) << unfinished.error;

    ASSERT_TRUE(writer.Close(error)) << error;
    EXPECT_FALSE(std::filesystem::exists("play.zrp.part"));
    const std::string written = scratch.ReadFile("play.zrp");
    const Bytes encoded = EncodeReplay(sample);
    // The writer's file must be byte for byte what EncodeReplay gives for the same replay.
    EXPECT_EQ(Bytes(written.begin(), written.end()), encoded);
    const ReplayReadResult read = ReadReplayFile("play.zrp");
    ASSERT_TRUE(read.ok) << read.error;
    ExpectSameReplay(read.replay, sample);

    const ReplayReadResult missing = ReadReplayFile("nowhere.zrp");
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.error.find("cannot read"), std::string::npos) << missing.error;

    ReplayWriter blocked;
    // The folder does not exist, so Open must fail and explain why.
    EXPECT_FALSE(blocked.Open("no/such/folder/play.zrp", 1000, sample.missionFile,
                              sample.missionDigest, sample.options, error));
    EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
}

// The size is checked before anything is read. One byte over the cap is refused with both numbers;
// a zero-filled file exactly at the cap is read and then refused for what it holds.
TEST(ReplayFile, AFileBeyondTheCapIsRefusedUnreadAndReadingLeavesNoSpareRoom) {
    ScratchDirectory scratch;
    // Sparse files: their size costs no disk.
    const auto sized = [&scratch](const char* name, std::uintmax_t size) {
        scratch.WriteFile(name, "");
        std::filesystem::resize_file(name, size);
        return ReadReplayFile(name);
    };
    const ReplayReadResult over = sized("over.zrp", replay_format::kLargestFile + 1);
    EXPECT_FALSE(over.ok);
    EXPECT_EQ(over.error, "the file is too large for a replay: " +
                              std::to_string(replay_format::kLargestFile + 1) +
                              " bytes, where a replay has at most " +
                              std::to_string(replay_format::kLargestFile));
    // At the cap the file is read, and judged by what it holds.
    const ReplayReadResult at = sized("at.zrp", replay_format::kLargestFile);
    EXPECT_EQ(at.error, "not a Zumbrel replay file");

    // Mostly empty frames, the densest a recording gets, and frames with input: the lists hold
    // what the file holds and no more, so reading keeps about twice the file at most.
    Replay replay = Sample();
    replay.ticksPerSecond = 1000;
    replay.events.clear();
    replay.frames.assign(100000, ReplayFrame{16, 0});
    for (std::size_t i = 0; i < replay.frames.size(); i += 97) {
        replay.frames[i].eventCount = 2;
        replay.events.push_back(Event(Kind::PassiveMotion, 1, 2));
        replay.events.push_back(Event(Kind::KeyDown, 'w', 1, 2));
    }
    const Bytes bytes = EncodeReplay(replay);
    const ReplayReadResult read = Parse(bytes);
    ASSERT_TRUE(read.ok) << read.error;
    ExpectSameReplay(read.replay, replay);
    EXPECT_EQ(read.replay.frames.capacity(), read.replay.frames.size());
    EXPECT_EQ(read.replay.events.capacity(), read.replay.events.size());
}

// Every prefix of the best run, down to zero bytes, must be refused with a message. So must each
// single change of the lowest or highest bit of any byte, the checksum digits included.
TEST(ReplayFile, EveryCutAndEveryChangedByteIsRefused) {
    const Bytes whole = EncodeReplay(BestRunSample());
    for (std::size_t length = 0; length < whole.size(); ++length) {
        const ReplayReadResult read = Parse(Bytes(whole.begin(), whole.begin() + length));
        EXPECT_FALSE(read.ok) << "cut to " << length << " bytes";
        EXPECT_FALSE(read.error.empty());
    }
    for (std::size_t at = 0; at < whole.size(); ++at) {
        for (std::uint8_t flip : {0x01, 0x80}) {
            Bytes changed = whole;
            changed[at] ^= flip;
            EXPECT_FALSE(Parse(changed).ok) << "byte " << at << " changed by " << int{flip};
        }
    }
}

// Each case must be refused with exactly this message. The Rehashed cases get past the checksum to
// reach the check named.
TEST(ReplayFile, DamageIsNamed) {
    const Bytes whole = EncodeReplay(Sample());
    struct Case {
        const char* what;
        Bytes bytes;
        const char* message;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}, "not a Zumbrel replay file"});
    cases.push_back({"text", Bytes{'S', 'T', 'A', 'R', 'T', '\n', 'E', 'N', 'D', '\n'},
                     "not a Zumbrel replay file"});
    // Cutting at kFirstFrame keeps the whole header but no frame and no closing record.
    cases.push_back({"header only", Bytes(whole.begin(), whole.begin() + kFirstFrame),
                     "truncated: the recording stops after 0 frames without its closing record"});
    // Five bytes into the first event: frame 1's header promised three events.
    cases.push_back({"cut in the first event", Bytes(whole.begin(), whole.begin() + kFirstEvent + 5),
                     "truncated: frame 1 announces 3 events that are not all there"});
    cases.push_back({"cut in the digest", Bytes(whole.begin(), whole.end() - 1),
                     "truncated: the closing record ends early"});

    Bytes version = whole;
    // The format version is at byte 8; this build reads version 2 and tells newer apart from
    // older.
    PutU32(version, 8, 3);
    cases.push_back({"next version", version,
                     "format version 3 is unknown to this build, which reads version 2"});
    Bytes older = whole;
    PutU32(older, 8, 1);
    cases.push_back({"older version", older,
                     "format version 1 is older than this build reads (version 2): it does not "
                     "say which mission it plays; record it again"});
    Bytes name = whole;
    name.at(kNameAt + 4) = '\n';
    cases.push_back({"mission name", Rehashed(name),
                     "damaged: a mission name with a byte that is not printable in the header"});
    Bytes digestText = whole;
    // An uppercase hex digit at the checksum's first character is enough to be refused.
    digestText.at(kNameAt + 24) = 'A';
    cases.push_back({"mission checksum", Rehashed(digestText),
                     "damaged: a mission checksum that is not 64 hex digits in the header"});
    cases.push_back({"cut in the mission name", Bytes(whole.begin(), whole.begin() + kNameAt + 3),
                     "truncated: the header ends early"});

    // The options: cut short, a byte no options file holds, a line this build does not take
    // (it would replay the run with another option than it had), longer than allowed.
    cases.push_back({"cut in the options", Bytes(whole.begin(), whole.begin() + kOptionsAt + 7),
                     "truncated: the header ends early"});
    Bytes optionsByte = whole;
    // A carriage return is refused: only '\n' counts as a line end in the options.
    optionsByte.at(kOptionsAt + 9) = '\r';
    cases.push_back({"options byte", Rehashed(optionsByte),
                     "damaged: options with a byte that is neither printable nor a line end in "
                     "the header"});
    Replay unknownOption = Sample();
    unknownOption.options = "FORWARD=z\nTURBO=ON\n";
    // Encoded afresh, so the checksum fits; only the option parser can object.
    cases.push_back({"unknown option", EncodeReplay(unknownOption),
                     "damaged: options this build does not read (line 2: unknown option TURBO) "
                     "in the header"});
    Replay badKey = Sample();
    badKey.options = "FORWARD=NUMPAD_9\n";
    cases.push_back({"unknown key", EncodeReplay(badKey),
                     "damaged: options this build does not read (line 1: no key is called "
                     "\"NUMPAD_9\") in the header"});
    Replay longOptions = Sample();
    // kLongestOptions x's plus '#' and '\n': two bytes over the limit, 4098 in all.
    longOptions.options = "#" + std::string(replay_format::kLongestOptions, 'x') + "\n";
    cases.push_back({"long options", EncodeReplay(longOptions),
                     "damaged: options of 4098 bytes in the header"});

    Bytes trailing = whole;
    trailing.push_back('\n');
    cases.push_back({"a line end after the end", trailing, "damaged: 1 bytes follow the closing record"});

    Bytes digest = whole;
    // The last digit swaps between '0' and '1', so it stays hex but no longer matches the
    // contents.
    digest.back() = digest.back() == '0' ? '1' : '0';
    cases.push_back({"digest", digest, "damaged: the checksum does not match the contents"});

    Bytes counts = whole;
    // The closing record's frame count begins right after its tag byte; 4 replaces the low byte of
    // 3.
    counts.at(whole.size() - replay_format::kClosingBytes + 1) = 4;
    cases.push_back({"frame count", Rehashed(counts),
                     "damaged: the closing record counts 4 frames and 10 events, the file holds 3 and 10"});

    Bytes tag = whole;
    // 'G' is byte 71 at offset 162, where frame 1's tag should be.
    tag[kFirstFrame] = 'G';
    cases.push_back({"record tag", Rehashed(tag),
                     "damaged: a record begins with the unknown byte 71 (frame 1, byte 162)"});

    // A best run's path: points out of order or not numbers, a path cut short or followed by
    // something else than the closing record.
    Replay pathBack = BestRunSample();
    pathBack.path.points[2].seconds = -1.0f;
    cases.push_back({"path back in time", EncodeReplay(pathBack),
                     "damaged: the best run's path goes back in time at point 3"});
    Replay notANumber = BestRunSample();
    notANumber.path.points[1].y = std::nanf("");
    cases.push_back({"path point", EncodeReplay(notANumber),
                     "damaged: point 2 of the best run's path is not a number"});
    Replay slowest = BestRunSample();
    slowest.path.seconds = 1e12;
    cases.push_back({"path time", EncodeReplay(slowest),
                     "damaged: the best run's time is out of range"});
    const Bytes best = EncodeReplay(BestRunSample());
    // The path block is 13 bytes (tag, time, point count) followed by three points of 16 bytes,
    // just before the closing record; its point count sits 9 bytes in.
    const std::size_t pathAt = best.size() - replay_format::kClosingBytes - 3 * 16 - 13;
    Bytes manyPoints = best;
    PutU32(manyPoints, pathAt + 9, 9);
    cases.push_back({"path count", Rehashed(manyPoints),
                     "truncated: the best run's path announces 9 points that are not all there"});
    Bytes afterPath = best;
    // 'F' (70) stands where the closing record's tag belongs.
    afterPath.at(best.size() - replay_format::kClosingBytes) = 'F';
    cases.push_back({"after the path", Rehashed(afterPath),
                     "damaged: the best run's path is followed by the byte 70 instead of the "
                     "closing record"});

    Bytes many = whole;
    // The largest count is reported as truncation, which shows the reader weighs the count against
    // the bytes that are left.
    PutU32(many, kFirstFrame + 9, 0xFFFFFFFFu);
    cases.push_back({"event count", Rehashed(many),
                     "truncated: frame 1 announces 4294967295 events that are not all there"});

    // Values out of range under a checksum that fits them: what a writer with a fault of its
    // own would leave. Each names the frame and the byte where its event starts.
    struct BadEvent {
        ReplayEvent event;
        const char* message;
    };
    // Each bad event replaces events[3], the first event of frame 3. That is byte 255: 175 + 3 ×
    // 18 for frame 1's events + 2 × 13 for the headers of frames 2 and 3.
    const BadEvent badEvents[] = {
        {Event(Kind::KeyDown, 300, 0, 0), "a key beyond one byte"},
        {Event(Kind::KeyUp, 'a', 0, 0, 7), "a key event with a stray value"},
        {Event(Kind::KeyDown, 'a', 0, 0, 0, 8), "unknown modifier bits"},
        {Event(Kind::SpecialDown, -1, 0, 0), "a special key code out of range"},
        {Event(Kind::MouseButton, 0, 2, 0, 0), "a mouse button neither down nor up"},
        {Event(Kind::MouseButton, 40, 0, 0, 0), "a mouse button out of range"},
        {Event(Kind::Motion, 1 << 21, 0), "a pointer far off screen"},
        {Event(Kind::PassiveMotion, 0, 0, 1), "a motion event with a stray value"},
        {Event(Kind::WindowSize, 640, -1), "a window size out of range"},
        {Event(Kind::FocusLost, 0, 0, 0, 1), "a focus event with a stray value"},
        {Event(Kind::FocusLost, 0, 0, 0, 0, 1), "a focus event with a stray value"},
        {Event(static_cast<Kind>(10), 0, 0), "an unknown kind of event"},
        {Event(static_cast<Kind>(0), 0, 0), "an unknown kind of event"},
    };
    // Frame 3's first event: after frame 1 with its three events and the headers of frames 2
    // (without events) and 3.
    const std::size_t eventAt =
        kFirstEvent + 3 * replay_format::kEventBytes + 2 * replay_format::kFrameBytes;
    for (const BadEvent& bad : badEvents) {
        Replay replay = Sample();
        replay.events[3] = bad.event;
        const ReplayReadResult read = Parse(EncodeReplay(replay));
        EXPECT_FALSE(read.ok) << bad.message;
        EXPECT_EQ(read.error, std::string("damaged: ") + bad.message + " (frame 3, byte " +
                                  std::to_string(eventAt) + ")");
    }

    Replay backwards = Sample();
    // Frame 2 starts at 229, which is 175 + 3 × 18 after frame 1's three 18-byte events.
    backwards.frames[1].ticks = -1;
    cases.push_back({"negative duration", EncodeReplay(backwards),
                     "damaged: a frame lasting -1 ticks (frame 2, byte 229)"});
    Replay stalled = Sample();
    // 3601 seconds, one past the hour a frame may last.
    stalled.frames[1].ticks = stalled.ticksPerSecond * 3601;
    cases.push_back({"over an hour", EncodeReplay(stalled),
                     "damaged: a frame lasting 3601000000000 ticks (frame 2, byte 229)"});
    Replay week = Sample();
    week.ticksPerSecond = 1000;
    week.events.clear();
    // 169 hour-long frames: the total passes a week (168 hours) at the last one, which starts at
    // 162 + 168 × 13 = 2346.
    week.frames.assign(7 * 24 + 1, ReplayFrame{3600 * 1000, 0});
    cases.push_back({"longer than a week", EncodeReplay(week),
                     "damaged: the frames add up to more than a week (frame 169, byte 2346)"});
    Replay noClock = Sample();
    // A clock rate of zero is refused on its own message, with no frame or byte named.
    noClock.ticksPerSecond = 0;
    cases.push_back({"no clock", EncodeReplay(noClock), "damaged: the clock rate 0 is not positive"});

    for (const Case& c : cases) {
        const ReplayReadResult read = Parse(c.bytes);
        EXPECT_FALSE(read.ok) << c.what;
        EXPECT_EQ(read.error, c.message) << c.what;
    }
}
