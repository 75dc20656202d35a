// SPDX-License-Identifier: GPL-3.0-or-later
// Window queries whose elapsed milliseconds follow the high-resolution counter, so that timed
// messages expire by the test's hand-driven clock rather than by how fast the machine runs.
// The window size still comes from GLUT. Installed for one scope.
#pragma once

#include "base/GL.h"
#include "base/WindowQueries.h"
#include "platform/HighResCounter.h"

class HandClockWindow {
public:
    HandClockWindow() { UseWindowQueries(&kQueries); }
    ~HandClockWindow() { UseWindowQueries(nullptr); }
    HandClockWindow(const HandClockWindow&) = delete;
    HandClockWindow& operator=(const HandClockWindow&) = delete;

private:
    static int Width() { return glutGet(GLUT_WINDOW_WIDTH); }
    static int Height() { return glutGet(GLUT_WINDOW_HEIGHT); }
    static int ElapsedMilliseconds() {
        return static_cast<int>(platform::QueryCounter() / (platform::QueryFrequency() / 1000));
    }
    static constexpr WindowQueries kQueries{Width, Height, ElapsedMilliseconds};
};
