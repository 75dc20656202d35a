// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/PerfCounter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "base/WindowQueries.h"
#include "platform/HighResCounter.h"
#include "support/ScratchDirectory.h"

namespace {
int fakeElapsedMs = 1;
int FakeWidth() { return 640; }
int FakeHeight() { return 480; }
int FakeElapsed() { return fakeElapsedMs; }
const WindowQueries kFakeWindow{FakeWidth, FakeHeight, FakeElapsed};

class PerfCounterTest : public ::testing::Test {
protected:
    PerfCounterTest() { UseWindowQueries(&kFakeWindow); }
    ~PerfCounterTest() override { UseWindowQueries(nullptr); }

    // Draws `frames` frames spread evenly over `seconds`, returning the last text.
    std::string RunFrames(PerfCounter& counter, int frames, double seconds) {
        std::string text;
        for (int i = 0; i < frames; ++i) {
            clock.Advance(seconds / frames);
            text = counter.MakeFpsText();
        }
        return text;
    }

    ScratchDirectory scratch;
    platform::ScopedManualCounter clock;
};
}  // namespace

TEST_F(PerfCounterTest, ElapsedMeasuresSinceRestartWithoutRestarting) {
    PerfCounter counter;
    clock.Advance(0.25);
    EXPECT_DOUBLE_EQ(counter.Elapsed(), 0.25);
    clock.Advance(0.5);
    EXPECT_DOUBLE_EQ(counter.Elapsed(), 0.75);
    counter.Restart();
    clock.Advance(0.001);
    EXPECT_NEAR(counter.Elapsed(), 0.001, 1e-9);
}

TEST_F(PerfCounterTest, WindowClosesOnlyAfterMoreThanHalfASecond) {
    PerfCounter counter;
    // The first call comes early: the text keeps its initial 1 until a window closes.
    EXPECT_EQ(RunFrames(counter, 10, 0.5), "FPS: 1");
    EXPECT_EQ(counter.Samples(), 1);
    // The next reading is past half a second: 10 frames in 0.51 s.
    clock.Advance(0.01);
    EXPECT_EQ(counter.MakeFpsText(), "FPS: 19");
    EXPECT_FLOAT_EQ(counter.LowestFps(), static_cast<float>(10 / 0.51));
}

TEST_F(PerfCounterTest, FirstCallAfterHalfASecondReadsZero) {
    PerfCounter counter;
    clock.Advance(0.6);
    EXPECT_EQ(counter.MakeFpsText(), "FPS: 0");
    EXPECT_EQ(counter.LowestFps(), 0.0f);
    EXPECT_EQ(counter.HighestFps(), 0.0f);
    EXPECT_EQ(scratch.ReadFile("Performance.txt"), "");
}

TEST_F(PerfCounterTest, ReportRewrittenOnNewExtremesWithIntegerAverage) {
    PerfCounter counter;
    clock.Advance(0.6);
    counter.MakeFpsText();  // first value 0, not a change
    // Frame 51 closes a window of 50 counted frames in 0.51 s (98 fps), a new highest.
    RunFrames(counter, 51, 0.51);
    const std::string report = scratch.ReadFile("Performance.txt");
    EXPECT_NE(report.find("#   PerfCounter(v1)\n"), std::string::npos);
    EXPECT_NE(report.find("YOUR SYSTEM SETTINGS\nGame resolution: 640 * 480\n\n"
                          "YOUR SYSTEM PERFORMANCE\nLowest fps: 0\nHighest fps: 98\n"),
              std::string::npos)
        << report;
    // Written at that frame: one value of 98 among 53 samples.
    EXPECT_NE(report.find("Average fps: 1\n"), std::string::npos) << report;
}

TEST_F(PerfCounterTest, UnchangedRateRewritesOnlyOnMultiplesOf200Ms) {
    PerfCounter counter;
    clock.Advance(0.6);
    counter.MakeFpsText();
    std::remove("Performance.txt");
    fakeElapsedMs = 201;
    RunFrames(counter, 5, 0.1);
    EXPECT_EQ(scratch.ReadFile("Performance.txt"), "");
    fakeElapsedMs = 400;
    counter.MakeFpsText();
    EXPECT_NE(scratch.ReadFile("Performance.txt").find("Lowest fps: 0\n"), std::string::npos);
    fakeElapsedMs = 1;
}

// Ten minutes at 4000 frames per second: 2.4 million values near 4000 add up far past what a
// float holds exactly and past the 32-bit range; the average must still be the rate itself.
// Every window of 2000 frames closes at 0.50025 s, so every value is 3998.
TEST_F(PerfCounterTest, AverageStaysRightThroughALongFastRun) {
    PerfCounter counter;
    constexpr int kFrames = 10 * 60 * 4000;
    for (int i = 0; i < kFrames - 1; ++i) {
        clock.Advance(0.00025);
        counter.MakeFpsText();
    }
    fakeElapsedMs = 400;  // the last frame rewrites the report
    clock.Advance(0.00025);
    EXPECT_EQ(counter.MakeFpsText(), "FPS: 3998");
    fakeElapsedMs = 1;
    EXPECT_GT(counter.Samples(), kFrames - 2100);
    const std::string report = scratch.ReadFile("Performance.txt");
    EXPECT_NE(report.find("Lowest fps: 3998\nHighest fps: 3998\nAverage fps: 3998\n"),
              std::string::npos)
        << report;

    // 3998.0016 is no float: the unchanged rate must still not count as a new extreme.
    std::remove("Performance.txt");
    RunFrames(counter, 4000, 1.0);
    EXPECT_FALSE(std::filesystem::exists("Performance.txt"));
}
