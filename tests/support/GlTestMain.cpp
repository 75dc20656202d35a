// SPDX-License-Identifier: GPL-3.0-or-later
// Entry of the GL test binary: one hidden GLUT window with a real context for every test.
#include "base/GL.h"
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH | GLUT_STENCIL);
    glutInitWindowSize(640, 480);
    glutCreateWindow("Zumbrel tests");
    glutHideWindow();
    if (glewInit() != GLEW_OK) return EXIT_FAILURE;
    return RUN_ALL_TESTS();
}
