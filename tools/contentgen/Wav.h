// SPDX-License-Identifier: GPL-3.0-or-later
// 16-bit PCM WAV files from sample arrays.
#pragma once

#include <string>
#include <vector>

namespace contentgen {

// Samples in [-1, 1]; for stereo, left and right alternate. Values outside are clipped.
std::string EncodeWav(const std::vector<double>& samples, int channels, int sampleRate);

}  // namespace contentgen
