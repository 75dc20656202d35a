// SPDX-License-Identifier: GPL-3.0-or-later
// The creature half of BehaviourManager: noticing, turning, chasing and freezing.
#include "input/BehaviourManager.h"

#include "input/Camera.h"
#include "world/ForceObject.h"

namespace {

// UseTuningOf copies these fields into the manager. The initialisers below depend on this field
// order.
struct CreatureTuning {
    float viewAngle;
    float facingTolerance;
    int idleAnim;
    int calmAnim;
    int turnAnim;
    float turnRate;
    float chaseSpeed;
    float engageRange;
};

// Humans see a narrower field and are slower than birds.
constexpr CreatureTuning kHumanTuning{100.0f, 10.0f, 10, 6, 1, 150.0f, 8.0f, 30.0f};
constexpr CreatureTuning kOtherTuning{180.0f, 10.0f, 1, 1, 1, 230.0f, 10.0f, 35.0f};

// kCalm and kEngaged go into creatureState; kWalking and kFlying are compared with the player's
// moveState.
constexpr int kCalm = 2;
constexpr int kEngaged = 3;
constexpr int kWalking = 1;
constexpr int kFlying = 4;

// Frozen creatures skip engaging and noticing.
bool Frozen(const SceneObject& creature) {
    return creature.animation.stopping || creature.animation.finished;
}

// Leaving slow motion only resumes the animation; the spin and path stay stopped until Engage sets
// them again.
void Freeze(SceneObject& creature) {
    creature.animation.Stop();
    creature.StopPath();
    creature.StopSpin();
}

// Turns about the vertical axis at `rate` degrees per second (negative: the other way).
void Spin(SceneObject& creature, float rate) {
    creature.spinRates = Vector3(0.0f, rate, 0.0f);
    creature.spinning = true;
}

// The set an index plays: one past the model's sets plays set 0.
int PlayedSet(const SceneObject& creature, int index) {
    return index >= 0 && index < creature.animation.SetCount() ? index : 0;
}

bool IsCurrentSet(const SceneObject& creature, int index) {
    return creature.animation.currentSet == PlayedSet(creature, index);
}

}  // namespace

// Overwrites the shared tuning for the creature at hand; noticeWalking and noticeFlying are left
// as they are.
void BehaviourManager::UseTuningOf(CreatureKind kind) {
    const CreatureTuning& tuning = kind == Human ? kHumanTuning : kOtherTuning;
    viewAngle = tuning.viewAngle;
    facingTolerance = tuning.facingTolerance;
    idleAnim = tuning.idleAnim;
    calmAnim = tuning.calmAnim;
    turnAnim = tuning.turnAnim;
    turnRate = tuning.turnRate;
    chaseSpeed = tuning.chaseSpeed;
    engageRange = tuning.engageRange;
}

void BehaviourManager::StartTurnAnimation(SceneObject& creature) {
    if (!IsCurrentSet(creature, turnAnim)) creature.animation.StartSet(turnAnim, true);
}

void BehaviourManager::UpdateCreatures() {
    if (camera == nullptr) return;
    const Vector3 mosquito = camera->GetPosition();
    for (ForceObject* creature : creatures) {
        UseTuningOf(creature->creatureKind);
        const Vector3 toMosquito = mosquito - creature->position;
        // A frozen creature skips its decision but is still checked below, so it thaws once slow
        // motion ends.
        if (!Frozen(*creature)) {
            if (toMosquito.Length() < engageRange) Engage(*creature, toMosquito, mosquito);
            else CalmDown(*creature);
        }
        if (slowMotion) {
            // This runs after the decision, so a creature that began turning to the mosquito this
            // frame is not frozen.
            if (creature->BoxContains(mosquito) && !creature->turningToPlayer &&
                !Frozen(*creature))
                Freeze(*creature);
        } else if (Frozen(*creature)) {
            creature->animation.Resume();
        }
    }
}

