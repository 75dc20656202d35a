// SPDX-License-Identifier: GPL-3.0-or-later
// The game's sound effects, synthesised: the mosquito's flight buzz (a seamless loop), two
// human and two bird sounds, and the two stereo status jingles.
#pragma once

#include <vector>

#include "OutputTree.h"

namespace contentgen {

constexpr int kSampleRate = 22050;

std::vector<double> SynthesiseBuzz();      // mono, exactly one second, loops without a click
std::vector<double> SynthesiseHey();       // mono
std::vector<double> SynthesiseClap();      // mono
std::vector<double> SynthesiseChirp();     // mono
std::vector<double> SynthesiseTrill();     // mono
std::vector<double> SynthesiseVictory();   // stereo, interleaved
std::vector<double> SynthesiseDying();     // stereo, interleaved

void WriteSounds(OutputTree& out);

}  // namespace contentgen
