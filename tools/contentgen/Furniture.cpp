// SPDX-License-Identifier: GPL-3.0-or-later
// Furniture for the living room, the kitchen and the bedroom, at real sizes. Each piece stands
// on the floor with its centre at the origin and its front (the side one sits or looks at it
// from) towards -z. Plain wooden and upholstered pieces repeat the wood and fabric textures;
// pieces of several materials take their swatches from the furniture atlas.
#include <cmath>

#include "Atlases.h"
#include "Models.h"
#include "Shapes.h"

namespace contentgen {

namespace {

// Parts of a piece textured with one repeating texture.
struct TiledPiece {
    // Collects every part of the piece in one mesh, which becomes the model.
    Mesh mesh;
    // Metres of surface that one repeat of the texture covers, handed to MapTiled for each part.
    double metresPerRepeat;

    // Each part is mapped on its own before it joins the mesh. Legs and posts pass
    // grainAlongHeight.
    void Add(Mesh part, bool grainAlongHeight = false) {
        MapTiled(part, metresPerRepeat, grainAlongHeight);
        mesh.Append(part);
    }
};

// Parts of a piece textured from the furniture atlas.
struct AtlasPiece {
    Mesh mesh;

    // Maps the part into the swatch's cell of the atlas; metresAcross and turn go straight to
    // MapToRegion.
    void Add(Mesh part, Swatch swatch, double metresAcross = 1.0, bool turn = false) {
        MapToRegion(part, SwatchRegion(swatch), metresAcross, turn);
        mesh.Append(part);
    }
    // A box whose front face shows the whole swatch (a drawer front, book spines, a hob) and
    // whose other faces take `sides`.
    void AddFaced(Vec3 min, Vec3 max, int frontFace, Swatch front, Swatch sides) {
        // The same box is built twice with complementary face masks. The first has the front face
        // alone, fitted exactly to the front swatch. The second has every other face, mapped from
        // `sides`.
        Mesh face = Box(min, max, frontFace);
        MapExact(face, SwatchRegion(front));
        mesh.Append(face);
        Add(Box(min, max, kAllFaces & ~frontFace), sides);
    }
    ModelData Model(const char* frame) const {
        // Every atlas piece shares furniture.jpg at 1024 pixels; `frame` names the model.
        return StaticModel(mesh, kFurnitureAtlasSize, kFurnitureAtlasSize, "Data/Textures/furniture.jpg", frame);
    }
};

const double kWoodRepeat = 0.6;

// A bar handle from y0 to y1 standing off a front face at zFace (fronts face -z).
Mesh Handle(double x, double y0, double y1, double zFace, double standoff, double radius) {
    // A U-shaped bar: out from the face by standoff towards -z, along from y0 to y1, and back to
    // the face. The fridge's 0.04 standoff at a face of -0.32 puts the grip at z -0.36.
    double z = zFace - standoff;
    return Tube({{{x, y0, zFace}, radius}, {{x, y0, z}, radius}, {{x, y1, z}, radius}, {{x, y1, zFace}, radius}}, 6,
                false, false);
}

Mesh Leg(double x, double z, double half, double height) {
    // A square post 2 × half wide, from the floor up to height, with its bottom face left out.
    return Box({x - half, 0.0, z - half}, {x + half, height, z + half}, kAllFaces & ~kFaceNegY);
}

}  // namespace

ModelData BuildTable() {
    TiledPiece table{Mesh(), kWoodRepeat};
    // A 1.6 × 0.9 m top, 45 mm thick, resting on legs 0.72 high.
    table.Add(RoundedBox({-0.8, 0.72, -0.45}, {0.8, 0.765, 0.45}, 0.012, 2));
    for (double x : {-0.72, 0.72})
        for (double z : {-0.37, 0.37}) table.Add(Leg(x, z, 0.032, 0.72), true);
    // Apron rails under the top, 0.1 deep, joining the legs. The front and back rails span x ±0.69
    // and the two side rails z ±0.34.
    table.Add(Box({-0.69, 0.62, -0.36}, {0.69, 0.72, -0.335}));
    table.Add(Box({-0.69, 0.62, 0.335}, {0.69, 0.72, 0.36}));
    table.Add(Box({-0.705, 0.62, -0.34}, {-0.68, 0.72, 0.34}));
    table.Add(Box({0.68, 0.62, -0.34}, {0.705, 0.72, 0.34}));
    return StaticModel(table.mesh, 256, 256, "Data/Textures/wood.jpg", "table");
}

ModelData BuildChair() {
    TiledPiece chair{Mesh(), kWoodRepeat};
    chair.Add(RoundedBox({-0.22, 0.42, -0.22}, {0.22, 0.465, 0.22}, 0.012, 2));
    for (double x : {-0.19, 0.19}) {
        chair.Add(Leg(x, -0.19, 0.02, 0.42), true);
        // The back posts run from the floor to 0.97, well above the seat, and carry the two slats
        // and the top rail.
        chair.Add(Box({x - 0.02, 0.0, 0.17}, {x + 0.02, 0.97, 0.21}, kAllFaces & ~kFaceNegY), true);
        // Side stretchers at 0.14 to 0.17 tie each front leg to its back post.
        chair.Add(Box({x - 0.012, 0.14, -0.17}, {x + 0.012, 0.17, 0.17}));
    }
    for (double y : {0.6, 0.72}) chair.Add(Box({-0.17, y, 0.18}, {0.17, y + 0.05, 0.2}));
    chair.Add(RoundedBox({-0.21, 0.84, 0.165}, {0.21, 0.96, 0.215}, 0.015, 2));
    return StaticModel(chair.mesh, 256, 256, "Data/Textures/wood.jpg", "chair");
}

ModelData BuildSofa() {
    TiledPiece sofa{Mesh(), 0.3};
    sofa.Add(RoundedBox({-0.95, 0.1, -0.43}, {0.95, 0.42, 0.43}, 0.04, 2));
    for (double x0 : {-0.79, 0.01}) {
        // Two seat cushions 0.78 wide start at x -0.79 and 0.01, leaving a 2 cm gap in the middle.
        // Each back cushion sits 2 cm inside its seat's ends.
        sofa.Add(RoundedBox({x0, 0.4, -0.45}, {x0 + 0.78, 0.56, 0.2}, 0.06, 2));
        sofa.Add(RoundedBox({x0 + 0.02, 0.52, 0.05}, {x0 + 0.76, 0.86, 0.3}, 0.08, 2));
    }
    sofa.Add(RoundedBox({-0.95, 0.4, 0.22}, {0.95, 0.9, 0.45}, 0.08, 2));
    // Arms from x -1.0 to -0.8 and from 0.8 to 1.0, overlapping the ends of the 1.9 m base by 5
    // cm.
    for (double x : {-1.0, 0.8}) sofa.Add(RoundedBox({x, 0.1, -0.45}, {x + 0.2, 0.66, 0.45}, 0.08, 2));
    for (double x : {-0.9, 0.9})
        for (double z : {-0.36, 0.36}) sofa.Add(Cylinder({x, 0.0, z}, 0.025, 0.03, 0.11, 8, false, true));
    return StaticModel(sofa.mesh, 256, 256, "Data/Textures/fabric.jpg", "sofa");
}

ModelData BuildCoffeeTable() {
    TiledPiece table{Mesh(), kWoodRepeat};
    table.Add(RoundedBox({-0.55, 0.41, -0.3}, {0.55, 0.45, 0.3}, 0.015, 2));
    for (double x : {-0.49, 0.49})
        for (double z : {-0.24, 0.24}) table.Add(Leg(x, z, 0.025, 0.41), true);
    table.Add(Box({-0.47, 0.1, -0.22}, {0.47, 0.12, 0.22}));
    return StaticModel(table.mesh, 256, 256, "Data/Textures/wood.jpg", "coffeetable");
}

ModelData BuildBookshelf() {
    AtlasPiece shelf;
    const double width = 1.0, depth = 0.35, height = 1.9, board = 0.025;
    shelf.Add(Box({-width / 2, 0.0, -depth / 2}, {-width / 2 + board, height, depth / 2}), Swatch::Walnut, 2.0, true);
    shelf.Add(Box({width / 2 - board, 0.0, -depth / 2}, {width / 2, height, depth / 2}), Swatch::Walnut, 2.0, true);
    shelf.Add(Box({-width / 2 + board, 0.0, depth / 2 - 0.012}, {width / 2 - board, height, depth / 2}), Swatch::Walnut, 2.0, true);
    // Each level is the top of a shelf board, which fills y − board to y.
    const double levels[6] = {0.06, 0.42, 0.78, 1.14, 1.5, height - board};
    for (double y : levels) shelf.Add(Box({-width / 2 + board, y - board, -depth / 2}, {width / 2 - board, y, depth / 2}), Swatch::Walnut);
    shelf.Add(Box({-width / 2, 0.0, -depth / 2}, {width / 2, 0.035, -depth / 2 + 0.02}), Swatch::Walnut);
    // A row of books on four of the shelves, leaning gaps and all painted on the spines.
    for (int i = 0; i < 4; ++i) {
        // Books stand on board i and stop 35 mm under the next board's underside. On the first
        // shelf they run from 0.06 to 0.42 − 0.025 − 0.035 = 0.36.
        double y = levels[i], top = levels[i + 1] - board - 0.035;
        // Even shelves leave 0.18 free at the right and odd ones 0.15 at the left. On shelf 0 the
        // row runs from x -0.455 to 0.295.
        double x0 = -width / 2 + board + (i % 2 == 0 ? 0.02 : 0.15), x1 = width / 2 - board - (i % 2 == 0 ? 0.18 : 0.03);
        // Only the -z face shows the whole Books swatch; the other faces use Linen. Levels 0 to 3
        // get books.
        shelf.AddFaced({x0, y, -0.13}, {x1, top, 0.12}, kFaceNegZ, Swatch::Books, Swatch::Linen);
    }
    return shelf.Model("bookshelf");
}

ModelData BuildFloorLamp() {
    AtlasPiece lamp;
    lamp.Add(Cylinder({}, 0.16, 0.14, 0.03, 20, false, true), Swatch::Brass, 0.4);
    // The pole rises 1.32 from the top of the 3 cm base to 1.35, just under the sphere.
    lamp.Add(Cylinder({0, 0.03, 0}, 0.013, 0.013, 1.32, 8, false, false), Swatch::Brass, 0.4, true);
    lamp.Add(Sphere({0, 1.38, 0}, 0.045, 6, 10), Swatch::WhitePaint, 0.2);
    Mesh shade = Cylinder({0, 1.28, 0}, 0.23, 0.14, 0.32, 20, false, false);
    // Made double-sided so the shade's inner side renders as well.
    shade.MakeDoubleSided();
    lamp.Add(shade, Swatch::Shade, 1.6);
    return lamp.Model("lamp");
}

ModelData BuildPlant() {
    AtlasPiece plant;
    plant.Add(Lathe({{0.0, 0.0}, {0.12, 0.0, true}, {0.16, 0.3, true}, {0.18, 0.3, true}, {0.18, 0.345, true},
                     {0.16, 0.345, true}, {0.155, 0.32}, {0.0, 0.32}},
                    20),
              Swatch::Terracotta, 1.2);
    // A soil disc at 0.31 with radius 0.156, filling the pot just inside the rim.
    plant.Add(Cylinder({0, 0.31, 0}, 0.156, 0.156, 0.012, 16, false, true), Swatch::Soil, 0.4);
    // Leaves on short stems, fanning out and up in a spiral.
    for (int i = 0; i < 11; ++i) {
        // Turning each leaf by 137.5° keeps the leaves from lining up. Rise cycles from 0.42 to
        // 0.62 with i % 5, tilt through 30, 38 and 46 degrees with i % 3, and length from 0.32 to
        // 0.44 with i % 4.
        double turn = i * 137.5, rise = 0.42 + 0.05 * (i % 5), tilt = 30 + 8 * (i % 3);
        double length = 0.32 + 0.04 * (i % 4);
        std::vector<Vec3> outline;
        // The right edge runs from base (k 0) to tip (k 8) with half-width 0.07 sin(πt)(1 − 0.3t),
        // which is zero at both ends. The left edge comes back over k 7 to 1, so base and tip are
        // not repeated.
        for (int k = 0; k <= 8; ++k) {
            double t = k / 8.0;
            outline.push_back({0.07 * std::sin(kPi * t) * (1 - 0.3 * t), 0.0, -length * t});
        }
        for (int k = 7; k >= 1; --k) {
            double t = k / 8.0;
            outline.push_back({-0.07 * std::sin(kPi * t) * (1 - 0.3 * t), 0.0, -length * t});
        }
        Mesh leaf = FlatPolygon(outline, {0, 1, 0}, {1, 0, 0});
        leaf.MakeDoubleSided();
        // A tilt about x combined with a 6° roll about z whose sign alternates between odd and
        // even leaves.
        leaf.Rotate(RotationX(tilt) * RotationZ(6 * ((i % 2) * 2 - 1)));
        // A gentle droop: the outer half bends down.
        for (Vertex& v : leaf.vertices) v.position.y -= 0.35 * std::pow(std::max(0.0, -v.position.z - 0.12), 2.0);
        Vec3 base{0.0, rise, 0.0};
        leaf.Translate(base);
        leaf.Rotate(RotationY(turn));
        plant.Add(leaf, Swatch::Leaf, 0.6);
        // The base lies on the y axis, so the rotation leaves it at (0, rise, 0). Each stem
        // therefore runs straight up from the soil at 0.3 to its leaf.
        Vec3 tip = RotationY(turn) * base;
        plant.Add(Tube({{{0.0, 0.3, 0.0}, 0.008}, {tip, 0.006}}, 5, false, false), Swatch::Leaf, 0.6);
    }
    return plant.Model("plant");
}

ModelData BuildBed() {
    AtlasPiece bed;
    // Headboard at the +z end, up to 1.05; the footboard follows at -z, up to 0.55.
    bed.Add(RoundedBox({-0.84, 0.0, 0.98}, {0.84, 1.05, 1.06}, 0.02, 2), Swatch::Walnut, 2.0);
    bed.Add(RoundedBox({-0.84, 0.0, -1.06}, {0.84, 0.55, -0.98}, 0.02, 2), Swatch::Walnut, 2.0);
    for (double x : {-0.84, 0.8}) bed.Add(Box({x, 0.14, -0.98}, {x + 0.04, 0.34, 0.98}), Swatch::Walnut, 2.0);
    bed.Add(RoundedBox({-0.79, 0.3, -0.98}, {0.79, 0.52, 0.98}, 0.05, 2), Swatch::Linen, 2.2);
    // The blanket covers from the foot to z 0.42, leaving the head end bare for the pillows at
    // 0.52 to 0.92.
    bed.Add(RoundedBox({-0.82, 0.34, -1.0}, {0.82, 0.565, 0.42}, 0.045, 2), Swatch::Blanket, 1.2);
    for (double x : {-0.38, 0.38}) {
        Mesh pillow = RoundedBox({x - 0.3, 0.5, 0.52}, {x + 0.3, 0.66, 0.92}, 0.07, 3);
        bed.Add(pillow, Swatch::Linen, 0.8);
    }
    return bed.Model("bed");
}

ModelData BuildNightstand() {
    AtlasPiece stand;
    stand.Add(Box({-0.25, 0.05, -0.18}, {0.25, 0.52, 0.2}), Swatch::Oak, 0.8);
    stand.Add(RoundedBox({-0.265, 0.52, -0.2}, {0.265, 0.56, 0.21}, 0.01, 2), Swatch::Oak, 0.8);
    for (double x : {-0.22, 0.22})
        for (double z : {-0.15, 0.17}) stand.Add(Leg(x, z, 0.02, 0.05), Swatch::Oak, 0.8);
    for (double y : {0.09, 0.31}) {
        // Drawer fronts 0.19 high stand 15 mm proud of the body's front, each with a brass knob at
        // its centre.
        stand.Add(Box({-0.23, y, -0.195}, {0.23, y + 0.19, -0.18}), Swatch::Oak, 0.8);
        stand.Add(Sphere({0.0, y + 0.095, -0.205}, 0.014, 4, 8), Swatch::Brass, 0.1);
    }
    return stand.Model("nightstand");
}

ModelData BuildWardrobe() {
    AtlasPiece wardrobe;
    wardrobe.Add(Box({-0.6, 0.08, -0.3}, {0.6, 2.05, 0.3}), Swatch::Walnut, 2.2, true);
    wardrobe.Add(Box({-0.62, 2.05, -0.32}, {0.62, 2.12, 0.31}), Swatch::Walnut, 2.2);
    wardrobe.Add(Box({-0.59, 0.0, -0.28}, {0.59, 0.08, 0.28}, kAllFaces & ~kFaceNegY), Swatch::BlackPlastic, 1.0);
    for (double x0 : {-0.585, 0.005}) {
        // Two doors 0.58 wide meet 1 cm apart at the centre. The back face, which lies against the
        // carcass, is left out.
        wardrobe.Add(Box({x0, 0.1, -0.315}, {x0 + 0.58, 2.03, -0.3}, kAllFaces & ~kFacePosZ), Swatch::Walnut, 2.2, true);
        // Handles sit 5 cm to either side of the centre, beside the gap between the doors.
        double handle = x0 < 0 ? -0.05 : 0.05;
        wardrobe.Add(Handle(handle, 0.95, 1.25, -0.315, 0.025, 0.009), Swatch::Brass, 0.3);
    }
    return wardrobe.Model("wardrobe");
}

ModelData BuildKitchenCounter() {
    AtlasPiece counter;
    counter.Add(Box({-1.2, 0.1, -0.27}, {1.2, 0.86, 0.3}), Swatch::WhitePaint, 2.4);
    counter.Add(Box({-1.18, 0.0, -0.24}, {1.18, 0.1, 0.28}, kAllFaces & ~kFaceNegY), Swatch::BlackPlastic, 2.4);
    for (int d = 0; d < 4; ++d) {
        double x0 = -1.195 + d * 0.6;
        counter.Add(Box({x0, 0.12, -0.29}, {x0 + 0.59, 0.84, -0.27}, kAllFaces & ~kFacePosZ), Swatch::WhitePaint, 2.4);
        // Handles alternate ends so that neighbours pair up. Door 0's handle is at -0.675 and door
        // 1's at -0.525, both 7 cm from the gap between them.
        double hx = d % 2 == 0 ? x0 + 0.52 : x0 + 0.07;
        counter.Add(Handle(hx, 0.62, 0.78, -0.29, 0.025, 0.007), Swatch::Steel, 0.3);
    }
    counter.Add(Box({-1.22, 0.86, -0.32}, {1.22, 0.9, 0.3}), Swatch::Worktop, 2.0);
    // Sink: a steel rim with a dark basin, and a tap arching over it.
    counter.Add(Box({-0.85, 0.9, -0.22}, {-0.3, 0.905, 0.16}), Swatch::Steel, 0.6);
    // Only the top face of a 2 mm slab, in the Hob swatch, stands for the basin.
    counter.Add(Box({-0.8, 0.905, -0.18}, {-0.35, 0.907, 0.12}, kFacePosY), Swatch::Hob, 0.6);
    // The tap rises from behind the sink at z 0.2 to 1.2, then bends forward and down to 1.12 over
    // the basin at z 0.
    counter.Add(Tube({{{-0.575, 0.9, 0.2}, 0.015}, {{-0.575, 1.15, 0.2}, 0.013}, {{-0.575, 1.2, 0.12}, 0.012},
                      {{-0.575, 1.12, 0.0}, 0.011}},
                     8),
                Swatch::Steel, 0.5);
    // Hob: its top face shows the whole Hob swatch and its edges are black plastic.
    counter.AddFaced({0.3, 0.9, -0.24}, {0.9, 0.908, 0.2}, kFacePosY, Swatch::Hob, Swatch::BlackPlastic);
    return counter.Model("counter");
}

ModelData BuildFridge() {
    AtlasPiece fridge;
    fridge.Add(RoundedBox({-0.35, 0.02, -0.32}, {0.35, 1.8, 0.34}, 0.03, 2), Swatch::WhitePaint, 2.0);
    // A black plastic strip from 1.16 to 1.175, with one handle above it and one below.
    fridge.Add(Box({-0.33, 1.16, -0.327}, {0.33, 1.175, -0.31}), Swatch::BlackPlastic, 1.0);
    fridge.Add(Handle(0.27, 1.28, 1.6, -0.32, 0.04, 0.012), Swatch::Steel, 0.4);
    fridge.Add(Handle(0.27, 0.75, 1.08, -0.32, 0.04, 0.012), Swatch::Steel, 0.4);
    for (double x : {-0.3, 0.3})
        for (double z : {-0.27, 0.29}) fridge.Add(Leg(x, z, 0.02, 0.03), Swatch::BlackPlastic, 0.2);
    return fridge.Model("fridge");
}

ModelData BuildArmchair() {
    TiledPiece chair{Mesh(), 0.3};
    // The sofa's layout for one seat: base, seat cushion, back cushion, backrest, two arms and
    // four feet.
    chair.Add(RoundedBox({-0.45, 0.1, -0.43}, {0.45, 0.42, 0.43}, 0.04, 2));
    chair.Add(RoundedBox({-0.3, 0.4, -0.45}, {0.3, 0.56, 0.2}, 0.06, 2));
    chair.Add(RoundedBox({-0.28, 0.52, 0.05}, {0.28, 0.9, 0.3}, 0.08, 2));
    chair.Add(RoundedBox({-0.45, 0.4, 0.22}, {0.45, 1.0, 0.45}, 0.08, 2));
    for (double x : {-0.5, 0.3}) chair.Add(RoundedBox({x, 0.1, -0.45}, {x + 0.2, 0.66, 0.45}, 0.08, 2));
    for (double x : {-0.4, 0.4})
        for (double z : {-0.36, 0.36}) chair.Add(Cylinder({x, 0.0, z}, 0.025, 0.03, 0.11, 8, false, true));
    return StaticModel(chair.mesh, 256, 256, "Data/Textures/fabric.jpg", "armchair");
}

// A low oak cabinet with a flat television on it, its screen facing -z.
ModelData BuildTvStand() {
    AtlasPiece stand;
    stand.Add(Box({-0.7, 0.05, -0.22}, {0.7, 0.5, 0.22}), Swatch::Oak, 0.8);
    for (double x : {-0.65, 0.65})
        for (double z : {-0.18, 0.18}) stand.Add(Leg(x, z, 0.02, 0.05), Swatch::BlackPlastic, 0.2);
    // Two door fronts, each of whose faces shows the whole Oak swatch rather than a tiled patch.
    for (double x0 : {-0.68, 0.005}) stand.AddFaced({x0, 0.08, -0.235}, {x0 + 0.675, 0.47, -0.22}, kFaceNegZ, Swatch::Oak, Swatch::Oak);
    // Foot, neck and back panel of the television.
    stand.Add(Box({-0.14, 0.5, -0.06}, {0.14, 0.52, 0.09}), Swatch::BlackPlastic, 0.3);
    stand.Add(Box({-0.03, 0.52, 0.0}, {0.03, 0.62, 0.04}), Swatch::BlackPlastic, 0.3);
    stand.Add(Box({-0.55, 0.6, -0.02}, {0.55, 1.23, 0.04}), Swatch::BlackPlastic, 1.0);
    // The screen face, just in front of the panel, shows the whole GlowBlue swatch.
    stand.AddFaced({-0.52, 0.63, -0.03}, {0.52, 1.2, -0.02}, kFaceNegZ, Swatch::GlowBlue, Swatch::BlackPlastic);
    return stand.Model("tvstand");
}

}  // namespace contentgen
