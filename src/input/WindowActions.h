// SPDX-License-Identifier: GPL-3.0-or-later
// The window and GL side effects of the controls (pointer warp, full screen, wireframe,
// lighting, modifier keys), kept in one place so that tests without a window can record them
// instead. The window size comes from app/WindowQueries.h.
#pragma once

struct WindowActions {
    void (*warpPointer)(int x, int y);
    void (*enterFullScreen)();
    // Restores the title "Zumbrel" and the given window size.
    void (*leaveFullScreen)(int width, int height);
    // Polygons drawn as lines (on) or filled (off), front and back.
    void (*setWireframe)(bool on);
    // GL_LIGHTING on if it is off, off if it is on.
    void (*toggleLighting)();
    // GLUT's modifier bits; valid only inside an input callback.
    int (*modifiers)();
};

// The active actions; GLUT's and OpenGL's own by default.
const WindowActions& ActiveWindowActions();
// Replaces the actions for the whole process; nullptr restores the real ones.
void UseWindowActions(const WindowActions* actions);
