// SPDX-License-Identifier: GPL-3.0-or-later
// The bird: a robin-like bird half a unit long with a wingspan of about 0.8, its body centre at
// the origin, beak towards -z. Set 0 glides, set 1 beats its wings (the creature code plays
// set 1 for everything it does).
#include <cmath>

#include "Atlases.h"
#include "Models.h"
#include "Rig.h"
#include "Shapes.h"

namespace contentgen {

namespace {

Mesh AlongBody(Mesh mesh) {
    mesh.Rotate(RotationX(-90));
    return mesh;
}

// A flat wing panel in the xz plane from the root chord at x0 to the tip chord at x1 (x > 0 is
// the right wing); fu runs out along the span, fv from the trailing to the leading edge.
Mesh WingPanel(double x0, double x1, double rootLead, double rootTrail, double tipLead, double tipTrail,
               Region region, double u0, double u1) {
    Mesh wing;
    Vec3 corners[4] = {{x0, 0, rootTrail}, {x1, 0, tipTrail}, {x1, 0, tipLead}, {x0, 0, rootLead}};
    double u[4] = {u0, u1, u1, u0}, v[4] = {0, 0, 1, 1};
    int index[4];
    for (int i = 0; i < 4; ++i) index[i] = wing.AddVertex(corners[i], {0, 1, 0});
    Corner c[4];
    for (int i = 0; i < 4; ++i)
        c[i] = {index[i], region.u0 + u[i] * (region.u1 - region.u0), region.v0 + v[i] * (region.v1 - region.v0)};
    // Trailing root, trailing tip, leading tip, leading root runs counter-clockwise seen from
    // above for a right wing; a left wing runs the other way round.
    if (x1 > x0)
        wing.AddQuad(c[0], c[1], c[2], c[3]);
    else
        wing.AddQuad(c[0], c[3], c[2], c[1]);
    wing.MakeDoubleSided();
    return wing;
}

}  // namespace

ModelData BuildBird() {
    Rig rig;
    Mesh mesh;
    const int root = 0;
    int headBone = rig.AddBone(root, {0, 0.03, -0.12});
    int tailBone = rig.AddBone(root, {0, 0.0, 0.15});
    int wing[2], tip[2];
    const double side[2] = {1.0, -1.0};
    for (int s = 0; s < 2; ++s) {
        wing[s] = rig.AddBone(root, {side[s] * 0.06, 0.04, -0.04});
        tip[s] = rig.AddBone(wing[s], {side[s] * 0.22, 0.04, -0.04});
    }

    Mesh body = AlongBody(Ellipsoid({}, {0.085, 0.17, 0.08}, 10, 14));
    MapExact(body, BirdRegion(BirdPart::Body));
    body.BindTo(root);
    mesh.Append(body);

    Mesh head = Sphere({0, 0.075, -0.17}, 0.065, 8, 12);
    MapExact(head, BirdRegion(BirdPart::Head));
    head.BindTo(headBone);
    mesh.Append(head);

    Mesh beak = AlongBody(Cylinder({}, 0.018, 0.0, 0.06, 6, true, false));
    beak.ScaleBy({1.0, 1.0, 0.8});
    beak.Translate({0, 0.06, -0.225});
    MapToRegion(beak, BirdRegion(BirdPart::Beak), 0.1);
    beak.BindTo(headBone);
    mesh.Append(beak);

    // Tail: a fan of feathers sloping up behind the body.
    std::vector<Vec3> tail{{0.0, 0.0, 0.12}, {0.05, 0.0, 0.14}, {0.08, 0.0, 0.33},
                           {0.0, 0.0, 0.35}, {-0.08, 0.0, 0.33}, {-0.05, 0.0, 0.14}};
    Mesh tailFan = FlatPolygon(tail, {0, 1, 0}, {1, 0, 0});
    MapExact(tailFan, BirdRegion(BirdPart::Tail));
    tailFan.MakeDoubleSided();
    tailFan.Rotate(RotationX(12));
    tailFan.Translate({0, 0.01, 0});
    tailFan.BindTo(tailBone);
    mesh.Append(tailFan);

    for (int s = 0; s < 2; ++s) {
        Region region = BirdRegion(BirdPart::Wing);
        Mesh inner = WingPanel(side[s] * 0.05, side[s] * 0.22, -0.1, 0.1, -0.09, 0.08, region, 0.0, 0.45);
        inner.Translate({0, 0.04, 0});
        inner.BindTo(wing[s]);
        mesh.Append(inner);
        Mesh outer = WingPanel(side[s] * 0.22, side[s] * 0.42, -0.09, 0.08, -0.02, 0.05, region, 0.45, 1.0);
        outer.Translate({0, 0.04, 0});
        outer.BindTo(tip[s]);
        mesh.Append(outer);
    }

    auto glide = [&](double p, Pose& pose) {
        double sway = 4 * std::sin(2 * kPi * p);
        for (int s = 0; s < 2; ++s) {
            pose.turns[wing[s]] = {0, 0, side[s] * (8 + sway)};
            pose.turns[tip[s]] = {0, 0, side[s] * -4};
        }
        pose.turns[tailBone] = {3 * std::sin(2 * kPi * p), 0, 0};
        pose.rootShift = {0, 0.01 * std::sin(2 * kPi * p), 0};
    };
    auto flap = [&](double p, Pose& pose) {
        double beat = std::cos(2 * kPi * p);                 // 1 up, -1 down
        double lag = std::cos(2 * kPi * p - 0.9);             // the tips follow a little later
        for (int s = 0; s < 2; ++s) {
            pose.turns[wing[s]] = {0, 0, side[s] * (10 + 50 * beat)};
            pose.turns[tip[s]] = {0, 0, side[s] * (-5 + 25 * lag)};
        }
        pose.turns[headBone] = {-3 * beat, 0, 0};
        pose.turns[tailBone] = {5 * beat, 0, 0};
        pose.rootShift = {0, -0.02 * beat, 0};
    };

    ModelData model;
    model.skinWidth = model.skinHeight = kBirdAtlasSize;
    model.skinName = "Data/Textures/feathers.jpg";
    model.triangles = mesh.triangles;
    model.frames = BakeClips(mesh, rig, {{"glide", 4, glide}, {"flap", 6, flap}});
    return model;
}

}  // namespace contentgen
