// SPDX-License-Identifier: GPL-3.0-or-later
// WAV files made in the test: PCM tones and the byte images of damaged files.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

// Little-endian fields appended to a byte string.
inline void AppendU32(std::string& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>(value >> shift));
}
inline void AppendU16(std::string& out, std::uint16_t value) {
    out.push_back(static_cast<char>(value));
    out.push_back(static_cast<char>(value >> 8));
}

// A canonical PCM file around `samples` (already interleaved for `channels`); the sizes are
// the true ones unless `declaredDataBytes` overrides the data chunk's.
inline std::string WavFile(const std::string& samples, int channels = 1, int bits = 16,
                           int rate = 44100, std::int64_t declaredDataBytes = -1,
                           std::uint16_t format = 1) {
    const int frameBytes = channels * bits / 8;
    std::string out = "RIFF";
    AppendU32(out, static_cast<std::uint32_t>(36 + samples.size()));
    out += "WAVEfmt ";
    AppendU32(out, 16);
    AppendU16(out, format);
    AppendU16(out, static_cast<std::uint16_t>(channels));
    AppendU32(out, static_cast<std::uint32_t>(rate));
    AppendU32(out, static_cast<std::uint32_t>(rate * frameBytes));
    AppendU16(out, static_cast<std::uint16_t>(frameBytes));
    AppendU16(out, static_cast<std::uint16_t>(bits));
    out += "data";
    AppendU32(out, static_cast<std::uint32_t>(declaredDataBytes >= 0 ? declaredDataBytes
                                                                     : static_cast<std::int64_t>(samples.size())));
    return out + samples;
}

// 16-bit samples of a sine of `frequency` Hz, `seconds` long. A frequency that divides the
// rate (441 Hz at 44100) gives whole cycles, so the tone loops without a click.
inline std::string SineSamples(double frequency, double seconds, int rate = 44100,
                               double amplitude = 0.5) {
    constexpr double kTwoPi = 6.283185307179586;
    const int count = static_cast<int>(std::lround(seconds * rate));
    std::string out;
    for (int i = 0; i < count; ++i) {
        const double value = amplitude * std::sin(kTwoPi * frequency * i / rate);
        AppendU16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(value * 32767))));
    }
    return out;
}

inline std::string SineWav(double frequency, double seconds = 1.0) {
    return WavFile(SineSamples(frequency, seconds));
}
