// SPDX-License-Identifier: GPL-3.0-or-later
// The few values the game reads from GLUT outside drawing: window size and elapsed time.
// Kept in one place so that tests without a window can supply their own.
#pragma once

struct WindowQueries {
    int (*windowWidth)();
    int (*windowHeight)();
    int (*elapsedMilliseconds)();
};

// The active queries; GLUT's own by default.
const WindowQueries& ActiveWindowQueries();
// Replaces the queries for the whole process; nullptr restores GLUT's.
void UseWindowQueries(const WindowQueries* queries);
