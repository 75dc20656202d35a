// SPDX-License-Identifier: GPL-3.0-or-later
// Texture coordinate mapping of generated parts.
#include "TextureMapping.h"

#include <algorithm>
#include <utility>

namespace contentgen {

// Pixel y counts from the top while v counts from the bottom, hence the 1 - flips. Example: x=0,
// y=0, w=h=64 on 256 x 256 gives u 2/256 to 62/256 (0.0078 to 0.2422) and v 1-62/256 to 1-2/256
// (0.7578 to 0.9922).
Region PixelRegion(int x, int y, int w, int h, int textureWidth, int textureHeight) {
    const double inset = 2.0;
    Region region;
    region.u0 = (x + inset) / textureWidth;
    region.u1 = (x + w - inset) / textureWidth;
    region.v0 = 1.0 - (y + h - inset) / textureHeight;
    region.v1 = 1.0 - (y + inset) / textureHeight;
    return region;
}

namespace {
// Swapping and then negating u maps (u, v) to (-v, u), a quarter turn. The new u values are
// negative; MapToRegion re-bases them on their minimum, and MapTiled keeps them as they are.
void Turn(Mesh& mesh) {
    for (Triangle& triangle : mesh.triangles)
        for (Corner& corner : triangle.corners) {
            std::swap(corner.u, corner.v);
            corner.u = -corner.u;
        }
}

// The smallest and largest u and v over every corner; a mesh without triangles gives
// uMin > uMax.
struct CornerRange {
    // The sentinels start outside any real coordinate, so the first corner replaces all four.
    double uMin = 1e30, uMax = -1e30, vMin = 1e30, vMax = -1e30;
};

CornerRange RangeOfCorners(const Mesh& mesh) {
    CornerRange range;
    for (const Triangle& triangle : mesh.triangles)
        for (const Corner& corner : triangle.corners) {
            range.uMin = std::min(range.uMin, corner.u);
            range.uMax = std::max(range.uMax, corner.u);
            range.vMin = std::min(range.vMin, corner.v);
            range.vMax = std::max(range.vMax, corner.v);
        }
    return range;
}
}  // namespace

// Plain division with no offset. Example: metresPerRepeat 0.5 turns a corner at 1.2 m into 2.4,
// just past the second repeat.
void MapTiled(Mesh& mesh, double metresPerRepeat, bool turn) {
    if (turn) Turn(mesh);
    for (Triangle& triangle : mesh.triangles)
        for (Corner& corner : triangle.corners) {
            corner.u /= metresPerRepeat;
            corner.v /= metresPerRepeat;
        }
}

void MapToRegion(Mesh& mesh, Region region, double metresAcross, bool turn) {
    if (turn) Turn(mesh);
    const CornerRange range = RangeOfCorners(mesh);
    // Empty mesh: nothing to place, so it stays unchanged.
    if (range.uMin > range.uMax) return;
    double width = region.u1 - region.u0, height = region.v1 - region.v0;
    // The 1e-9 floor keeps a part that is flat in u or v from dividing by zero.
    double spanU = std::max(range.uMax - range.uMin, 1e-9), spanV = std::max(range.vMax - range.vMin, 1e-9);
    // The smallest of three candidates wins. Example: region 0.25 x 0.25, part 0.5 x 0.2 m,
    // metresAcross 1.0 gives 0.5, 1.25 and 0.25, so the factor is 0.25 and the part covers 0.125 x
    // 0.05.
    double factor = std::min({width / spanU, height / spanV, width / metresAcross});
    // Half the unused width and height goes on each side, which centres the part in the region.
    double u0 = region.u0 + (width - spanU * factor) * 0.5;
    double v0 = region.v0 + (height - spanV * factor) * 0.5;
    for (Triangle& triangle : mesh.triangles)
        for (Corner& corner : triangle.corners) {
            corner.u = u0 + (corner.u - range.uMin) * factor;
            corner.v = v0 + (corner.v - range.vMin) * factor;
        }
}

void MapExact(Mesh& mesh, Region region) {
    const CornerRange range = RangeOfCorners(mesh);
    if (range.uMin > range.uMax) return;
    // Unlike MapToRegion, u and v get separate factors, so the texture stretches unevenly unless
    // the region's proportions match the part.
    double spanU = std::max(range.uMax - range.uMin, 1e-9), spanV = std::max(range.vMax - range.vMin, 1e-9);
    for (Triangle& triangle : mesh.triangles)
        for (Corner& corner : triangle.corners) {
            corner.u = region.u0 + (corner.u - range.uMin) / spanU * (region.u1 - region.u0);
            corner.v = region.v0 + (corner.v - range.vMin) / spanV * (region.v1 - region.v0);
        }
}

}  // namespace contentgen
