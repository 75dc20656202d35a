// SPDX-License-Identifier: GPL-3.0-or-later
// GLUT-backed window queries with a test override.
#include "base/WindowQueries.h"

#include "base/GL.h"

namespace {
int GlutWindowWidth() { return glutGet(GLUT_WINDOW_WIDTH); }
int GlutWindowHeight() { return glutGet(GLUT_WINDOW_HEIGHT); }
int GlutElapsedMilliseconds() { return glutGet(GLUT_ELAPSED_TIME); }

// The GLUT queries are plain function pointers, so a test can swap in its own table without a
// window.
const WindowQueries kGlutQueries{GlutWindowWidth, GlutWindowHeight, GlutElapsedMilliseconds};
const WindowQueries* activeQueries = &kGlutQueries;
}  // namespace

const WindowQueries& ActiveWindowQueries() { return *activeQueries; }

void UseWindowQueries(const WindowQueries* queries) {
    // Only the pointer is stored, so a replacement table must outlive its use.
    activeQueries = queries != nullptr ? queries : &kGlutQueries;
}
