// What the level's creatures do about the mosquito: humans and birds notice it, turn on the
// spot towards it and chase it, and in ZozudezeTime a creature whose force box (its bite zone)
// the mosquito has entered freezes so that it can be bitten.
//
// Plain C++. The decisions only set an object's spin, path and animation; the objects carry
// them out in their own draws. The camera, the player and the creatures are borrowed: the level
// start hands them over, and they must be handed over again (or emptied) whenever the level's
// force objects change and before the level goes. One instance, owned by the game state
// machine; its random generator starts from the seed 100, so every run picks the same
// creature sounds.
#pragma once

#include <random>
#include <vector>

#include "world/SceneObject.h"

class Camera;
class ForceObject;

class BehaviourManager {
public:
    // The mosquito is where the camera is.
    void SetCamera(Camera* levelCamera) { camera = levelCamera; }
    // The player object, whose `moveState` tells walking (1) from flying (4); or null.
    void SetPlayer(SceneObject* levelPlayer) { player = levelPlayer; }
    // The level's force objects without ISWORLD, in level order.
    void SetCreatures(const std::vector<ForceObject*>& levelCreatures) { creatures = levelCreatures; }
    const std::vector<ForceObject*>& Creatures() const { return creatures; }
    // The world runs slowed (ZozudezeTime or pause); the game frame sets it every frame.
    void SetSlowMotion(bool on) { slowMotion = on; }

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

private:
    void UseTuningOf(CreatureKind kind);
    void Engage(ForceObject& creature, const Vector3& toMosquito, const Vector3& mosquito);
    void Chase(ForceObject& creature, const Vector3& mosquito);
    void CalmDown(ForceObject& creature);
    void StartTurnAnimation(SceneObject& creature);

    Camera* camera = nullptr;
    SceneObject* player = nullptr;
    std::vector<ForceObject*> creatures;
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
