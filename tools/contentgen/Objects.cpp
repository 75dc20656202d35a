// SPDX-License-Identifier: GPL-3.0-or-later
// Mission objects: the egg, the anti-mosquito plug, the key-location ring and the two force
// objects (an insect lamp that attracts and a standing fan that blows). Each stands with its
// base (or, for the plug, its back against the wall) at the origin and faces -z.
#include <cmath>

#include "Atlases.h"
#include "Models.h"
#include "Shapes.h"
#include "TextureMapping.h"

namespace contentgen {

namespace {

Mesh Swatched(Mesh mesh, Swatch swatch, double metresAcross = 0.5) {
    MapToRegion(mesh, SwatchRegion(swatch), metresAcross);
    return mesh;
}

ModelData Furnished(const Mesh& mesh, const char* frameName) {
    return StaticModel(mesh, kFurnitureAtlasSize, kFurnitureAtlasSize, "Data/Textures/furniture.jpg", frameName);
}

}  // namespace

ModelData BuildEgg() {
    Mesh egg = Lathe({{0.0, 0.0}, {0.04, 0.008}, {0.062, 0.03}, {0.074, 0.07}, {0.075, 0.095}, {0.07, 0.13},
                      {0.057, 0.165}, {0.036, 0.195}, {0.015, 0.212}, {0.0, 0.217}},
                     20);
    // One repeat of the (tileable) shell once round the egg's girth: square speckles.
    MapTiled(egg, 2.0 * kPi * 0.075);
    return StaticModel(egg, 256, 256, "Data/Textures/egg.jpg", "egg");
}

ModelData BuildPlug() {
    Mesh plug;
    plug.Append(Swatched(RoundedBox({-0.045, -0.045, -0.012}, {0.045, 0.045, 0.0}, 0.006, 2), Swatch::WhitePaint));
    plug.Append(Swatched(RoundedBox({-0.038, -0.06, -0.065}, {0.038, 0.06, -0.01}, 0.014, 2), Swatch::WhitePaint));
    plug.Append(Swatched(Box({-0.028, 0.058, -0.055}, {0.028, 0.064, -0.02}), Swatch::GlowBlue, 0.1));
    for (int i = 0; i < 4; ++i) {
        double y = -0.04 + i * 0.014;
        plug.Append(Swatched(Box({-0.024, y, -0.067}, {0.024, y + 0.005, -0.064}), Swatch::BlackPlastic, 0.1));
    }
    plug.Append(Swatched(Sphere({0.0, 0.03, -0.064}, 0.007, 4, 8), Swatch::GlowBlue, 0.05));
    return Furnished(plug, "plug");
}

ModelData BuildMarker() {
    Mesh ring = Torus(0.5, 0.035, 32, 8);
    MapExact(ring, Region{});
    ring.Rotate(RotationX(90));  // stands upright, to be flown through along z
    return StaticModel(ring, 256, 256, "Data/Textures/marker.png", "ring");
}

ModelData BuildZapper() {
    Mesh lamp;
    lamp.Append(Swatched(Cylinder({0, -0.12, 0}, 0.09, 0.09, 0.24, 16, false, false), Swatch::GlowBlue, 0.6));
    lamp.Append(Swatched(Cylinder({0, 0.12, 0}, 0.105, 0.06, 0.045, 16, true, true), Swatch::BlackPlastic));
    lamp.Append(Swatched(Cylinder({0, -0.155, 0}, 0.08, 0.105, 0.035, 16, true, true), Swatch::BlackPlastic));
    Mesh hook = Torus(0.028, 0.006, 12, 6);
    hook.Rotate(RotationX(90));
    hook.Translate({0, 0.19, 0});
    lamp.Append(Swatched(hook, Swatch::Steel));
    // The cord it hangs from, half a unit up to the ceiling.
    lamp.Append(Swatched(Tube({{{0, 0.215, 0}, 0.004}, {{0, 0.5, 0}, 0.004}}, 4, false, false), Swatch::BlackPlastic));
    return Furnished(lamp, "zapper");
}

ModelData BuildFan() {
    Mesh fan;
    const double hubHeight = 1.0;
    fan.Append(Swatched(Cylinder({}, 0.2, 0.17, 0.045, 20, true, true), Swatch::BlackPlastic));
    fan.Append(Swatched(Cylinder({0, 0.04, 0}, 0.018, 0.018, hubHeight - 0.1, 8, false, true), Swatch::Steel));
    Mesh motor = Ellipsoid({0, hubHeight, 0.09}, {0.075, 0.075, 0.1}, 8, 12);
    fan.Append(Swatched(motor, Swatch::WhitePaint));
    Mesh hub = Cylinder({}, 0.035, 0.03, 0.05, 12, true, true);
    hub.Rotate(RotationX(-90));
    hub.Translate({0, hubHeight, -0.02});
    fan.Append(Swatched(hub, Swatch::Steel));
    // Three blades, pitched a little, inside a wire cage.
    for (int b = 0; b < 3; ++b) {
        std::vector<Vec3> outline;
        for (int i = 0; i < 12; ++i) {
            double a = 2 * kPi * i / 12;
            outline.push_back({0.11 + 0.09 * std::cos(a), 0.05 * std::sin(a), 0.0});
        }
        Mesh blade = FlatPolygon(outline, {0, 0, -1}, {-1, 0, 0});
        blade.Rotate(RotationX(18));
        blade.MakeDoubleSided();
        blade.Rotate(RotationZ(120.0 * b + 15));
        blade.Translate({0, hubHeight, -0.03});
        fan.Append(Swatched(blade, Swatch::WhitePaint));
    }
    for (double z : {-0.07, 0.03}) {
        Mesh ring = Torus(0.23, 0.006, 32, 4);
        ring.Rotate(RotationX(90));
        ring.Translate({0, hubHeight, z});
        fan.Append(Swatched(ring, Swatch::Steel));
    }
    for (int s = 0; s < 8; ++s) {
        double a = 2 * kPi * s / 8;
        Vec3 rim{0.23 * std::cos(a), hubHeight + 0.23 * std::sin(a), -0.07};
        fan.Append(Swatched(Tube({{{0, hubHeight, -0.075}, 0.004}, {rim, 0.004}}, 4, false, false), Swatch::Steel));
        Vec3 back{0.23 * std::cos(a), hubHeight + 0.23 * std::sin(a), 0.03};
        fan.Append(Swatched(Tube({{rim, 0.004}, {back, 0.004}}, 4, false, false), Swatch::Steel));
    }
    return Furnished(fan, "fan");
}

}  // namespace contentgen
