// SPDX-License-Identifier: GPL-3.0-or-later
// Playback of an object's animation sets.
#include "assets/AnimationState.h"

#include <algorithm>
#include <cmath>

void AnimationState::CopySets(const std::vector<AnimationSet>& modelSets) {
    sets = modelSets;
    currentSet = 0;
}

void AnimationState::StartSet(int index, bool loopSet) {
    animating = true;
    currentSet = ValidSet(index);
    loop = loopSet;
    // A pending stop or set switch belongs to the set being replaced; left set, it would end or
    // bend the new one on its first step.
    stopping = false;
    switched = false;
    resync = false;
    finished = false;
    if (sets.empty()) return;
    AnimationSet& set = sets[static_cast<std::size_t>(currentSet)];
    set.time = 0.0;
    set.current = set.start;
    set.next = set.start + 1;
    set.blend = 0.0;
}

void AnimationState::QueueNextSet(int index, bool loopNextSet) {
    if (index >= SetCount()) index = 0;
    nextSet = index;
    loopNext = loopNextSet;
}

void AnimationState::Resume() {
    animating = true;
    loop = true;
    stopping = false;
    finished = false;
}

void AnimationState::Stop() {
    stopping = true;
    if (sets.empty()) return;
    const AnimationSet& set = sets[static_cast<std::size_t>(ValidSet(currentSet))];
    // A set just started points one past its start, which for a one-frame set lies beyond it:
    // the rest frame stays within the set, hence within the model.
    restFrame = std::clamp(set.next, set.start, set.end);
}

void AnimationState::Finish(AnimationSet& set) {
    animating = false;
    stopping = false;
    loop = false;
    set.blend = 0.0;
    set.time = 0.0;
    finished = true;
}

AnimationStepResult AnimationState::Step(double dt, int lastModelFrame) {
    AnimationStepResult result;
    if (dt >= 0.5) {
        result.skipped = true;
        return result;
    }
    if (!(dt > 0.0) || sets.empty()) return result;

    currentSet = ValidSet(currentSet);
    AnimationSet* s = &sets[static_cast<std::size_t>(currentSet)];
    s->time += dt;
    s->blend = s->fps * s->time;

    // Whole frames passed. Taking them off at once equals taking off 1 at a time while the
    // blend is above 1 (each subtraction of a whole number is exact), without a loop that a huge
    // speed could make endless.
    long long n = 0;
    if (s->blend > 1.0) {
        n = static_cast<long long>(std::ceil(s->blend - 1.0));
        s->blend -= static_cast<double>(n);
        if (switched) {
            switched = false;
            resync = true;
        }
        s->time -= static_cast<double>(n) / s->fps;
    }
    long long current = s->current + n;
    long long next = s->next + n;

    bool stopBeganNow = false;
    if (next > s->end && !loop) {
        if (nextSet <= 0) {
            restFrame = static_cast<int>(std::clamp<long long>(next, 0, lastModelFrame));
            stopping = true;
            stopBeganNow = true;
            result.stopBegan = true;
        } else {
            if (current > s->end) {
                current += s->start - s->end - 1;
                if (current > s->end) current = s->end;
            }
            const int queuedIndex = ValidSet(nextSet);
            AnimationSet& queued = sets[static_cast<std::size_t>(queuedIndex)];
            queued.time = s->time;
            queued.blend = s->blend;
            switched = true;
            currentSet = queuedIndex;
            nextSet = -1;
            loop = loopNext;
            loopNext = false;
            s = &queued;
            next = s->start;
        }
    }
    if (current > s->end && !switched) {
        current += s->start - s->end - 1;
        if (current > s->end) current = s->end;
    }
    if (resync) {
        current = next - n;
        resync = false;
    }
    if (next > s->end && !switched) {
        next += s->start - s->end - 1;
        if (next > s->end) next = s->start;
    }
    if (current > lastModelFrame || current < 0) current = s->start;
    if (next > lastModelFrame || next < 0) next = s->start;
    s->current = static_cast<int>(current);
    s->next = static_cast<int>(next);

    if (stopping && !stopBeganNow && s->current != restFrame) {
        Finish(*s);
        result.finished = true;
    }
    return result;
}

AnimationPose AnimationState::Pose() const {
    if (!animating || sets.empty()) return {restFrame, restFrame, 0.0};
    const AnimationSet& set = sets[static_cast<std::size_t>(ValidSet(currentSet))];
    return {set.current, set.next, set.blend};
}
