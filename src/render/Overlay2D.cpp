// SPDX-License-Identifier: GPL-3.0-or-later
// 2D overlay brackets on the OpenGL matrix and attribute stacks.
#include "render/Overlay2D.h"

#include "base/GL.h"

// gluOrtho2D takes left, right, bottom and top. Passing the height as bottom and 0 as top puts y 0
// at the window's top row.
void BeginOverlay2D(bool topDown, float width, float height) {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    if (topDown) gluOrtho2D(0.0, width, height, 0.0);
    else gluOrtho2D(0.0, width, 0.0, height);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_LIGHTING);
}

// Pops in the reverse order of pushing and ends on model-view.
void EndOverlay2D() {
    glPopAttrib();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}
