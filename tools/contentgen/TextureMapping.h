// SPDX-License-Identifier: GPL-3.0-or-later
// Turns the metre coordinates that the shapes give each corner into texture coordinates:
// either repeating a tileable texture, or fitting a part into one region of an atlas
// without distorting it (the same factor on u and v).
#pragma once

#include "Mesh.h"

namespace contentgen {

// A rectangle of a texture in texture fractions, v from the bottom edge.
struct Region {
    double u0 = 0.0, v0 = 0.0, u1 = 1.0, v1 = 1.0;
};

// The rectangle of pixels (x, y from the top-left corner) of a width x height texture, pulled in
// by two pixels on every side so that filtering does not bleed in from the neighbours.
Region PixelRegion(int x, int y, int w, int h, int textureWidth, int textureHeight);

// One repeat of the texture spans `metresPerRepeat` on the surface. `turn` swaps u and v
// (wood grain along the height of a leg instead of across it).
void MapTiled(Mesh& mesh, double metresPerRepeat, bool turn = false);

// The whole part fits in `region`, centred, with square texels; the region spans at most
// `metresAcross` of surface, so a small part is not magnified beyond that.
void MapToRegion(Mesh& mesh, Region region, double metresAcross, bool turn = false);

// The part's coordinates stretched to fill `region` exactly: for parts whose texture is painted
// to their own layout (a face around a head, a sleeve at the top of an arm), where the
// region's proportions are chosen to match the surface.
void MapExact(Mesh& mesh, Region region);

}  // namespace contentgen
