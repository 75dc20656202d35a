// SPDX-License-Identifier: GPL-3.0-or-later
// The force fields: the pull of an attracting force at its centre, at its radius and close in
// (capped, landing on the centre), the push of a directional one, the strict box test, boxes
// that add up, and steps too long to apply.
#include <memory>

#include <gtest/gtest.h>

#include "input/BehaviourManager.h"
#include "input/Camera.h"
#include "world/ForceObject.h"

namespace {

class ForceField : public ::testing::Test {
protected:
    // An attracting force at `centre` with a box of half-size 5 around it.
    ForceObject& Lamp(Vector3 centre, float strength, float radius) {
        ForceObject& force = Add(centre);
        force.pushForce = 1;
        force.pushStrength = strength;
        force.gravityRadius = radius;
        return force;
    }
    ForceObject& Fan(Vector3 centre, Vector3 direction, float strength) {
        ForceObject& force = Add(centre);
        force.pushForce = 2;
        force.pushDirection = direction;
        force.pushStrength = strength;
        return force;
    }
    ForceObject& Add(Vector3 centre) {
        forces.push_back(std::make_unique<ForceObject>());
        ForceObject& force = *forces.back();
        force.position = centre;
        force.boxMin = Vector3(-5, -5, -5);
        force.boxMax = Vector3(5, 5, 5);
        return force;
    }
    // Applies the forces once with the camera at `from`; returns where it ends.
    Vector3 Apply(Vector3 from, double seconds) {
        std::vector<ForceObject*> list;
        for (auto& force : forces) list.push_back(force.get());
        manager.SetCamera(&camera);
        manager.SetForceObjects(list);
        camera.SetPosition(from);
        manager.ApplyForces(seconds);
        return camera.GetPosition();
    }

    std::vector<std::unique_ptr<ForceObject>> forces;
    BehaviourManager manager;
    Camera camera;
};

void ExpectAt(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5);
    EXPECT_NEAR(actual.y, expected.y, 1e-5);
    EXPECT_NEAR(actual.z, expected.z, 1e-5);
}

}  // namespace

TEST_F(ForceField, AttractionAtTheCentreAtItsRadiusAndCloseIn) {
    Lamp(Vector3(1, 2, 3), 3.0f, 1.5f);
    // At the centre: nothing moves, whatever the strength.
    ExpectAt(Apply(Vector3(1, 2, 3), 0.05), Vector3(1, 2, 3));
    // At the radius: strength units per second towards the centre.
    ExpectAt(Apply(Vector3(2.5f, 2, 3), 0.05), Vector3(2.5f - 0.15f, 2, 3));
    // Twice the radius: a quarter of that.
    ExpectAt(Apply(Vector3(1, 2, 6), 0.05), Vector3(1, 2, 6 - 0.0375f));
    // Close in the pull would reach 27 units per second: 9.5 instead.
    ExpectAt(Apply(Vector3(1.5f, 2, 3), 0.02), Vector3(1.5f - 0.19f, 2, 3));
    // Closer still the capped step would pass the centre: it lands on it.
    ExpectAt(Apply(Vector3(1.1f, 2, 3), 0.02), Vector3(1, 2, 3));
    ExpectAt(Apply(Vector3(1.0005f, 2, 3), 0.02), Vector3(1, 2, 3));
}

TEST_F(ForceField, NegativeStrengthPushesAwayWithoutLanding) {
    Lamp(Vector3(0, 0, 0), -3.0f, 1.5f);
    ExpectAt(Apply(Vector3(1.5f, 0, 0), 0.05), Vector3(1.65f, 0, 0));
    // Close in the push is not capped: -3 / (0.1 / 1.5)^2 = -675 units per second.
    ExpectAt(Apply(Vector3(0.0f, 0.1f, 0), 0.02), Vector3(0, 0.1f + 13.5f, 0));
}

TEST_F(ForceField, DirectionalPushAndBoxesThatAddUp) {
    Fan(Vector3(0, 0, 0), Vector3(0, 0, -1), 6.0f);
    ExpectAt(Apply(Vector3(0, 1, 0), 0.05), Vector3(0, 1, -0.3f));
    // A second field overlapping the first: both act, each computed from the start position.
    Fan(Vector3(0, 0, 0), Vector3(1, 0, 0), 2.0f);
    ExpectAt(Apply(Vector3(0, 1, 0), 0.05), Vector3(0.1f, 1, -0.3f));
    // A field of another type does nothing.
    Add(Vector3(0, 0, 0)).pushForce = 3;
    ExpectAt(Apply(Vector3(0, 1, 0), 0.05), Vector3(0.1f, 1, -0.3f));
}

TEST_F(ForceField, OnlyStrictlyInsideAnUprightBoxAndOnlyForShortSteps) {
    ForceObject& fan = Fan(Vector3(10, 0, 0), Vector3(0, 1, 0), 1.0f);
    fan.boxMin = Vector3(-1, -1, -1);
    fan.boxMax = Vector3(1, 1, 1);
    struct Case {
        const char* what;
        Vector3 from;
        bool pushed;
    };
    const Case cases[] = {
        {"inside", Vector3(10.5f, 0, 0), true},
        {"on the upper x face", Vector3(11, 0, 0), false},
        {"on the lower y face", Vector3(10, -1, 0), false},
        {"outside", Vector3(12, 0, 0), false},
    };
    for (const Case& c : cases) {
        const Vector3 end = Apply(c.from, 0.05);
        EXPECT_EQ(end.y != c.from.y, c.pushed) << c.what;
    }
    // A box whose lower offset is above its upper one on some axis contains nothing.
    fan.boxMin = Vector3(-1, 1, -1);
    fan.boxMax = Vector3(1, -1, 1);
    ExpectAt(Apply(Vector3(10, 0, 0), 0.05), Vector3(10, 0, 0));
    // Steps of 0.1 seconds or more apply nothing (a stall or the loading frame).
    fan.boxMin = Vector3(-1, -1, -1);
    fan.boxMax = Vector3(1, 1, 1);
    ExpectAt(Apply(Vector3(10, 0, 0), 0.1), Vector3(10, 0, 0));
    ExpectAt(Apply(Vector3(10, 0, 0), 0.099), Vector3(10, 0.099f, 0));
}

TEST_F(ForceField, WithoutACameraOrAfterReleaseNothingHappens) {
    Lamp(Vector3(0, 0, 0), 3.0f, 1.5f);
    Apply(Vector3(1, 0, 0), 0.05);
    manager.Release();
    EXPECT_TRUE(manager.ForceObjects().empty());
    camera.SetPosition(Vector3(1, 0, 0));
    manager.ApplyForces(0.05);
    ExpectAt(camera.GetPosition(), Vector3(1, 0, 0));
}
