// SPDX-License-Identifier: GPL-3.0-or-later
// Room shells: walls that face into the room with door and window openings lined by reveals,
// floors at height 0 and ceilings, plus the door and the window that fill the openings. The
// openings' places are listed beside each room; the level files put the doors and windows there.
#include <cmath>

#include "Atlases.h"
#include "Models.h"
#include "Shapes.h"

namespace contentgen {

namespace {

const double kWallThickness = 0.2;
const double kLightingCell = 1.0;

struct WallOpenings {
    std::vector<Opening> back, right, front, left;  // x along each wall as seen from inside
};

// Four walls round a width x depth room centred on the origin, each facing inwards, wallpaper
// running on round the corners.
Mesh RoomWalls(double width, double depth, double height, const WallOpenings& openings) {
    struct Side {
        Vec3 origin, right, normal;
        double length;
        const std::vector<Opening>* openings;
    };
    double hw = width / 2, hd = depth / 2;
    const Side sides[4] = {
        {{-hw, 0, -hd}, {1, 0, 0}, {0, 0, 1}, width, &openings.back},
        {{hw, 0, -hd}, {0, 0, 1}, {-1, 0, 0}, depth, &openings.right},
        {{hw, 0, hd}, {-1, 0, 0}, {0, 0, -1}, width, &openings.front},
        {{-hw, 0, hd}, {0, 0, -1}, {1, 0, 0}, depth, &openings.left},
    };
    Mesh walls;
    double u = 0.0;
    for (const Side& side : sides) {
        walls.Append(WallWithOpenings(side.origin, side.right, side.normal, side.length, height, *side.openings,
                                      u, kLightingCell));
        for (const Opening& opening : *side.openings)
            walls.Append(OpeningReveal(side.origin, side.right, side.normal, opening, kWallThickness));
        u += side.length;
    }
    return walls;
}

// A horizontal grid of cells facing up (floor) or down (ceiling).
Mesh Plane(double width, double depth, double y, bool up) {
    Mesh plane;
    int nx = static_cast<int>(std::ceil(width / kLightingCell)), nz = static_cast<int>(std::ceil(depth / kLightingCell));
    Vec3 normal{0, up ? 1.0 : -1.0, 0};
    std::vector<int> grid;
    for (int j = 0; j <= nz; ++j)
        for (int i = 0; i <= nx; ++i)
            grid.push_back(plane.AddVertex({-width / 2 + width * i / nx, y, -depth / 2 + depth * j / nz}, normal));
    auto corner = [&](int i, int j) {
        const Vertex& v = plane.vertices[grid[j * (nx + 1) + i]];
        Corner c{grid[j * (nx + 1) + i], 0, 0};
        BoxProjection(v.position, normal, c.u, c.v);
        return c;
    };
    for (int j = 0; j < nz; ++j)
        for (int i = 0; i < nx; ++i) {
            // Seen from above, +x right and -z up the screen: (i, j+1), (i+1, j+1), (i+1, j), (i, j)
            // runs counter-clockwise.
            if (up)
                plane.AddQuad(corner(i, j + 1), corner(i + 1, j + 1), corner(i + 1, j), corner(i, j));
            else
                plane.AddQuad(corner(i, j), corner(i + 1, j), corner(i + 1, j + 1), corner(i, j + 1));
        }
    return plane;
}

ModelData Tiled(Mesh mesh, double metresPerRepeat, int size, const char* texture, const char* frame) {
    MapTiled(mesh, metresPerRepeat);
    return StaticModel(mesh, size, size, texture, frame);
}

}  // namespace

// Living room, 10 x 8 x 3: windows in the back wall at x -3.2..-1.8 and 1.8..3.2 (sill 0.9,
// top 2.2), the door in the right wall (x = 5) at z 1.5..2.5.
ModelData BuildLivingRoomWalls() {
    WallOpenings openings;
    openings.back = {{1.8, 3.2, 0.9, 2.2}, {6.8, 8.2, 0.9, 2.2}};
    openings.right = {{5.5, 6.5, 0.0, 2.1}};
    return Tiled(RoomWalls(10, 8, 3, openings), 0.75, 256, "Data/Textures/wallpaper.jpg", "walls");
}

ModelData BuildLivingRoomFloor() {
    return Tiled(Plane(10, 8, 0.0, true), 1.6, 256, "Data/Textures/floorboards.jpg", "floor");
}

// Kitchen, 8 x 6 x 3: the window in the back wall at x -0.7..0.7 (sill 1.1, top 2.4), the door
// in the left wall (x = -4) at z -0.5..0.5.
ModelData BuildKitchenWalls() {
    WallOpenings openings;
    openings.back = {{3.3, 4.7, 1.1, 2.4}};
    openings.left = {{2.5, 3.5, 0.0, 2.1}};
    return Tiled(RoomWalls(8, 6, 3, openings), 1.2, 256, "Data/Textures/tiles_wall.jpg", "walls");
}

ModelData BuildKitchenFloor() {
    return Tiled(Plane(8, 6, 0.0, true), 0.8, 256, "Data/Textures/tiles.jpg", "floor");
}

// Bedroom, 8 x 7 x 3: the window in the left wall (x = -4) at z -1.2..0.2 (sill 0.9, top 2.2),
// the door in the front wall (z = 3.5) at x 1.5..2.5.
ModelData BuildBedroomWalls() {
    WallOpenings openings;
    openings.left = {{3.3, 4.7, 0.9, 2.2}};
    openings.front = {{1.5, 2.5, 0.0, 2.1}};
    return Tiled(RoomWalls(8, 7, 3, openings), 0.75, 256, "Data/Textures/wallpaper_blue.jpg", "walls");
}

ModelData BuildBedroomFloor() { return Tiled(Plane(8, 7, 0.0, true), 1.0, 256, "Data/Textures/carpet.jpg", "floor"); }

ModelData BuildCeiling(double width, double depth, double height) {
    return Tiled(Plane(width, depth, height, false), 2.0, 256, "Data/Textures/plaster.jpg", "ceiling");
}

// A door for a 1 x 2.1 opening: its bottom centre at the origin in the wall's plane, the room
// side towards -z, the leaf inside the reveal behind it.
ModelData BuildDoor() {
    Mesh door;
    auto paint = [&](Mesh part, Swatch swatch) {
        MapToRegion(part, SwatchRegion(swatch), 2.4);
        door.Append(part);
    };
    paint(Box({-0.48, 0.0, 0.08}, {0.48, 2.08, 0.12}), Swatch::WhitePaint);
    for (double y0 : {0.15, 1.15})
        paint(Box({-0.36, y0, 0.07}, {0.36, y0 + 0.8, 0.08}, kAllFaces & ~kFacePosZ), Swatch::WhitePaint);
    paint(Box({-0.58, 0.0, -0.02}, {-0.5, 2.18, 0.0}), Swatch::WhitePaint);
    paint(Box({0.5, 0.0, -0.02}, {0.58, 2.18, 0.0}), Swatch::WhitePaint);
    paint(Box({-0.58, 2.1, -0.02}, {0.58, 2.18, 0.0}), Swatch::WhitePaint);
    // Lever handle on a round rose.
    Mesh rose = Cylinder({}, 0.03, 0.03, 0.012, 12, false, true);
    rose.Rotate(RotationX(-90));
    rose.Translate({0.36, 1.0, 0.08});
    door.Append([&] { MapToRegion(rose, SwatchRegion(Swatch::Brass), 0.2); return rose; }());
    Mesh lever = Tube({{{0.36, 1.0, 0.07}, 0.009}, {{0.36, 1.0, 0.02}, 0.009}, {{0.24, 1.0, 0.015}, 0.008}}, 6);
    MapToRegion(lever, SwatchRegion(Swatch::Brass), 0.2);
    door.Append(lever);
    return StaticModel(door, kFurnitureAtlasSize, kFurnitureAtlasSize, "Data/Textures/furniture.jpg", "door");
}

// A window for a 1.4 x 1.3 opening: bottom centre at the origin in the wall's plane, room side
// towards -z. The pane shows the whole glass texture (frame and bars painted in); the casing
// boards take a corner of its painted frame.
ModelData BuildWindow() {
    const int size = 256;
    Region paint = PixelRegion(2, 2, 14, 14, size, size);
    Mesh window;
    auto casing = [&](Vec3 min, Vec3 max) {
        Mesh board = Box(min, max);
        MapToRegion(board, paint, 2.0);
        window.Append(board);
    };
    casing({-0.78, -0.08, -0.02}, {-0.7, 1.38, 0.0});
    casing({0.7, -0.08, -0.02}, {0.78, 1.38, 0.0});
    casing({-0.78, 1.3, -0.02}, {0.78, 1.38, 0.0});
    casing({-0.8, -0.04, -0.14}, {0.8, 0.0, 0.1});  // the sill
    Mesh pane;
    Vec3 normal{0, 0, -1};
    Vec3 p[4] = {{0.7, 0.0, 0.12}, {-0.7, 0.0, 0.12}, {-0.7, 1.3, 0.12}, {0.7, 1.3, 0.12}};
    const double u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
    Corner c[4];
    for (int i = 0; i < 4; ++i) c[i] = {pane.AddVertex(p[i], normal), u[i], v[i]};
    pane.AddQuad(c[0], c[1], c[2], c[3]);
    pane.MakeDoubleSided();
    window.Append(pane);
    return StaticModel(window, size, size, "Data/Textures/glass.png", "window");
}

}  // namespace contentgen
