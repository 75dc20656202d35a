// SPDX-License-Identifier: GPL-3.0-or-later
// One object's playback of its model's animation sets: its own copy of the sets, which set
// runs, what is queued after it, and the stop at the end of a set that does not loop.
// Plain C++; the object draw calls Step once per draw before it sends the pose.
#pragma once

#include <vector>

#include "assets/AnimationSet.h"

// What a playback step asks of the object that owns it.
struct AnimationStepResult {
    bool skipped = false;     // dt >= 0.5: nothing advanced; immediate mode draws nothing
    bool stopBegan = false;   // a non-looping set passed its end: end the path and the spin
    bool finished = false;    // the stop completed: end path and spin, rest on the rest frame
};

// The pose to draw: key frames a and b mixed by blend (0 = all a).
struct AnimationPose {
    int from = 0;
    int to = 0;
    double blend = 0.0;
};

class AnimationState {
public:
    // Takes a copy of the model's sets; playback starts on set 0, not animating.
    void CopySets(const std::vector<AnimationSet>& modelSets);

    // animating := true; an index outside the sets becomes 0; the set restarts from its start.
    void StartSet(int index, bool loopSet);
    // Queues set `index` to follow the current one when it ends (0 or less means none; an
    // index at or past the set count becomes 0, which also means none).
    void QueueNextSet(int index, bool loopNextSet);
    void Resume();
    // Freezes playback as the end of a set that does not loop does: the set's next frame
    // becomes the rest frame and `stopping` is set; a later step completes the stop. The
    // caller ends the object's path and spin.
    void Stop();
    void StopLoop() { loop = false; }
    bool IsAnimating() const { return animating; }

    // Advances by dt seconds. `lastModelFrame` is the model's last key frame: no frame number
    // ever leaves [0, lastModelFrame]. dt >= 0.5 skips the draw's step (result.skipped); dt of
    // 0 or less leaves everything as it is.
    AnimationStepResult Step(double dt, int lastModelFrame);

    // Current pose: the running set's frames while animating, else the rest frame alone.
    AnimationPose Pose() const;

    int SetCount() const { return static_cast<int>(sets.size()); }
    AnimationSet& CurrentSet() { return sets[static_cast<std::size_t>(ValidSet(currentSet))]; }

    std::vector<AnimationSet> sets;
    int currentSet = 0;
    bool animating = false;
    bool loop = false;
    int nextSet = -1;  // queued set, -1 = none
    bool loopNext = false;
    bool switched = false;  // switched to the queued set; waiting for the first whole frame
    bool resync = false;    // that frame came: restart the new set from its own frames
    bool stopping = false;  // passed the end of a non-looping set; finishes on a later step
    bool finished = false;
    int restFrame = 0;  // frame shown when not animating

private:
    int ValidSet(int index) const { return index >= 0 && index < SetCount() ? index : 0; }
    void Finish(AnimationSet& set);
};
