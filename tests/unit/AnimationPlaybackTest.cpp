// SPDX-License-Identifier: GPL-3.0-or-later
// Playback of an object's animation sets: frame steps, looping, queued sets, the stop at the
// end of a set and the time steps that must not advance anything.
#include <gtest/gtest.h>

#include <cmath>

#include "assets/AnimationState.h"

namespace {
// Two sets like a model with frames run001-run006 and jump001-jump004.
AnimationState RunAndJump(int fps) {
    AnimationState state;
    state.CopySets(GroupAnimationSets({"run001", "run002", "run003", "run004", "run005",
                                       "run006", "jump001", "jump002", "jump003", "jump004"},
                                      fps));
    return state;
}

// Ten frames in all: run is 0 to 5 and jump is 6 to 9, so 9 is the last frame the model holds.
constexpr int kLastFrame = 9;
// At 4 frames per second a step of 0.26 s advances exactly one whole frame for many steps.
constexpr double kOneFrame = 0.26;
}  // namespace

// At 6 frames per second, 0.1 s is 0.6 of a frame, so the blend is 0.6 and no frame changes. The
// second 0.1 s makes 0.2 s, which is past one frame (1/6 s). The frames step once, and the
// remaining 0.2 − 1/6 ≈ 0.033 s gives a blend of 0.2.
TEST(AnimationPlayback, BlendGrowsWithTimeAndWholeFramesStepTheFrames) {
    AnimationState state = RunAndJump(6);
    state.StartSet(0, true);
    state.Step(0.1, kLastFrame);
    EXPECT_NEAR(state.sets[0].blend, 0.6, 1e-12);
    EXPECT_EQ(state.sets[0].current, 0);
    EXPECT_EQ(state.sets[0].next, 1);
    state.Step(0.1, kLastFrame);
    EXPECT_NEAR(state.sets[0].blend, 0.2, 1e-12);
    EXPECT_NEAR(state.sets[0].time, 0.2 - 1.0 / 6.0, 1e-12);
    EXPECT_EQ(state.sets[0].current, 1);
    EXPECT_EQ(state.sets[0].next, 2);
}

// Only steps of 0.5 s or more are reported as skipped. Zero and negative steps are not reported,
// yet they still leave time, blend and frames as the first 0.1 s step set them.
TEST(AnimationPlayback, StepsOfHalfASecondOrMoreAndOfZeroChangeNothing) {
    for (double dt : {0.5, 2.0, 0.0, -0.1}) {
        AnimationState state = RunAndJump(6);
        state.StartSet(0, true);
        state.Step(0.1, kLastFrame);
        const AnimationStepResult result = state.Step(dt, kLastFrame);
        EXPECT_EQ(result.skipped, dt >= 0.5) << dt;
        EXPECT_NEAR(state.sets[0].blend, 0.6, 1e-12) << dt;
        EXPECT_NEAR(state.sets[0].time, 0.1, 1e-12) << dt;
        EXPECT_EQ(state.sets[0].current, 0) << dt;
        EXPECT_EQ(state.sets[0].next, 1) << dt;
    }
}

// Each case starts a set, maybe queues one, takes whole-frame steps and checks the state.
TEST(AnimationPlayback, PlaybackExamples) {
    struct Case {
        const char* name;
        int start;
        bool loop;
        int queued;  // -1: nothing queued
        bool loopQueued;
        int steps;
        // expected afterwards
        int set;
        int current;
        int next;
        bool animating;
        bool finished;
        bool stopping;
        int restFrame;
    };
    // At 4 fps each 0.26 s step is 1.04 frames, so n steps move n frames on from the set's start.
    // Starting set 2, one past the two sets, falls back to set 0. A non-looping run rests on 6,
    // the frame after its end, but the last set rests on 9 because 10 lies outside the model. A
    // queued jump takes over on step 5, going from 5 to 6, and when looping it wraps from 9 back
    // to 6 by step 10.
    const Case cases[] = {
        {"looping set wraps to its start", 0, true, -1, false, 6, 0, 0, 1, true, false, false, 0},
        {"next frame wraps first", 0, true, -1, false, 5, 0, 5, 0, true, false, false, 0},
        {"set at the set count starts set 0", 2, true, -1, false, 2, 0, 2, 3, true, false, false, 0},
        {"non-looping set begins to stop at its end", 0, false, -1, false, 5, 0, 5, 0, true, false,
         true, 6},
        {"and rests on the frame after its end one step later", 0, false, -1, false, 6, 0, 0, 1,
         false, true, false, 6},
        {"queuing set 0 counts as nothing queued", 0, false, 0, true, 6, 0, 0, 1, false, true, false,
         6},
        {"last set rests within the model", 1, false, -1, false, 4, 1, 6, 7, false, true, false, 9},
        {"queued set takes over from the last frame", 0, false, 1, true, 5, 1, 5, 6, true, false,
         false, 0},
        {"and runs on from its own start", 0, false, 1, true, 6, 1, 6, 7, true, false, false, 0},
        {"and loops as queued", 0, false, 1, true, 10, 1, 6, 7, true, false, false, 0},
        {"queued set that does not loop stops in turn", 0, false, 1, false, 10, 1, 6, 7, false,
         true, false, 9},
    };
    for (const Case& c : cases) {
        AnimationState state = RunAndJump(4);
        state.StartSet(c.start, c.loop);
        if (c.queued >= 0) state.QueueNextSet(c.queued, c.loopQueued);
        for (int i = 0; i < c.steps; ++i) state.Step(kOneFrame, kLastFrame);
        EXPECT_EQ(state.currentSet, c.set) << c.name;
        EXPECT_EQ(state.sets[static_cast<std::size_t>(state.currentSet)].current, c.current)
            << c.name;
        EXPECT_EQ(state.sets[static_cast<std::size_t>(state.currentSet)].next, c.next) << c.name;
        EXPECT_EQ(state.IsAnimating(), c.animating) << c.name;
        EXPECT_EQ(state.finished, c.finished) << c.name;
        EXPECT_EQ(state.stopping, c.stopping) << c.name;
        // The rest frame only means something while stopping or finished.
        if (c.finished || c.stopping) {
            EXPECT_EQ(state.restFrame, c.restFrame) << c.name;
        }
        // A finished set poses on its rest frame at both ends with zero blend, so it holds that
        // one frame.
        if (c.finished) {
            const AnimationPose pose = state.Pose();
            EXPECT_EQ(pose.from, c.restFrame) << c.name;
            EXPECT_EQ(pose.to, c.restFrame) << c.name;
            EXPECT_EQ(state.sets[static_cast<std::size_t>(state.currentSet)].blend, 0.0) << c.name;
        }
    }
}

