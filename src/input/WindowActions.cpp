// SPDX-License-Identifier: GPL-3.0-or-later
// GLUT- and OpenGL-backed window actions with a test override.
#include "input/WindowActions.h"

#include "base/GL.h"

namespace {
void GlutWarpPointer(int x, int y) { glutWarpPointer(x, y); }
void GlutEnterFullScreen() { glutFullScreen(); }

// The title is set before the reshape, and the size is whatever the caller passes in.
void GlutLeaveFullScreen(int width, int height) {
    glutSetWindowTitle("Zumbrel");
    glutReshapeWindow(width, height);
}

void GlSetWireframe(bool on) { glPolygonMode(GL_FRONT_AND_BACK, on ? GL_LINE : GL_FILL); }

// Reads the current GL_LIGHTING state and flips it, so two calls in a row return to the starting
// state.
void GlToggleLighting() {
    if (glIsEnabled(GL_LIGHTING)) glDisable(GL_LIGHTING);
    else glEnable(GL_LIGHTING);
}

int GlutModifiers() { return glutGetModifiers(); }

// Aggregate-initialised, so these function pointers must stay in the same order as the fields of
// WindowActions.
const WindowActions kGlutActions{GlutWarpPointer, GlutEnterFullScreen, GlutLeaveFullScreen,
                                 GlSetWireframe,  GlToggleLighting,    GlutModifiers};
const WindowActions* activeActions = &kGlutActions;
}  // namespace

const WindowActions& ActiveWindowActions() { return *activeActions; }

void UseWindowActions(const WindowActions* actions) {
    // A null argument falls back to the GLUT table, so activeActions is never null and
    // ActiveWindowActions can always dereference it.
    activeActions = actions != nullptr ? actions : &kGlutActions;
}
