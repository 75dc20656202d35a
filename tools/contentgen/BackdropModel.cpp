// SPDX-License-Identifier: GPL-3.0-or-later
// The menu backdrop: a flat 24 x 18 panel, its bottom edge at the origin, facing +z towards the
// menu camera. The menus draw it at scale 0.05, 0.45 below and 1 in front of the camera, where
// it just fills the view; bg.jpg covers it exactly.
#include "Models.h"
#include "Shapes.h"
#include "TextureMapping.h"

namespace contentgen {

ModelData BuildBackdrop() {
    const double width = 24.0, height = 18.0;
    Mesh panel = WallWithOpenings({-width / 2, 0, 0}, {1, 0, 0}, {0, 0, 1}, width, height, {}, 0.0, 6.0);
    MapExact(panel, Region{});
    return StaticModel(panel, 1024, 768, "Data/Textures/bg.jpg", "backdrop");
}

}  // namespace contentgen