TEST(AnimationPlayback, StepReportsTheStopSoThePathAndSpinCanEnd) {
    AnimationState state = RunAndJump(4);
    state.StartSet(0, false);
    // After five steps the run set is on frame 5 heading for 0, which passes its end: the stop
    // begins there and the next step finishes it.
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(state.Step(kOneFrame, kLastFrame).stopBegan);
    const AnimationStepResult passedEnd = state.Step(kOneFrame, kLastFrame);
    EXPECT_TRUE(passedEnd.stopBegan);
    EXPECT_FALSE(passedEnd.finished);
    EXPECT_TRUE(state.Step(kOneFrame, kLastFrame).finished);
}

TEST(AnimationPlayback, StopFreezesALoopingSetOnItsNextFrame) {
    // Mid-set: the rest frame is the frame it was heading for.
    AnimationState running = RunAndJump(4);
    running.StartSet(1, true);
    running.Step(kOneFrame, kLastFrame);
    // One step into the looping jump set puts it on 7 heading for 8, so Stop must rest on 8.
    ASSERT_EQ(running.sets[1].next, 8);
    running.Stop();
    EXPECT_TRUE(running.stopping);
    // A tiny step is enough to finish, and stopping also clears looping.
    EXPECT_TRUE(running.Step(0.01, kLastFrame).finished);
    EXPECT_FALSE(running.IsAnimating());
    EXPECT_FALSE(running.loop);
    EXPECT_EQ(running.Pose().from, 8);
    EXPECT_EQ(running.Pose().to, 8);

    // A one-frame set just started points past itself and past the model: rest on its frame.
    AnimationState single;
    // Frames are run 0 and jump 1.
    single.CopySets(GroupAnimationSets({"run001", "jump001"}, 4));
    single.StartSet(1, true);
    single.Stop();
    EXPECT_EQ(single.restFrame, 1);
}

TEST(AnimationPlayback, StartingOrResumingCancelsAPendingStop) {
    AnimationState started = RunAndJump(4);
    started.StartSet(0, false);
    // Five steps bring the non-looping run set to the point where it begins to stop, as in the
    // cases above.
    for (int i = 0; i < 5; ++i) started.Step(kOneFrame, kLastFrame);
    ASSERT_TRUE(started.stopping);
    // Starting jump cancels the stop: one step later it has moved on from 6 to 7.
    started.StartSet(1, true);
    started.Step(kOneFrame, kLastFrame);
    EXPECT_TRUE(started.IsAnimating());
    EXPECT_EQ(started.sets[1].current, 7);

    AnimationState resumed = RunAndJump(4);
    resumed.StartSet(0, false);
    for (int i = 0; i < 5; ++i) resumed.Step(kOneFrame, kLastFrame);
    // After Resume the set loops, so eight more steps carry it past the end where it would have
    // finished.
    resumed.Resume();
    for (int i = 0; i < 8; ++i) resumed.Step(kOneFrame, kLastFrame);
    EXPECT_TRUE(resumed.IsAnimating());
    EXPECT_TRUE(resumed.loop);
}

TEST(AnimationPlayback, ExtremeSpeedsKeepFramesInsideTheModel) {
    // Zero, negative and huge frame rates, with steps of 0.49 s kept just under the 0.5 s skip,
    // must keep every frame index within 0 to 9 and the time finite.
    for (int fps : {0, -5, 2000000000}) {
        AnimationState state = RunAndJump(fps);
        state.StartSet(1, true);
        for (int i = 0; i < 20; ++i) state.Step(0.49, kLastFrame);
        for (const AnimationSet& set : state.sets) {
            EXPECT_GE(set.current, 0) << fps;
            EXPECT_LE(set.current, kLastFrame) << fps;
            EXPECT_GE(set.next, 0) << fps;
            EXPECT_LE(set.next, kLastFrame) << fps;
            EXPECT_TRUE(std::isfinite(set.time)) << fps;
        }
    }
}
