// SPDX-License-Identifier: GPL-3.0-or-later
// The player's mosquito: a tiger mosquito about 0.3 units long from the tip of its proboscis to
// the tip of its abdomen, its body centre at the origin (where the collision sphere of radius
// 0.15 sits), feet 0.15 below it, hind legs raised as these mosquitoes hold them.
#include <cmath>

#include "Atlases.h"
#include "Models.h"
#include "Rig.h"
#include "Shapes.h"
#include "Skinning.h"

namespace contentgen {

namespace {

// Rest-pose joint points in model space. The femur bone pivots at the hip and the tibia bone
// pivots at the knee.
struct Leg {
    Vec3 hip, knee, foot;
    int femur = 0, tibia = 0;
    double side = 1.0;      // +1 right (x > 0), -1 left
    double gaitPhase = 0.0;  // walking: legs half a cycle apart alternate
    bool raised = false;     // hind legs stay up
};

// A lathe about y turned to lie along the body: its top pole points forwards (-z) and its
// seam side (fu = 0) upwards.
Mesh AlongBody(Mesh mesh) {
    mesh.Rotate(RotationX(-90));
    return mesh;
}

}  // namespace

ModelData BuildMosquito() {
    Rig rig;
    Mesh mesh;
    const int body = 0;
    // Joint pivots: the abdomen hinges 0.035 behind the body centre and the head 0.045 in front of
    // it.
    int abdomenBone = rig.AddBone(body, {0, 0, 0.035});
    int headBone = rig.AddBone(body, {0, 0, -0.045});
    int wingBone[2] = {rig.AddBone(body, {0.014, 0.03, -0.005}), rig.AddBone(body, {-0.014, 0.03, -0.005})};

    // After AlongBody the y radius lies along the body, so the thorax is 0.084 long, 0.06 wide and
    // 0.066 tall.
    Mesh thorax = AlongBody(Ellipsoid({}, {0.03, 0.042, 0.033}, 10, 14));
    thorax.Translate({0, 0.004, 0});
    MapExact(thorax, MosquitoRegion(MosquitoPart::Thorax));
    thorax.BindTo(body);
    mesh.Append(thorax);

    const double abdomenLength = 0.155;
    Mesh abdomen = AlongBody(Lathe({{0.0, 0.0}, {0.012, 0.012}, {0.021, 0.05}, {0.024, 0.09},
                                    {0.02, 0.125}, {0.014, 0.147}, {0.0, abdomenLength}},
                                   14));
    abdomen.ScaleBy({0.9, 1.0, 1.0});
    // AlongBody puts the lathe's 0.155-long span at z -0.155..0, and this shift moves it to z
    // 0.03..0.185, so the front end sits just ahead of the abdomen pivot at 0.035.
    abdomen.Translate({0, 0, abdomenLength + 0.03});
    // The tilt turns about the body centre, not about the abdomen bone's pivot, because the bone
    // has not been bound yet.
    abdomen.Rotate(RotationX(-8));  // hangs a little
    MapExact(abdomen, MosquitoRegion(MosquitoPart::Abdomen));
    abdomen.BindTo(abdomenBone);
    mesh.Append(abdomen);

    Mesh head = AlongBody(Sphere({}, 0.021, 8, 12));
    // The head spans z -0.083..-0.041, so the head pivot at -0.045 lies inside it near its back.
    head.Translate({0, 0.0, -0.062});
    MapExact(head, MosquitoRegion(MosquitoPart::Head));
    head.BindTo(headBone);
    mesh.Append(head);
    for (double side : {1.0, -1.0}) {
        Mesh eye = Ellipsoid({side * 0.013, 0.004, -0.067}, {0.011, 0.016, 0.014}, 6, 8);
        MapToRegion(eye, MosquitoRegion(MosquitoPart::Eye), 0.03);
        eye.BindTo(headBone);
        mesh.Append(eye);
        Mesh antenna = Tube({{{side * 0.005, 0.012, -0.078}, 0.0022},
                             {{side * 0.015, 0.03, -0.1}, 0.0018},
                             {{side * 0.03, 0.045, -0.125}, 0.0012}},
                            4);
        MapExact(antenna, MosquitoRegion(MosquitoPart::Dark));
        antenna.BindTo(headBone);
        mesh.Append(antenna);
    }
    // The proboscis tip ends at z -0.15, while the abdomen tip lies at z 0.185.
    Mesh proboscis = Tube({{{0, -0.008, -0.078}, 0.0035}, {{0, -0.02, -0.115}, 0.0028}, {{0, -0.034, -0.15}, 0.0014}}, 5);
    MapExact(proboscis, MosquitoRegion(MosquitoPart::Dark));
    proboscis.BindTo(headBone);
    mesh.Append(proboscis);

    // Wings lie folded back over the abdomen; flight turns them out sideways.
    for (int w = 0; w < 2; ++w) {
        double side = w == 0 ? 1.0 : -1.0;
        std::vector<Vec3> outline;
        // The point at a = 0 is the root at the origin and the point at a = pi is the tip at z
        // 0.132; the widest half-width, 0.016, is at z 0.066.
        for (int i = 0; i < 16; ++i) {
            double a = 2 * kPi * i / 16;
            outline.push_back({0.016 * std::sin(a), 0.0, 0.066 * (1 - std::cos(a))});
        }
        Mesh wing = FlatPolygon(outline, {0, 1, 0}, {0, 0, 1});
        MapExact(wing, MosquitoRegion(MosquitoPart::Wing));
        // Doubling before the turn and the shift means both copies receive the same transform.
        wing.MakeDoubleSided();
        wing.Rotate(RotationY(side * 8));
        // Turning before shifting keeps the root on the wing bone's pivot. The second wing sits
        // 0.002 higher so the two folded sheets do not coincide where they overlap.
        wing.Translate({side * 0.014, 0.03 + 0.002 * w, -0.005});
        wing.BindTo(wingBone[w]);
        mesh.Append(wing);
    }

    std::vector<Leg> legs;
    const double hipZ[3] = {-0.02, 0.0, 0.02};
    for (int pair = 0; pair < 3; ++pair)
        for (double side : {1.0, -1.0}) {
            Leg leg;
            leg.side = side;
            leg.hip = {side * 0.012, -0.02, hipZ[pair]};
            if (pair == 0) {
                leg.knee = {side * 0.055, 0.025, -0.08};
                leg.foot = {side * 0.075, -0.15, -0.155};
            } else if (pair == 1) {
                leg.knee = {side * 0.075, 0.022, 0.0};
                leg.foot = {side * 0.125, -0.15, 0.035};
            } else {
                leg.knee = {side * 0.055, 0.02, 0.08};
                leg.foot = {side * 0.07, 0.04, 0.215};
                leg.raised = true;
            }
            // Front right and middle left step together, then the other pair.
            leg.gaitPhase = ((pair == 0) == (side > 0)) ? 0.0 : 0.5;
            leg.femur = rig.AddBone(body, leg.hip);
            // The tibia is a child of the femur, so any femur turn carries the lower leg and foot
            // with it.
            leg.tibia = rig.AddBone(leg.femur, leg.knee);
            Mesh tube = Tube({{leg.hip, 0.0038}, {leg.knee, 0.0032}, {leg.foot, 0.0014}}, 5);
            MapExact(tube, MosquitoRegion(MosquitoPart::Leg));
            // The tube spans both bones, so its vertices are bound to the femur and the tibia
            // around the knee rather than to a single bone.
            BindAcrossJoint(tube, leg.hip, leg.knee, leg.foot, leg.femur, leg.tibia, 0.006);
            mesh.Append(tube);
            legs.push_back(leg);
        }

    auto fly = [&](double phase, Pose& pose) {
        // With 4 frames the phases are 0, 0.25, 0.5 and 0.75, so the flap is 65, 10, -45 and 10
        // degrees. The left wing takes the mirrored signs.
        double flap = 10 + 55 * std::cos(2 * kPi * phase);
        pose.turns[wingBone[0]] = {0, 78, flap};
        pose.turns[wingBone[1]] = {0, -78, -flap};
        for (const Leg& leg : legs) {
            pose.turns[leg.femur] = {leg.raised ? -10.0 : -35.0, 0, leg.side * -10};
            pose.turns[leg.tibia] = {20, 0, 0};
        }
        pose.turns[abdomenBone] = {4 * std::sin(2 * kPi * phase), 0, 0};
        pose.rootShift = {0, 0.004 * std::sin(2 * kPi * phase), 0};
    };
    auto walk = [&](double phase, Pose& pose) {
        for (const Leg& leg : legs) {
            double a = 2 * kPi * (phase + leg.gaitPhase);
            if (leg.raised) {
                pose.turns[leg.femur] = {0, 0, leg.side * 6 * std::sin(a)};
                continue;
            }
            // Lift is non-zero only in the half cycle where cos(a) > 0. Example: a leg with phase
            // 0 at frame 0 has a = 0, so it lifts 14 degrees with no swing.
            double lift = std::max(0.0, std::cos(a)) * 14;
            pose.turns[leg.femur] = {0, leg.side * 16 * std::sin(a), leg.side * lift};
            pose.turns[leg.tibia] = {0, 0, -leg.side * lift * 0.5};
        }
        // The absolute value makes the body bob twice per cycle and never drop below rest.
        pose.rootShift = {0, 0.004 * std::fabs(std::sin(2 * kPi * phase)), 0};
        pose.turns[abdomenBone] = {2 * std::sin(4 * kPi * phase), 0, 0};
    };
    auto stand = [&](double phase, Pose& pose) {
        double a = 2 * kPi * phase;
        pose.rootShift = {0, 0.002 * std::sin(a), 0};
        pose.turns[headBone] = {3 * std::sin(a), 0, 0};
        for (const Leg& leg : legs)
            if (leg.raised) pose.turns[leg.femur] = {0, 0, leg.side * 5 * std::sin(a)};
        pose.turns[abdomenBone] = {-2 * std::sin(a), 0, 0};
    };

    ModelData model;
    model.skinWidth = model.skinHeight = kMosquitoAtlasSize;
    model.skinName = "Data/Textures/mosquito.jpg";
    model.triangles = mesh.triangles;
    // The sets are baked in this order, giving 14 frames: fly001-004, walk001-006 and
    // stand001-004. This is the set order 0, 1, 2 that the header lists. Every frame has one
    // position per mesh vertex, so the shared triangle indices stay valid.
    model.frames = BakeClips(mesh, rig, {{"fly", 4, fly}, {"walk", 6, walk}, {"stand", 4, stand}});
    return model;
}

}  // namespace contentgen
