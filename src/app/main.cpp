// Program entry: one GLUT window, then GLUT's main loop, which never returns.
#include "render/GL.h"

#include <cstdio>

#include "app/Application.h"

int main(int argc, char** argv) {
    glutInit(&argc, argv);
    // Each run's error log starts empty; a missing file is fine.
    std::remove(ComponentLog::kErrorFileName);
    // The stencil buffer is needed by the floor reflections.
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH | GLUT_STENCIL);
    glutInitWindowSize(kInitialWindowWidth, kInitialWindowHeight);
    glutCreateWindow(kWindowTitle);
    InitGraphics();
    RegisterCallbacks();
    glutMainLoop();
    return 0;
}
