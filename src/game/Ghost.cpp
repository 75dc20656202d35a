// SPDX-License-Identifier: GPL-3.0-or-later
// The ghost mosquito: the best run's mosquito drawn see-through where the run was at this
// moment of the mission clock. It is only a picture: the player's own object lends its model
// for the draw and is put back as it was, so nothing collides with the ghost or notices it.
#include "game/GameMenu.h"

#include "base/GL.h"
#include "render/ModelDrawing.h"

namespace {
constexpr float kGhostAlpha = 0.4f;
}  // namespace

void GameMenu::DrawGhost() {
    SceneObject* player = LevelPlayer();
    if (player == nullptr) return;
    const Vector3 own = player->position;
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    player->position = GhostPosition();
    // First only the depth of its nearest surfaces, then their colour blended over the scene
    // once: without the first pass, parts of the model behind other parts would add up.
    // A time step of 0 draws the pose as it is, without animating or moving anything.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    Draw(*player, 0.0);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendColor(1.0f, 1.0f, 1.0f, kGhostAlpha);
    glBlendFunc(GL_CONSTANT_ALPHA, GL_ONE_MINUS_CONSTANT_ALPHA);
    Draw(*player, 0.0);
    player->position = own;
    player->sounds.SetPosition(own);
    glPopAttrib();
}
