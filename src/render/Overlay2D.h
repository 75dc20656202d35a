// SPDX-License-Identifier: GPL-3.0-or-later
// Flat 2D drawing on top of the 3D scene: the dark overlays, the HUD gauge, screen effects.
#pragma once

// Saves both matrices and every attribute, then sets up pixel coordinates over a
// width x height window: origin at the top-left corner with y downwards when `topDown`,
// else at the bottom-left with y upwards. Lighting is off until EndOverlay2D.
void BeginOverlay2D(bool topDown, float width, float height);
// Restores what BeginOverlay2D saved; the model-view matrix is selected afterwards.
void EndOverlay2D();
