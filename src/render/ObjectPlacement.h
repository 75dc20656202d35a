// SPDX-License-Identifier: GPL-3.0-or-later
// An object's placement as the object draw applies it (position, turns, model rotation, ROTONCEY
// and the turn from the MD2 files' z-up storage), without the scale, computed in plain C++.
// With an identity current matrix it equals what ObjectMatrix reads back from GL.
#pragma once

class SceneObject;

// Writes the column-major 4x4 matrix into `matrix`.
void PlacementMatrix(const SceneObject& object, float matrix[16]);
