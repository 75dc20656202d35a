// SPDX-License-Identifier: GPL-3.0-or-later
// The one way to include OpenGL, GLU and GLUT: GLEW must come before any other GL header.
#pragma once

#include <GL/glew.h>
#include <GL/freeglut.h>
