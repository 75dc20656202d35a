// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing a scene object with its MD2 model through the model's draw mode (0 immediate mode,
// 1 vertex arrays, 2 buffer objects), with the per-draw updates that belong to the object:
// path step, spin and animation playback. All functions need a GL context.
#pragma once

class SceneObject;

// Draws the object under the current matrix and advances it by dt seconds: dt of 0 draws a
// picture without moving, spinning or animating anything; dt of 0.5 s or more leaves the
// animation where it is (and immediate mode then skips the model). The state of GL is
// restored afterwards, and at the end the object's sound sources move to its position.
void Draw(SceneObject& object, double dt);

// Draws the model's first bounding box at the object's position as quads (corners × scale),
// turned by its ROTONCEY angle. With `compileList` the box goes into a new display list kept
// in object.boxList (replacing an earlier one); with `useList` that list is called instead.
void DrawBox(SceneObject& object, bool useList, bool compileList);

// The debug box: the model's first bounding box as blue quads, drawn inside the model's
// transform so that it encloses the model as drawn.
void DrawDebugBox(const SceneObject& object);

// The object's placement without scale (position, rotations, model and fixed turns) read back
// into object.matrixBuffer (16 floats, column-major) on top of the current matrix, which the
// caller sets. Returns the buffer.
const float* ObjectMatrix(SceneObject& object);
