// SPDX-License-Identifier: GPL-3.0-or-later
// The force fields.
#include "input/BehaviourManager.h"

#include "input/Camera.h"
#include "world/ForceObject.h"

namespace {
// Steps this long or longer are skipped whole, not split.
constexpr double kLongestForceStep = 0.1;
constexpr int kAttracting = 1;
constexpr int kDirectional = 2;
// Closer than this the pull is computed as if at this distance.
constexpr float kNearest = 0.001f;
// A pull of this many units per second or more is capped at kCappedPull.
constexpr float kStrongPull = 10.0f;
constexpr float kCappedPull = 9.5f;

// True once the landing point has crossed the centre on some axis: the offset left differs in sign
// from the pull direction there.
bool PassesCentre(Vector3 centre, Vector3 landing, Vector3 towards) {
    const Vector3 left = centre - landing;
    return Sign(left.x) != Sign(towards.x) || Sign(left.y) != Sign(towards.y) ||
           Sign(left.z) != Sign(towards.z);
}
}  // namespace

void BehaviourManager::Release() {
    camera = nullptr;
    player = nullptr;
    forceObjects.clear();
    creatures.clear();
    missionLogic = nullptr;
}

void BehaviourManager::ApplyForces(double seconds) {
    if (camera == nullptr || seconds >= kLongestForceStep) return;
    // Forces are computed from this start, but each box test uses the position already moved by
    // earlier forces. One field can therefore carry the camera into or out of the next.
    const Vector3 start = camera->GetPosition();
    for (const ForceObject* force : forceObjects) {
        if (!force->BoxContains(camera->GetPosition())) continue;
        camera->SetPosition(camera->GetPosition() + ForceDisplacement(*force, start, seconds));
    }
}

Vector3 ForceDisplacement(const ForceObject& force, Vector3 from, double seconds) {
    const float dt = static_cast<float>(seconds);
    if (force.pushForce == kDirectional) return force.pushDirection * (force.pushStrength * dt);
    if (force.pushForce != kAttracting) return Vector3();
    const Vector3 offset = force.position - from;
    const float distance = offset.Length();
    if (distance == 0.0f) return Vector3();  // no direction to pull in
    Vector3 towards = offset;
    towards.Normalize();
    const float radius = force.gravityRadius;
    const float measured = distance > kNearest ? distance : kNearest;
    // Strength 2, radius 4 and distance 2 give 2 / 0.25 = 8 units per second. At distance 1 it
    // would be 32, which is at least 10, so the pull becomes 9.5.
    float pull = force.pushStrength / ((measured / radius) * (measured / radius));
    pull = pull >= kStrongPull ? kCappedPull * dt : pull * dt;
    const Vector3 step = towards * pull;
    // Only a positive pull can overshoot; it then returns the whole offset, landing exactly on the
    // centre.
    if (force.pushStrength > 0.0f && PassesCentre(force.position, from + step, towards)) return offset;
    return step;
}
