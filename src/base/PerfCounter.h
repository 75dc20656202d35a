// SPDX-License-Identifier: GPL-3.0-or-later
// Interval clock on the high-resolution counter, plus the frame-rate text and the performance
// report "Performance.txt" of the global instance.
//
// Elapsed() and Restart() make one counter read each and allocate nothing; they are called
// every frame. MakeFpsText() is called once per displayed frame while the FPS display is on.
#pragma once

#include <cstdint>
#include <string>

#include "base/ComponentLog.h"

class PerfCounter {
public:
    PerfCounter();

    // Seconds since the last Restart (or construction); does not restart.
    double Elapsed();
    void Restart();
    // Also starts a new frame-rate window: for when the counter itself was swapped (a
    // recording or replay puts in its own frame clock), so that no window spans two clocks.
    void RestartAll();

    // Advances the half-second frame-rate window by one frame and returns "FPS: <n>". Also
    // keeps the run's lowest, highest and average rate and rewrites the report when one of
    // them changes (and on frames whose elapsed milliseconds are a multiple of 200).
    std::string MakeFpsText();

    float LowestFps() const { return lowestFps; }
    float HighestFps() const { return highestFps; }
    std::int64_t Samples() const { return samples; }

    static constexpr const char* kReportFileName = "Performance.txt";

private:
    void WriteReport();

    std::int64_t frequency;
    std::int64_t intervalStart;
    std::int64_t now = 0;
    std::int64_t fpsWindowStart;
    ComponentLog report{"PerfCounter", 1.0f};
    float lowestFps = 1.0f;
    float highestFps = 1.0f;
    // Summed per displayed frame: at thousands of frames per second a float loses the added
    // values within a minute and a 32-bit count overflows within days. A double stays exact
    // to well below one frame per second for years of play.
    double fpsSum = 1.0;
    std::int64_t samples = 1;
    bool firstSample = true;
    double intervalSeconds = 0.0;
    double fps = 1.0;
    double windowSeconds = 0.0;
    std::string fpsText;
    int framesInWindow = 0;
};
