// SPDX-License-Identifier: GPL-3.0-or-later
// The human: 1.79 units tall, feet on the ground at the origin, facing -z, in a red T-shirt and
// jeans. Eleven animation sets; the creature code plays 1 while turning and chasing (a run),
// 6 when a chase ends (calming down) and 10 when nothing happens (idle).
#include <cmath>

#include "Atlases.h"
#include "Models.h"
#include "Rig.h"
#include "Shapes.h"
#include "Skinning.h"

namespace contentgen {

namespace {

// Builds a rigged, skinned human and bakes its animation frames. BuildBody adds the bones parent
// by parent, storing each bone's index in HumanRig. It then builds each body part as a mesh, maps
// it onto a region of the skin atlas and binds it either to one bone or across a joint between two
// bones. BuildHuman defines each clip as a lambda that sets per-bone turns and a root shift for a
// phase p, and BakeClips turns the clips into frames. The lambdas capture the rig by reference, so
// the bone indices must be set before baking.
struct HumanRig {
    Rig rig;
    int pelvis, chest, head;
    int upperArm[2], forearm[2], hand[2];
    int thigh[2], shin[2], foot[2];
};

// Multiplying x offsets by this mirrors every right-side position onto the left, so one loop body
// builds both limbs.
const double kSide[2] = {1.0, -1.0};  // 0 right (+x), 1 left

double Ease(double t) { return t * t * (3 - 2 * t); }
// Gives `cycles` full sine periods as phase runs from 0 to 1, so each clip loops without a jump;
// for example, Wave(0.25) = 1 and Wave(0.25, 2) = 0.
double Wave(double phase, double cycles = 1.0) { return std::sin(2 * kPi * cycles * phase); }

// Takes and returns the mesh by value, so every caller reassigns the result.
Mesh Part(Mesh mesh, HumanPart region, bool exact, double metresAcross = 1.0) {
    if (exact)
        MapExact(mesh, HumanRegion(region));
    else
        MapToRegion(mesh, HumanRegion(region), metresAcross);
    return mesh;
}

Mesh BuildBody(HumanRig& h) {
    Rig& rig = h.rig;
    h.pelvis = rig.AddBone(0, {0, 0.95, 0});
    h.chest = rig.AddBone(h.pelvis, {0, 1.05, 0});
    h.head = rig.AddBone(h.chest, {0, 1.52, 0});
    for (int s = 0; s < 2; ++s) {
        double x = kSide[s];
        // These pivots are the same points used later as shoulder, elbow, wrist, knee and ankle
        // when the limbs are bound across their joints; change them together.
        h.upperArm[s] = rig.AddBone(h.chest, {x * 0.185, 1.41, 0});
        h.forearm[s] = rig.AddBone(h.upperArm[s], {x * 0.215, 1.16, 0.01});
        h.hand[s] = rig.AddBone(h.forearm[s], {x * 0.228, 0.92, -0.005});
        h.thigh[s] = rig.AddBone(h.pelvis, {x * 0.095, 0.92, 0});
        h.shin[s] = rig.AddBone(h.thigh[s], {x * 0.1, 0.5, 0});
        h.foot[s] = rig.AddBone(h.shin[s], {x * 0.1, 0.09, 0});
    }

    Mesh body;
    // A profile turned about the y axis, running from the chin at 1.535 up to the crown at 1.79,
    // the model's full height.
    Mesh head = Lathe({{0.0, 1.535}, {0.045, 1.545}, {0.07, 1.575}, {0.085, 1.62}, {0.092, 1.67},
                       {0.09, 1.71}, {0.08, 1.745}, {0.058, 1.772}, {0.03, 1.786}, {0.0, 1.79}},
                      16);
    // Stretches the head 14% front to back, so it is deeper than it is wide.
    head.ScaleBy({1.0, 1.0, 1.14});
    head = Part(head, HumanPart::Head, true);
    head.BindTo(h.head);
    body.Append(head);

    // Placed at z = -0.103, just in front of the head's widest radius of 0.092, since the figure
    // faces -z.
    Mesh nose = Part(Ellipsoid({0, 1.643, -0.103}, {0.013, 0.024, 0.02}, 5, 8), HumanPart::Skin, false, 0.1);
    nose.BindTo(h.head);
    body.Append(nose);

    // Hair: a cap over the crown, tilted so that it sits high on the forehead.
    std::vector<ProfilePoint> cap;
    for (int i = 0; i <= 6; ++i) {
        // Tracing the formula: i = 0 gives a = pi / 2, so r is about 0 and y = 1.8; i = 6 gives a
        // = 0, so r = 0.099 and y = 1.655.
        double a = kPi * (0.5 - 0.5 * i / 6.0);  // from the side up to the crown
        cap.push_back({0.099 * std::cos(a), 1.655 + 0.145 * std::sin(a), false});
    }
    cap.back().r = 0.0;
    Mesh hair = Lathe(cap, 16);
    hair.ScaleBy({1.0, 1.0, 1.16});
    // Moving the cap's base to the origin before rotating, then moving it back, tilts it about y =
    // 1.655. Rotating in place would swing it about the ground point instead.
    hair.Translate({0, -1.655, 0.008});
    hair.Rotate(RotationX(22));
    hair.Translate({0, 1.655, 0});
    hair = Part(hair, HumanPart::Hair, false, 0.4);
    hair.BindTo(h.head);
    body.Append(hair);

    Mesh neck = Part(Cylinder({0, 1.43, 0}, 0.05, 0.047, 0.15, 10, false, false), HumanPart::Skin, false, 0.4);
    // Splits the neck's weights between chest and head around the middle point passed, so the neck
    // bends instead of shearing where the two bones meet.
    BindAcrossJoint(neck, {0, 1.4, 0}, {0, 1.53, 0}, {0, 1.6, 0}, h.chest, h.head, 0.03);
    body.Append(neck);

    Mesh torso = Lathe({{0.135, 0.98}, {0.14, 1.05}, {0.15, 1.15}, {0.165, 1.25}, {0.176, 1.33},
                        {0.18, 1.4, false}, {0.163, 1.46}, {0.11, 1.5}, {0.05, 1.52}, {0.0, 1.525}},
                       16);
    // Flattens the torso to 62% of its width front to back.
    torso.ScaleBy({1.0, 1.0, 0.62});
    torso = Part(torso, HumanPart::Shirt, false, 1.2);
    BindAcrossJoint(torso, {0, 0.9, 0}, {0, 1.06, 0}, {0, 1.5, 0}, h.pelvis, h.chest, 0.06);
    body.Append(torso);

    Mesh hips = Lathe({{0.0, 0.83}, {0.1, 0.84}, {0.15, 0.88}, {0.162, 0.93}, {0.152, 1.0}, {0.14, 1.06}}, 16);
    hips.ScaleBy({1.0, 1.0, 0.7});
    hips = Part(hips, HumanPart::Trousers, false, 1.0);
    hips.BindTo(h.pelvis);
    body.Append(hips);

    // At y = 0.995 the belt's radius of 0.155 (0.71 deep) sits just outside the hips' radius there
    // of about 0.152 (0.7 deep), so it shows over the trousers.
    Mesh belt = Cylinder({0, 0.995, 0}, 0.155, 0.15, 0.045, 16, false, false);
    belt.ScaleBy({1.0, 1.0, 0.71});
    belt = Part(belt, HumanPart::Belt, true);
    belt.BindTo(h.pelvis);
    body.Append(belt);

    for (int s = 0; s < 2; ++s) {
        double x = kSide[s];
        Vec3 shoulder{x * 0.185, 1.41, 0}, elbow{x * 0.215, 1.16, 0.01}, wrist{x * 0.228, 0.92, -0.005};
        Mesh arm = Tube({{shoulder, 0.052}, {{x * 0.2, 1.29, 0.006}, 0.047}, {elbow, 0.04},
                         {{x * 0.222, 1.04, 0.004}, 0.036}, {wrist, 0.03}},
                        10);
        arm = Part(arm, HumanPart::Arm, true);
        BindAcrossJoint(arm, shoulder, elbow, wrist, h.upperArm[s], h.forearm[s], 0.04);
        body.Append(arm);

        // A second, smaller ellipsoid sits toward -z in front of the palm, and both are bound as
        // one mesh to the hand bone.
        Mesh hand = Ellipsoid({x * 0.232, 0.852, -0.004}, {0.026, 0.07, 0.046}, 6, 10);
        hand.Append(Ellipsoid({x * 0.222, 0.875, -0.042}, {0.014, 0.032, 0.014}, 4, 6));
        hand = Part(hand, HumanPart::Skin, false, 0.3);
        hand.BindTo(h.hand[s]);
        body.Append(hand);

        Vec3 hip{x * 0.095, 0.93, 0}, knee{x * 0.1, 0.5, 0}, ankle{x * 0.1, 0.09, 0};
        Mesh leg = Tube({{hip, 0.085}, {{x * 0.1, 0.72, 0.0}, 0.072}, {knee, 0.056},
                         {{x * 0.1, 0.3, 0.008}, 0.05}, {ankle, 0.044}},
                        10, false, true);
        leg = Part(leg, HumanPart::Trousers, true);
        BindAcrossJoint(leg, hip, knee, ankle, h.thigh[s], h.shin[s], 0.05);
        body.Append(leg);

        // The box runs from z = -0.19 to 0.065, so most of the shoe reaches forward of the ankle
        // toward -z.
        Mesh shoe = RoundedBox({x * 0.1 - 0.056, 0.0, -0.19}, {x * 0.1 + 0.056, 0.1, 0.065}, 0.035, 2);
        shoe = Part(shoe, HumanPart::Shoes, false, 0.4);
        shoe.BindTo(h.foot[s]);
        body.Append(shoe);
    }
    return body;
}

}  // namespace

ModelData BuildHuman() {
    HumanRig h;
    Mesh body = BuildBody(h);
    // Gives the two upper arms opposite z turns, so they spread symmetrically.
    auto armsDown = [&](Pose& pose, double spread) {
        pose.turns[h.upperArm[0]] = {0, 0, spread};
        pose.turns[h.upperArm[1]] = {0, 0, -spread};
    };

    // The push order sets each clip's index in the baked frames.
    std::vector<Clip> clips;
    clips.push_back({"stand", 4, [&](double p, Pose& pose) {
                         armsDown(pose, 3 + Wave(p));
                         pose.turns[h.chest] = {-1.5 * Wave(p), 0, 0};
                         pose.rootShift = {0, 0.003 * Wave(p), 0};
                     }});
    clips.push_back({"run", 8, [&](double p, Pose& pose) {
                         for (int s = 0; s < 2; ++s) {
                             // Adding pi puts the left side half a cycle behind the right. The arm
                             // turn uses -sin(a) against the thigh's +sin(a), so each arm swings
                             // against the leg on its side.
                             double a = 2 * kPi * p + (s == 0 ? 0.0 : kPi);
                             pose.turns[h.thigh[s]] = {38 * std::sin(a) + 8, 0, 0};
                             // The shin bends only while cos(a) is positive, from 15 degrees up to
                             // 85, so the knee folds on the recovery half of the stride and stays
                             // nearly straight otherwise.
                             pose.turns[h.shin[s]] = {-(15 + 70 * std::max(0.0, std::cos(a))), 0, 0};
                             pose.turns[h.foot[s]] = {10 * std::max(0.0, std::cos(a)), 0, 0};
                             pose.turns[h.upperArm[s]] = {-35 * std::sin(a), 0, kSide[s] * 8};
                             pose.turns[h.forearm[s]] = {85, 0, 0};
                         }
                         pose.turns[h.chest] = {-12, 8 * Wave(p), 0};
                         pose.turns[h.pelvis] = {0, -6 * Wave(p), 0};
                         // fabs gives two bobs per cycle, one per stride: the root dips 0.03 at
                         // the contacts and rises to +0.005 between them.
                         pose.rootShift = {0, -0.03 + 0.035 * std::fabs(Wave(p)), 0};
                     }});
    clips.push_back({"swat", 6, [&](double p, Pose& pose) {
                         // raise eases from 0 to 1 by p = 0.5, drops to -0.3 by p = 0.7 (1 - 1.3),
                         // then eases back to 0 by p = 1. At each break the two branches meet, for
                         // example at p = 0.7 both give -0.3.
                         double raise = p < 0.5 ? Ease(p / 0.5) : (p < 0.7 ? 1.0 - Ease((p - 0.5) / 0.2) * 1.3 : -0.3 * (1.0 - Ease((p - 0.7) / 0.3)));
                         pose.turns[h.upperArm[0]] = {160 * raise, 0, 15};
                         // fabs bends the forearm both on the wind-up and on the follow-through
                         // below zero.
                         pose.turns[h.forearm[0]] = {35 * std::fabs(raise), 0, 0};
                         pose.turns[h.upperArm[1]] = {20 * raise, 0, -10};
                         pose.turns[h.chest] = {8 * raise, -15 * raise, 0};
                         pose.turns[h.head] = {10 * raise, 0, 0};
                     }});
    clips.push_back({"scratch", 6, [&](double p, Pose& pose) {
                         armsDown(pose, 3);
                         // These lines override the turns armsDown just set for the right upper
                         // arm, so the order matters.
                         pose.turns[h.upperArm[0]] = {95, 0, 55};
                         pose.turns[h.forearm[0]] = {120 + 12 * Wave(p, 2), 0, 0};
                         pose.turns[h.head] = {-5, 0, 8};
                     }});
    clips.push_back({"look", 6, [&](double p, Pose& pose) {
                         armsDown(pose, 4);
                         pose.turns[h.head] = {3, 50 * Wave(p), 0};
                         pose.turns[h.chest] = {0, 15 * Wave(p), 0};
                     }});
    clips.push_back({"wave", 6, [&](double p, Pose& pose) {
                         pose.turns[h.upperArm[0]] = {10, 0, 150 + 20 * Wave(p)};
                         // The +0.5 puts the left arm half a cycle out of step with the right.
                         pose.turns[h.upperArm[1]] = {10, 0, -(150 + 20 * Wave(p + 0.5))};
                         pose.turns[h.forearm[0]] = {25 + 20 * Wave(p), 0, 0};
                         pose.turns[h.forearm[1]] = {25 + 20 * Wave(p + 0.5), 0, 0};
                         pose.turns[h.head] = {12, 0, 0};
                     }});
    // Calming down loops (the creature code repeats it until something happens): a "calm
    // down" gesture, palms pressing down in time with slow breaths, head shaking.
    clips.push_back({"calm", 6, [&](double p, Pose& pose) {
                         double breath = Wave(p);
                         for (int s = 0; s < 2; ++s) {
                             pose.turns[h.upperArm[s]] = {25 + 5 * breath, 0, kSide[s] * 14};
                             pose.turns[h.forearm[s]] = {55 + 15 * breath, 0, 0};
                             pose.turns[h.hand[s]] = {-50, 0, 0};
                         }
                         // The head turn takes two periods per cycle, so it shakes twice per
                         // breath.
                         pose.turns[h.head] = {-4, 14 * Wave(p, 2), 0};
                         pose.turns[h.chest] = {-3 * breath, 0, 0};
                         pose.rootShift = {0, 0.006 * breath, 0};
                     }});
    clips.push_back({"clap", 6, [&](double p, Pose& pose) {
                         double open = 0.5 + 0.5 * Wave(p);
                         // open runs from 0 to 1, so the arms swing about y between 12 and 40
                         // degrees, meeting at the smaller angle.
                         pose.turns[h.upperArm[0]] = {75, 12 + 28 * open, 0};
                         pose.turns[h.upperArm[1]] = {75, -(12 + 28 * open), 0};
                         pose.turns[h.forearm[0]] = {15, 0, 0};
                         pose.turns[h.forearm[1]] = {15, 0, 0};
                         pose.turns[h.chest] = {-4, 0, 0};
                     }});
    clips.push_back({"stretch", 6, [&](double p, Pose& pose) {
                         // sin(pi * p) is 0 at both ends and 1 at p = 0.5, so the arms rise to 168
                         // degrees and come back to the rest spread of 3.
                         double s = std::sin(kPi * p);
                         pose.turns[h.upperArm[0]] = {10 * s, 0, 3 + 165 * s};
                         pose.turns[h.upperArm[1]] = {10 * s, 0, -(3 + 165 * s)};
                         pose.turns[h.chest] = {8 * s, 0, 0};
                         pose.turns[h.head] = {12 * s, 0, 0};
                     }});
    clips.push_back({"crouch", 4, [&](double p, Pose& pose) {
                         // s runs from 0.2 up to 1 at p = 0.5 and back to 0.2, so the crouch never
                         // fully straightens. At s = 1 the root drops 0.457.
                         double s = std::sin(kPi * p) * 0.8 + 0.2;
                         for (int side = 0; side < 2; ++side) {
                             pose.turns[h.thigh[side]] = {75 * s, 0, kSide[side] * 6 * s};
                             pose.turns[h.shin[side]] = {-125 * s, 0, 0};
                             pose.turns[h.foot[side]] = {50 * s, 0, 0};
                             pose.turns[h.upperArm[side]] = {45 * s, 0, kSide[side] * 10};
                             pose.turns[h.forearm[side]] = {30 * s, 0, 0};
                         }
                         pose.turns[h.chest] = {-30 * s, 0, 0};
                         pose.turns[h.head] = {-15 * s, 0, 0};
                         pose.rootShift = {0, -0.457 * s, 0.09 * s};  // keeps the feet on the ground
                     }});
    clips.push_back({"idle", 8, [&](double p, Pose& pose) {
                         armsDown(pose, 5);
                         // These lines override armsDown's right upper arm, which is why armsDown
                         // is called first.
                         pose.turns[h.upperArm[0]] = {-5, 0, 6 + 2 * Wave(p)};
                         pose.turns[h.forearm[1]] = {20, 0, 0};
                         // Pelvis and chest roll in opposite directions, so the shoulders sway
                         // less than the hips.
                         pose.turns[h.pelvis] = {0, 0, 3 * Wave(p)};
                         pose.turns[h.chest] = {0, 0, -3 * Wave(p)};
                         // Only the positive halves of a two-period sine count, so the right foot
                         // taps twice per cycle and rests in between.
                         pose.turns[h.foot[0]] = {18 * std::max(0.0, Wave(p, 2)), 0, 0};
                         pose.turns[h.head] = {0, 12 * Wave(p), 0};
                         pose.rootShift = {0.015 * Wave(p), 0, 0};
                     }});

    ModelData model;
    model.skinWidth = model.skinHeight = kSkinAtlasSize;
    model.skinName = "Data/Textures/skin.jpg";
    model.triangles = body.triangles;
    // The triangles are copied from the rest mesh, and the per-frame positions and normals come
    // from baking every clip against the rig.
    model.frames = BakeClips(body, h.rig, clips);
    return model;
}

}  // namespace contentgen
