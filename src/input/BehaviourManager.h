// What acts on the level beside the player's own controls: the force fields of the world force
// objects (an insect lamp pulls the mosquito in, a fan blows it along), and the creatures, the
// force objects without ISWORLD, whose behaviour joins this class later.
//
// The level start hands over the camera, the player, the two force-object lists and the mission
// logic; they are borrowed and must be handed over again, or Release called, before the level
// that owns them goes. Plain C++.
#pragma once

#include <vector>

#include "render/Vector3.h"

class Camera;
class ForceObject;
class MissionLogic;
class SceneObject;

class BehaviourManager {
public:
    void SetCamera(Camera* levelCamera) { camera = levelCamera; }
    void SetPlayer(SceneObject* levelPlayer) { player = levelPlayer; }
    // The level's force objects with ISWORLD: the force fields.
    void SetForceObjects(const std::vector<ForceObject*>& worldForceObjects) {
        forceObjects = worldForceObjects;
    }
    // The level's force objects without ISWORLD: the creatures.
    void SetCreatures(const std::vector<ForceObject*>& otherForceObjects) {
        creatures = otherForceObjects;
    }
    void SetMissionLogic(MissionLogic* logic) { missionLogic = logic; }
    // Forgets everything borrowed from the level.
    void Release();

    // Moves the camera by the force of every force object whose box strictly contains it, each
    // computed from the camera position at the start, in list order. A step of 0.1 seconds or
    // more (a stall, loading) applies no force.
    void ApplyForces(double seconds);

    const SceneObject* Player() const { return player; }
    const std::vector<ForceObject*>& ForceObjects() const { return forceObjects; }
    const std::vector<ForceObject*>& Creatures() const { return creatures; }
    const MissionLogic* Logic() const { return missionLogic; }

private:
    Camera* camera = nullptr;
    SceneObject* player = nullptr;
    std::vector<ForceObject*> forceObjects;
    std::vector<ForceObject*> creatures;
    MissionLogic* missionLogic = nullptr;
};

// The displacement that force object `force` gives a camera standing at `from` during `seconds`,
// whether or not `from` is in its box. Type 2 pushes along its direction at its strength in
// units per second. Type 1 pulls towards its position with strength / (distance / radius)^2
// units per second (at most 9.5 when that reaches 10), landing on the centre instead of passing
// it; a negative strength pushes away without that limit; at the centre itself nothing moves.
// Other types give zero.
Vector3 ForceDisplacement(const ForceObject& force, Vector3 from, double seconds);
