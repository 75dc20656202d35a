// SPDX-License-Identifier: GPL-3.0-or-later
// The ghost's place on its path at a moment of the mission clock, and the clock as shown.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "game/GhostPath.h"
#include "game/RunTime.h"

// Before the first time the path gives the first point, and after the last time it gives the last
// point. The two points at time 0 make a jump, and the later one is the one returned at 0. At 0.5,
// x is halfway from 2 to 4, giving 3. At 2.5, the fraction between times 1 and 3 is 0.75, so y is
// 1 + 0.75·2 = 2.5 and z is 0 − 0.75·2 = −1.5.
TEST(GhostPath, FollowsThePathAndStaysWhereTheRunEnded) {
    GhostPath path;
    path.Set({{0.0f, Vector3(0.0f, 1.0f, 0.0f)},
              {0.0f, Vector3(2.0f, 1.0f, 0.0f)},  // a frame without clock time: a jump
              {1.0f, Vector3(4.0f, 1.0f, 0.0f)},
              {3.0f, Vector3(4.0f, 3.0f, -2.0f)}});
    struct Case {
        double seconds;
        Vector3 expected;
    };
    const Case cases[] = {{-1.0, {0.0f, 1.0f, 0.0f}},  {0.0, {2.0f, 1.0f, 0.0f}},
                          {0.5, {3.0f, 1.0f, 0.0f}},   {1.0, {4.0f, 1.0f, 0.0f}},
                          {2.5, {4.0f, 2.5f, -1.5f}},  {3.0, {4.0f, 3.0f, -2.0f}},
                          {100.0, {4.0f, 3.0f, -2.0f}}};
    for (const Case& c : cases) {
        const Vector3 at = path.At(c.seconds);
        EXPECT_FLOAT_EQ(at.x, c.expected.x) << c.seconds;
        EXPECT_FLOAT_EQ(at.y, c.expected.y) << c.seconds;
        EXPECT_FLOAT_EQ(at.z, c.expected.z) << c.seconds;
    }
}

// Tenths are cut off, not rounded: 65.39 gives 1:05.3 and 599.99 gives 9:59.9. Minutes are not
// carried into hours. A negative or NaN time shows the dashed placeholder.
TEST(RunTime, MinutesSecondsAndTenths) {
    EXPECT_EQ(FormatRunTime(0.0), "0:00.0");
    EXPECT_EQ(FormatRunTime(65.39), "1:05.3");
    EXPECT_EQ(FormatRunTime(599.99), "9:59.9");
    EXPECT_EQ(FormatRunTime(3600.0), "60:00.0");
    EXPECT_EQ(FormatRunTime(-1.0), "-:--.-");
    EXPECT_EQ(FormatRunTime(std::numeric_limits<double>::quiet_NaN()), "-:--.-");
}
