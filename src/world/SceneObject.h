// SPDX-License-Identifier: GPL-3.0-or-later
// A placed object of a level: the record that drawing, movement, forces, creatures, mission
// logic and the editor share. Objects are created by LevelLoader and belong to the level; the
// texture and model pointers are shared and owned by the loader's lists.
#pragma once

#include <string>

#include "assets/AnimationState.h"
#include "assets/ObjectMotion.h"
#include "assets/SoundEmitter.h"
#include "base/Vector3.h"

class Texture;
class MD2Loader;

enum ObjectKind { Static = 1, Force = 2 };

enum CreatureKind { NoCreature = -1, Human = 0, Bird = 1, Egg = 2, AntiZozudeze = 3 };

struct Reflection {
    bool on = false;
    float strength = 0.0f;
};

class SceneObject {
public:
    SceneObject() = default;
    virtual ~SceneObject() = default;

    Vector3 position;
    Vector3 previousPosition;
    Vector3 spinRates;  // degrees per second about x, y, z
    Vector3 upVector;
    bool spinning = false;
    float matrixBuffer[16] = {};  // object transform read back for collision
    bool isForceObject = false;
    Texture* texture = nullptr;
    bool isPlayer = false;
    std::string instanceName;
    int id = 0;
    CreatureKind creatureKind = NoCreature;
    Reflection reflection;
    bool backfaceCulling = true;
    double angles[3] = {0.0, 0.0, 0.0};  // degrees about x, y, z
    float scale = 1.0f;
    MD2Loader* model = nullptr;
    bool isWorld = false;
    bool yawOnceSet = false;
    float yawOnce = 0.0f;
    bool collided = false;
    float blood = 30.0f;
    int eggsFound = 0;
    bool bitten = false;
    SoundEmitter sounds;  // numbered in SOUND= order
    // Playback of the model's animation sets: this object's own copy and position.
    AnimationState animation;
    // Drawing (render/ModelDrawing.h).
    bool showBoundingBox = false;  // draw the debug box
    bool materialList = false;     // apply the material through the model's display list
    unsigned int boxList = 0;      // compiled bounding box, the visibility-query proxy
    bool movedThisFrame = false;   // the path step ran in this draw
    ObjectPath path;

    // Follows `count` waypoints at `speed` units per second (creatures, editor).
    void SetPath(const Vector3* waypoints, int count, float speed, bool loop) {
        path.Set(waypoints, count, speed, loop);
    }
    void StopPath() { path.Stop(); }
    void StopSpin() { spinning = false; }
    // Horizontal unit direction the object looks in, from its angle about y.
    Vector3 FacingDirection() const { return ::FacingDirection(angles[1]); }
    // Culling: distance along the view direction (positive in front), and whether the object
    // stands between the camera and the player this frame (drawn see-through).
    float depth = 0.0f;
    bool viewBlocking = false;
    // Player movement: flight throttle 0 to 1, and 1 while walking or 4 while flying (read by
    // the creatures).
    float throttle = 0.0f;
    int moveState = 0;
    // Creatures (input/BehaviourManager.h): 2 calm, 3 engaged (0 before either); turning to
    // face the mosquito; noticed the mosquito in the latest frame.
    int creatureState = 0;
    bool turningToPlayer = false;
    bool alerted = false;
    // Collision: where an animated object stood after the last collision step, the place it is
    // put back to when it runs into something.
    Vector3 lastFreePosition;
};

// Deletes the object's compiled box list, if any (before the object goes with its level).
void DeleteBoxList(SceneObject& object);
