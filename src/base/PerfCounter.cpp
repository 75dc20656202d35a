// SPDX-License-Identifier: GPL-3.0-or-later
// Frame timing and the performance report.
#include "base/PerfCounter.h"

#include "base/WindowQueries.h"
#include "platform/HighResCounter.h"

PerfCounter::PerfCounter()
    : frequency(platform::QueryFrequency()),
      intervalStart(platform::QueryCounter()),
      fpsWindowStart(intervalStart) {}

double PerfCounter::Elapsed() {
    now = platform::QueryCounter();
    intervalSeconds = static_cast<double>(now - intervalStart) / static_cast<double>(frequency);
    return intervalSeconds;
}

void PerfCounter::Restart() { intervalStart = platform::QueryCounter(); }

void PerfCounter::RestartAll() {
    Restart();
    fpsWindowStart = intervalStart;
}

std::string PerfCounter::MakeFpsText() {
    now = platform::QueryCounter();
    windowSeconds = static_cast<double>(now - fpsWindowStart) / static_cast<double>(frequency);
    if (windowSeconds > 0.5) {
        fps = framesInWindow / windowSeconds;
        framesInWindow = 0;
        fpsWindowStart = now;
        windowSeconds = 0.0;
    } else {
        ++framesInWindow;
    }
    fpsText = "FPS: " + std::to_string(static_cast<int>(fps));

    if (firstSample) {
        // Until a first window has closed the rate still reads its initial 1.
        if (static_cast<int>(fps) == 1) return fpsText;
        lowestFps = highestFps = static_cast<float>(fps);
        fpsSum = fps;
        firstSample = false;
    }

    ++samples;
    bool changed = false;
    // Compared as stored: a rate that does not fit a float exactly would otherwise count as a
    // new extreme on every frame and rewrite the report each time.
    const float rate = static_cast<float>(fps);
    if (lowestFps > rate) {
        lowestFps = rate;
        changed = true;
    }
    if (highestFps < rate) {
        highestFps = rate;
        changed = true;
    }
    fpsSum += fps;

    if (changed || ActiveWindowQueries().elapsedMilliseconds() % 200 == 0) WriteReport();
    return fpsText;
}

void PerfCounter::WriteReport() {
    const WindowQueries& window = ActiveWindowQueries();
    report.Open(kReportFileName, "PerfCounter", 1.0f, true);
    report.buffer << "YOUR SYSTEM SETTINGS\n"
                  << "Game resolution: " << window.windowWidth() << " * " << window.windowHeight()
                  << "\n\n"
                  << "YOUR SYSTEM PERFORMANCE\n"
                  << "Lowest fps: " << static_cast<int>(lowestFps) << "\n"
                  << "Highest fps: " << static_cast<int>(highestFps) << "\n"
                  << "Average fps: " << static_cast<std::int64_t>(fpsSum) / samples << "\n";
    report.Flush(false);
}
