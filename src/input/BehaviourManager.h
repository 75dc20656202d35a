// SPDX-License-Identifier: GPL-3.0-or-later
// What acts on the level beside the player's own controls: the force fields of the world force
// objects (an insect lamp pulls the mosquito in, a fan blows it along), and the creatures, the
// force objects without ISWORLD: humans and birds notice the mosquito, turn on the spot towards
// it and chase it, and in ZozudezeTime a creature whose force box (its bite zone) the mosquito
// has entered freezes so that it can be bitten.
//
// Plain C++. The creature decisions only set an object's spin, path and animation; the objects
// carry them out in their own draws. The camera, the player, the two force-object lists and the
// mission logic are borrowed: the level start hands them over, and they must be handed over
// again whenever the level's force objects change, or Release called, before the level that
// owns them goes. One instance, owned by the game state machine; its random generator starts
// from the seed 100, so every run picks the same creature sounds.
#pragma once

#include <random>
#include <vector>

#include "base/Vector3.h"
#include "world/SceneObject.h"

class Camera;
class ForceObject;
class MissionLogic;

class BehaviourManager {
public:
    // The mosquito is where the camera is.
    void SetCamera(Camera* levelCamera) { camera = levelCamera; }
    // The player object, whose `moveState` tells walking (1) from flying (4); or null.
    void SetPlayer(SceneObject* levelPlayer) { player = levelPlayer; }
    // The level's force objects with ISWORLD: the force fields.
    void SetForceObjects(const std::vector<ForceObject*>& worldForceObjects) {
        forceObjects = worldForceObjects;
    }
    // The level's force objects without ISWORLD, in level order: the creatures.
    void SetCreatures(const std::vector<ForceObject*>& otherForceObjects) {
        creatures = otherForceObjects;
    }
    void SetMissionLogic(MissionLogic* logic) { missionLogic = logic; }
    // Forgets everything borrowed from the level.
    void Release();
    // The world runs slowed (ZozudezeTime or pause); the game frame sets it every frame.
    void SetSlowMotion(bool on) { slowMotion = on; }

    // Moves the camera by the force of every force object whose box strictly contains it, each
    // computed from the camera position at the start, in list order. A step of 0.1 seconds or
    // more (a stall, loading) applies no force.
    void ApplyForces(double seconds);

    // For each creature in list order, with the tuning of its kind: within its engage range it
    // turns until it faces the mosquito, then runs (human, at its own height) or flies (bird)
    // to where the mosquito is; out of range it calms down. In slow motion a creature whose
    // force box strictly contains the camera, and that is not turning to the mosquito, stops
    // (frozen); outside slow motion a frozen creature moves again. Nothing without a camera.
    void UpdateCreatures();
    // Every standing creature that is not turning to the mosquito notices a walking player
    // closer than `noticeWalking` or a flying one closer than `noticeFlying` and spins towards
    // it; the others stop a spin that no longer serves the mosquito. Uses the tuning the last
    // creature of UpdateCreatures left. Nothing without a player.
    void NoticePlayer();

    const SceneObject* Player() const { return player; }
    const std::vector<ForceObject*>& ForceObjects() const { return forceObjects; }
    const std::vector<ForceObject*>& Creatures() const { return creatures; }
    const MissionLogic* Logic() const { return missionLogic; }

private:
    void UseTuningOf(CreatureKind kind);
    void Engage(ForceObject& creature, const Vector3& toMosquito, const Vector3& mosquito);
    void Chase(ForceObject& creature, const Vector3& mosquito);
    void CalmDown(ForceObject& creature);
    void StartTurnAnimation(SceneObject& creature);

    Camera* camera = nullptr;
    SceneObject* player = nullptr;
    std::vector<ForceObject*> forceObjects;
    std::vector<ForceObject*> creatures;
    MissionLogic* missionLogic = nullptr;
    bool slowMotion = false;
    float viewAngle = 160.0f;        // degrees, width of the field of view
    float facingTolerance = 10.0f;   // degrees within which a creature faces the mosquito
    int idleAnim = 10;               // animation set when nothing happens
    int turnAnim = 1;                // while turning and chasing
    int calmAnim = 6;                // when a chase ends
    float turnRate = 150.0f;         // degrees per second
    float chaseSpeed = 6.0f;         // units per second
    float noticeWalking = 1.0f;      // distance at which a walking mosquito is noticed
    float noticeFlying = 25.0f;      // distance at which a flying mosquito is noticed
    float engageRange = 15.0f;       // distance within which a creature engages
    std::minstd_rand random{100};
};

// The displacement that force object `force` gives a camera standing at `from` during `seconds`,
// whether or not `from` is in its box. Type 2 pushes along its direction at its strength in
// units per second. Type 1 pulls towards its position with strength / (distance / radius)^2
// units per second (at most 9.5 when that reaches 10), landing on the centre instead of passing
// it; a negative strength pushes away without that limit; at the centre itself nothing moves.
// Other types give zero.
Vector3 ForceDisplacement(const ForceObject& force, Vector3 from, double seconds);
