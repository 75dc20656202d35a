// SPDX-License-Identifier: GPL-3.0-or-later
// WAV encoding: a RIFF header, a "fmt " chunk for PCM and one "data" chunk.
#include "Wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace contentgen {

namespace {
// Lowest byte first, the little-endian order RIFF fields use.
void Put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}
}  // namespace

std::string EncodeWav(const std::vector<double>& samples, int channels, int sampleRate) {
    // Two bytes per value; for stereo, samples.size() already counts both interleaved channels.
    std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string out = "RIFF";
    // The RIFF size counts everything after this field: "WAVE" (4), the fmt chunk (8 + 16) and the
    // data chunk header (8), plus the data.
    Put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, static_cast<std::uint16_t>(channels));
    Put32(out, static_cast<std::uint32_t>(sampleRate));
    // Byte rate and then block align, both derived from 16-bit samples.
    Put32(out, static_cast<std::uint32_t>(sampleRate * channels * 2));
    Put16(out, static_cast<std::uint16_t>(channels * 2));
    Put16(out, 16);
    out += "data";
    Put32(out, dataBytes);
    for (double s : samples) {
        // Clipping comes before scaling, so -1 maps to -32767 and values can never overflow int16.
        long v = std::lround(std::clamp(s, -1.0, 1.0) * 32767.0);
        Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    return out;
}

}  // namespace contentgen