void BehaviourManager::Engage(ForceObject& creature, const Vector3& toMosquito,
                              const Vector3& mosquito) {
    const Vector3 facing = creature.FacingDirection();
    const float halfView = viewAngle / 2.0f;
    // Standing: turn towards a mosquito in the field of view, or chase it once facing it. The
    // angle runs from 0 (straight ahead) up the creature's left side and down its right side.
    if (!creature.spinning && !creature.path.active) {
        const float angle = YawAngle(toMosquito, facing, 0);
        bool facingMosquito = false;
        bool turning = false;
        // For a human (half view 50, tolerance 10), angle 330 passes because 330 + 50 > 360, but
        // it is not above 350, so the creature spins at -150. Angle 355 chases, and angle 180
        // changes nothing.
        if (angle + halfView > 360.0f) {
            if (angle > 360.0f - facingTolerance) {
                facingMosquito = true;
            } else {
                Spin(creature, -turnRate);
                StartTurnAnimation(creature);
                turning = true;
            }
            creature.creatureState = kEngaged;
        }
        if (angle - halfView < 0.0f) {
            if (angle < facingTolerance) {
                facingMosquito = true;
            } else {
                Spin(creature, turnRate);
                StartTurnAnimation(creature);
                turning = true;
            }
            creature.creatureState = kEngaged;
        }
        creature.turningToPlayer = turning;
        if (facingMosquito) Chase(creature, mosquito);
    }
    // Turning on the spot: stop once facing the mosquito; the chase starts in a later frame.
    if (creature.spinning && !creature.path.active) {
        const float angle = YawAngle(toMosquito, facing, 0);
        creature.turningToPlayer = angle + halfView > 360.0f || angle - halfView < 0.0f;
        Vector3 level = toMosquito;
        level.y = 0.0f;
        level.Normalize();
        // Only the horizontal direction counts, so a mosquito above or below can still be faced.
        if (facing.AngleTo(level) < facingTolerance) {
            creature.StopSpin();
            creature.creatureState = kEngaged;
            StartTurnAnimation(creature);
        }
    }
}

void BehaviourManager::Chase(ForceObject& creature, const Vector3& mosquito) {
    creature.turningToPlayer = true;
    // Humans stay on their feet; birds fly to the very spot.
    Vector3 target = mosquito;
    if (creature.creatureKind == Human) target.y = creature.position.y;
    // A one-point path. It is set again only after it ends and the creature faces the mosquito
    // anew.
    creature.SetPath(&target, 1, chaseSpeed, false);
    StartTurnAnimation(creature);
    if (!creature.sounds.IsPlaying()) {
        // Sound 0 or 1 comes from the seeded generator, and a sound still playing is not cut off.
        creature.sounds.Play(static_cast<int>(random() % 2), false);
    }
}

void BehaviourManager::CalmDown(ForceObject& creature) {
    creature.turningToPlayer = false;
    // An alerted creature keeps its spin, and one on a path finishes the path before its animation
    // changes.
    if (creature.alerted) return;
    creature.StopSpin();
    if (creature.path.active) return;
    creature.animation.StopLoop();
    if (IsCurrentSet(creature, turnAnim)) {
        creature.animation.QueueNextSet(calmAnim, true);
        creature.creatureState = kCalm;
    } else {
        creature.animation.QueueNextSet(idleAnim, true);
    }
}

void BehaviourManager::NoticePlayer() {
    if (player == nullptr) return;
    for (ForceObject* creature : creatures) {
        bool noticed = false;
        if (!creature->path.active && !creature->turningToPlayer && !Frozen(*creature)) {
            Vector3 toPlayer = player->position - creature->position;
            const float distance = toPlayer.Length();
            noticed = (player->moveState == kWalking && distance < noticeWalking) ||
                      (player->moveState == kFlying && distance < noticeFlying);
            if (noticed) {
                creature->alerted = true;
                toPlayer.Normalize();
                const float angle = YawAngle(toPlayer, creature->FacingDirection(), 0);
                // Above 180 the creature spins at -turnRate and below 180 at +turnRate. Exactly
                // 180 changes neither the spin nor the state.
                if (angle > 180.0f) {
                    if (angle > 360.0f - facingTolerance) creature->StopSpin();
                    else Spin(*creature, -turnRate);
                    creature->creatureState = kCalm;
                }
                if (angle < 180.0f) {
                    if (angle < facingTolerance) creature->StopSpin();
                    else Spin(*creature, turnRate);
                    creature->creatureState = kCalm;
                }
            }
        }
        // A creature that is not noticed, including one skipped as busy, loses alerted, and any
        // spin not aimed at the mosquito stops.
        if (!noticed) {
            creature->alerted = false;
            if (creature->spinning && !creature->turningToPlayer) creature->StopSpin();
        }
    }
}
