// SPDX-License-Identifier: GPL-3.0-or-later
// A WAV file checked before any decoder sees it. The RIFF/WAVE chunk structure is walked with
// every size compared against the bytes actually there, and a sound file is accepted only as
// uncompressed PCM, 8 or 16 bits, mono or stereo, with at least one whole sample frame. What
// passes is rebuilt as a minimal canonical image (a 44-byte header and the sample frames), so
// the decoder that gets it never meets a size field that was not checked.
//
// The RIFF size field is not trusted (many writers leave it wrong); chunks past the data chunk
// are ignored. Nothing is allocated beyond the file's own size, and files above
// `kMaxFileBytes` are refused unread. Pure C++: no audio library is involved.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class WavImage {
public:
    enum class Problem {
        None,
        Unreadable,   // missing or cannot be opened or read
        TooLarge,     // file beyond kMaxFileBytes
        NotWave,      // no RIFF/WAVE header (also an empty file)
        Truncated,    // a chunk, or the sample data, runs past the end of the file
        Unsupported,  // not PCM, or not 8/16 bits mono/stereo, or an absurd sample rate
        NoSamples,    // no fmt or data chunk, or not one whole sample frame
    };

    static constexpr std::size_t kMaxFileBytes = 64u * 1024u * 1024u;
    static constexpr std::size_t kCanonicalHeaderBytes = 44;

    static WavImage FromBytes(const std::uint8_t* data, std::size_t size);
    static WavImage FromFile(const std::string& path);

    bool Valid() const { return problem == Problem::None; }
    Problem GetProblem() const { return problem; }
    // One line on what is wrong; empty when valid.
    const std::string& Error() const { return error; }

    // The canonical image (header and frames); empty when not valid.
    const std::vector<std::uint8_t>& Bytes() const { return bytes; }
    int Channels() const { return channels; }
    int BitsPerSample() const { return bitsPerSample; }
    int SampleRate() const { return sampleRate; }
    std::size_t SampleBytes() const { return bytes.empty() ? 0 : bytes.size() - kCanonicalHeaderBytes; }

private:
    static WavImage Failure(Problem why, std::string what);

    Problem problem = Problem::None;
    std::string error;
    std::vector<std::uint8_t> bytes;
    int channels = 0;
    int bitsPerSample = 0;
    int sampleRate = 0;
};
