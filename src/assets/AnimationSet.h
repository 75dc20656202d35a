// SPDX-License-Identifier: GPL-3.0-or-later
// A run of equally named key frames of an MD2 model ("run001" ... "run006" form the set "run"),
// with the playback position of one object within it.
#pragma once

#include <string>
#include <vector>

struct AnimationSet {
    double time = 0.0;  // seconds accumulated since the last whole frame step
    std::string name;
    int fps = 6;
    int start = 0;
    int end = 0;
    int current = 0;  // key frame interpolated from
    int next = 0;     // key frame interpolated to
    double blend = 0.0;  // 0..1 between current and next
};

// The set name of a frame: its name without the last three characters (the frame number);
// a name shorter than three characters is kept whole.
std::string AnimationSetName(const std::string& frameName);

// Groups consecutive frames of equal set name, in file order, each set with `defaultFps`,
// current = start and next = start. No frames give no sets.
std::vector<AnimationSet> GroupAnimationSets(const std::vector<std::string>& frameNames,
                                             int defaultFps);
