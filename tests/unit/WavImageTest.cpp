// SPDX-License-Identifier: GPL-3.0-or-later
// The WAV check that stands before ALUT: sound files pass as their canonical image, damaged
// ones are refused with the reason, and no size field is believed beyond the bytes there.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "assets/WavImage.h"
#include "support/ScratchDirectory.h"
#include "support/WavBytes.h"

namespace {

using Problem = WavImage::Problem;

// The string supplies both the bytes and the length, so embedded zero bytes such as pad bytes
// count toward the size.
WavImage Check(const std::string& bytes) {
    return WavImage::FromBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// Writes the tag, the 32-bit body length and then the body, with no pad byte; the cases that need
// a pad after an odd-sized body add it themselves.
std::string Chunk(const std::string& tag, const std::string& body) {
    std::string out = tag;
    AppendU32(out, static_cast<std::uint32_t>(body.size()));
    return out + body;
}

// "RIFF" <size> "WAVE" and the given chunks.
std::string Riff(const std::string& chunks) {
    // The RIFF size covers the four bytes of "WAVE" plus every chunk after it, hence the added 4.
    std::string out = "RIFF";
    AppendU32(out, static_cast<std::uint32_t>(4 + chunks.size()));
    return out + "WAVE" + chunks;
}

// Byte rate and block align are derived from the other fields: mono 16-bit at 44100 gives 88200
// bytes a second and a 2-byte block. Any extra bytes go inside the fmt body, which makes an
// extended fmt chunk.
std::string Fmt(int format, int channels, int rate, int bits, const std::string& extra = "") {
    std::string body;
    AppendU16(body, static_cast<std::uint16_t>(format));
    AppendU16(body, static_cast<std::uint16_t>(channels));
    AppendU32(body, static_cast<std::uint32_t>(rate));
    AppendU32(body, static_cast<std::uint32_t>(rate * channels * bits / 8));
    AppendU16(body, static_cast<std::uint16_t>(channels * bits / 8));
    AppendU16(body, static_cast<std::uint16_t>(bits));
    return Chunk("fmt ", body + extra);
}

const std::string kSamples = SineSamples(441, 0.01);  // 441 mono 16-bit frames

}  // namespace

TEST(WavImage, SoundFilesBecomeTheirCanonicalImage) {
    // 0x80 is the silent level for unsigned 8-bit samples; 400 bytes make 200 stereo frames.
    const std::string stereo8(400, '\x80');
    struct Case {
        const char* what;
        std::string file;
        std::string canonical;  // what ALUT gets
    };
    // Each file must come out as the plain two-chunk file. In the trailing-data case, kSamples
    // plus "x" is 883 bytes: 441 two-byte frames and one stray byte, which is dropped along with
    // the pad byte and the junk chunk.
    const Case cases[] = {
        {"canonical mono 16-bit", WavFile(kSamples), WavFile(kSamples)},
        {"stereo 8-bit at 22050 Hz", WavFile(stereo8, 2, 8, 22050), WavFile(stereo8, 2, 8, 22050)},
        {"a wrong RIFF size is ignored",
         "RIFF\xff\xff\xff\xff" + WavFile(kSamples).substr(8), WavFile(kSamples)},
        {"an odd-sized LIST chunk before fmt, with its pad byte, and an extended fmt",
         Riff(Chunk("LIST", "abc") + std::string(1, '\0') + Fmt(1, 1, 44100, 16, std::string(2, '\0')) +
              Chunk("data", kSamples)),
         WavFile(kSamples)},
        {"chunks after the data chunk and a trailing partial frame are dropped",
         Riff(Fmt(1, 1, 44100, 16) + Chunk("data", kSamples + "x") + std::string(1, '\0') +
              Chunk("junk", "123456")),
         WavFile(kSamples)},
    };
    for (const Case& c : cases) {
        const WavImage image = Check(c.file);
        ASSERT_TRUE(image.Valid()) << c.what << ": " << image.Error();
        EXPECT_EQ(std::string(image.Bytes().begin(), image.Bytes().end()), c.canonical) << c.what;
        // The image is exactly the canonical header and the samples, so nothing from other chunks
        // survives.
        EXPECT_EQ(image.Bytes().size(), WavImage::kCanonicalHeaderBytes + image.SampleBytes()) << c.what;
    }
    const WavImage stereo = Check(WavFile(stereo8, 2, 8, 22050));
    EXPECT_EQ(stereo.Channels(), 2);
    EXPECT_EQ(stereo.BitsPerSample(), 8);
    EXPECT_EQ(stereo.SampleRate(), 22050);
    EXPECT_EQ(stereo.SampleBytes(), 400u);
}

TEST(WavImage, DamagedFilesAreRefusedWithTheirReason) {
    const std::string good = WavFile(kSamples);
    struct Case {
        const char* what;
        std::string file;
        Problem problem;
    };
    // NotWave covers a missing or wrong RIFF/WAVE header; Truncated covers any declared size that
    // runs past the bytes present. Unsupported is a readable fmt outside what is accepted, and
    // NoSamples is a missing fmt or data chunk or less than one whole frame. For example, "ab" in
    // stereo 16-bit is 2 bytes against a 4-byte frame.
    const Case cases[] = {
        {"zero length", "", Problem::NotWave},
        {"header only partly there", good.substr(0, 10), Problem::NotWave},
        {"wrong header", "RIFX" + good.substr(4), Problem::NotWave},
        {"not WAVE", good.substr(0, 8) + "AVI " + good.substr(12), Problem::NotWave},
        {"cut in the middle of the samples", good.substr(0, good.size() - 1), Problem::Truncated},
        {"huge declared data size", WavFile(kSamples, 1, 16, 44100, 0xffffffffLL), Problem::Truncated},
        {"chunk before fmt runs past the end", Riff(Chunk("LIST", "abc").substr(0, 9)), Problem::Truncated},
        {"huge chunk before fmt", Riff("LIST\xff\xff\xff\x7f" + Fmt(1, 1, 44100, 16)), Problem::Truncated},
        {"fmt chunk too short", Riff(Chunk("fmt ", std::string("\x01\0\x01\0", 4)) + Chunk("data", kSamples)),
         Problem::Truncated},
        {"floating-point samples", WavFile(kSamples, 1, 16, 44100, -1, 3), Problem::Unsupported},
        {"24-bit samples", Riff(Fmt(1, 1, 44100, 24) + Chunk("data", "abcdef")), Problem::Unsupported},
        {"three channels", Riff(Fmt(1, 3, 44100, 16) + Chunk("data", "abcdef")), Problem::Unsupported},
        {"sample rate 0", Riff(Fmt(1, 1, 0, 16) + Chunk("data", kSamples)), Problem::Unsupported},
        {"no fmt chunk", Riff(Chunk("data", kSamples)), Problem::NoSamples},
        {"no data chunk", Riff(Fmt(1, 1, 44100, 16)), Problem::NoSamples},
        {"empty data chunk", WavFile(""), Problem::NoSamples},
        {"less than one frame", WavFile("ab", 2, 16), Problem::NoSamples},
    };
    for (const Case& c : cases) {
        const WavImage image = Check(c.file);
        EXPECT_EQ(image.GetProblem(), c.problem) << c.what << ": " << image.Error();
        EXPECT_FALSE(image.Valid()) << c.what;
        EXPECT_FALSE(image.Error().empty()) << c.what;
        // A refused image holds no bytes at all, so no partial data can reach ALUT.
        EXPECT_TRUE(image.Bytes().empty()) << c.what;
    }
}

TEST(WavImage, FilesAreReadWholeButNeverBeyondTheSizeLimit) {
    ScratchDirectory scratch;
    scratch.WriteFile("tone.wav", WavFile(kSamples));
    EXPECT_TRUE(WavImage::FromFile("tone.wav").Valid());
    EXPECT_EQ(WavImage::FromFile("missing.wav").GetProblem(), Problem::Unreadable);
    // A directory with a sound file's name must be reported as Unreadable rather than read.
    std::filesystem::create_directory("folder.wav");
    EXPECT_EQ(WavImage::FromFile("folder.wav").GetProblem(), Problem::Unreadable);
    // A sparse file: refused by its size before anything is read or allocated.
    scratch.WriteFile("huge.wav", WavFile(kSamples));
    // One byte over kMaxFileBytes checks the limit at its exact boundary.
    std::filesystem::resize_file("huge.wav", WavImage::kMaxFileBytes + 1);
    EXPECT_EQ(WavImage::FromFile("huge.wav").GetProblem(), Problem::TooLarge);
}
