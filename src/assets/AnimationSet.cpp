// SPDX-License-Identifier: GPL-3.0-or-later
// Grouping of key frames into animation sets.
#include "assets/AnimationSet.h"

// Exactly three characters go, digits or not, so a name such as "abc" becomes the empty set name.
std::string AnimationSetName(const std::string& frameName) {
    if (frameName.size() < 3) return frameName;
    return frameName.substr(0, frameName.size() - 3);
}

// One pass closes a set whenever the name changes, ending it one frame earlier. For run001,
// run002, jump001, the change at f = 2 pushes "run" as 0..1 and opens "jump" at 2; as the last
// frame, f = 2 also pushes "jump" as 2..2.
std::vector<AnimationSet> GroupAnimationSets(const std::vector<std::string>& frameNames,
                                             int defaultFps) {
    std::vector<AnimationSet> sets;
    AnimationSet collected;
    int start = 0;
    const int count = static_cast<int>(frameNames.size());
    for (int f = 0; f < count; ++f) {
        const std::string name = AnimationSetName(frameNames[f]);
        // Frame 0 seeds the name, so it never counts as a change and no empty set is pushed.
        if (f == 0) {
            collected.name = name;
            collected.fps = defaultFps;
        }
        if (name != collected.name) {
            collected.start = collected.current = collected.next = start;
            collected.end = f - 1;
            sets.push_back(collected);
            collected = AnimationSet();
            collected.name = name;
            collected.fps = defaultFps;
            start = f;
        }
        if (f == count - 1) {
            collected.start = collected.current = collected.next = start;
            collected.end = f;
            sets.push_back(collected);
        }
    }
    return sets;
}
