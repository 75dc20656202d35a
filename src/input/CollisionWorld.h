// SPDX-License-Identifier: GPL-3.0-or-later
// Collision of the running level: the mosquito (a sphere of radius 0.15) against the level's
// geometry, and the animated objects against the geometry and one another.
//
// Build turns every world object (but the player and eggs) into a triangle model of its frame 0,
// placed once; every other object but the player becomes an animated object, with one triangle
// model per animation frame (shared by all objects of the same model and scale) and a box model.
// Step, once per frame after the forces and the player's synchronisation, puts animated objects
// that ran into something back to their last free position, sweeps the mosquito from its
// previous to its current position in steps shorter than its radius and pushes it out of every
// triangle it touches, never beyond geometry between where it was and where it is pushed to;
// touches set `collided` on the mosquito and on the object. Finally the mosquito is kept at
// least 0.15 above the floor.
//
// The level, its objects and the camera are borrowed: Clear must run before the level goes.
// Objects without a loaded model, and animated objects of more than 200 frames, get no model.
// Plain C++; no GL.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "base/Vector3.h"
#include "platform/CollisionModel3D.h"

class Camera;
class LevelLoader;
class MD2Loader;
class SceneObject;

class CollisionWorld {
public:
    CollisionWorld() = default;
    CollisionWorld(const CollisionWorld&) = delete;
    CollisionWorld& operator=(const CollisionWorld&) = delete;

    // Builds all models of the level; the camera moves with the mosquito, the level's first
    // player. Objects marked as players get no model. Clears first.
    void Build(LevelLoader& level, Camera* camera);
    // The same with `mosquito` (null: none) as the sphere the camera moves with, and every
    // other object a model whatever its player mark: the editor's selected object flies there.
    void BuildAround(LevelLoader& level, Camera* camera, SceneObject* mosquito);
    // Destroys every model and forgets the level.
    void Clear();
    void Step();
    // Marks each world object hit by the ray from `eye` along the unit `view` within
    // `distance` (it stands between the camera and the mosquito) and unmarks the others.
    void MarkViewBlockers(Vector3 eye, Vector3 view, float distance);

    int StaticModelCount() const { return static_cast<int>(staticModels.size()); }
    int AnimatedObjectCount() const { return static_cast<int>(animatedObjects.size()); }
    int FrameModelGroupCount() const { return static_cast<int>(frameModelGroups.size()); }
    const SceneObject* Player() const { return player; }

    static constexpr float kPlayerRadius = 0.15f;
    static constexpr int kMaxFrames = 200;

private:
    using Model = std::unique_ptr<CollisionModel3D>;
    // A frame's model is built the first time a test needs it, not with the group: a level's
    // creatures have hundreds of frames, most never touched, and building them all made up
    // most of the level's start.
    struct FrameModelGroup {
        std::vector<Model> models;              // null until first needed
        std::vector<int> modelFrames;           // the animation frame of each entry of models
        std::array<int, kMaxFrames> frameTable{};  // animation frame -> index in models
        const MD2Loader* model = nullptr;
        float scale = 1.0f;
    };

    // Models for every usable object but `mosquito` and, when `skipPlayers`, the players.
    void BuildModels(LevelLoader& level, Camera* camera, SceneObject* mosquito, bool skipPlayers);
    void RegisterAnimated(SceneObject* object);
    void RegisterPlayer(SceneObject* object, Camera* levelCamera);
    int FindOrBuildGroup(const SceneObject& object);
    // The group's model for animation frame `frame` (0 to kMaxFrames - 1), built if needed.
    CollisionModel3D& FrameModelOf(FrameModelGroup& group, int frame);
    // Step's parts, in their order.
    void CollideAnimatedWithStatic();
    void CollideAnimatedPairs();
    void SweepPlayer();
    // One position of the sweep: the stopped animated objects, then the static models.
    void TestPlayerPosition();
    // The mosquito touched `model`'s triangle: out along its normal, then back before any
    // geometry between the previous position and the new one.
    void PushOut(CollisionModel3D& model);
    // Puts the mosquito back one radius before the nearest surface, of `pushedBy` or of any
    // static model, on the straight way from `from` to where it stands (at most back to `from`).
    void TunnelCheck(Vector3 from, CollisionModel3D& pushedBy);
    void MovePlayer(Vector3 position);
    // The object's placement into its matrixBuffer, which is returned.
    const float* Placement(SceneObject& object);

    Camera* camera = nullptr;
    SceneObject* player = nullptr;
    float playerRadius = kPlayerRadius;
    float sphereScale = 0.9f;
    std::vector<Model> staticModels;
    std::vector<SceneObject*> staticObjects;  // parallel to staticModels
    std::vector<SceneObject*> animatedObjects;
    std::vector<Model> boxModels;  // parallel to animatedObjects
    std::vector<FrameModelGroup> frameModelGroups;
    std::vector<int> groupOfObject;  // parallel to animatedObjects
    // Per animated object, its bounding sphere in model coordinates: centre and radius.
    std::vector<std::array<float, 4>> boundingSpheres;
    std::vector<Vector3> sphereCentres;  // Step's scratch: the spheres placed in the world
};
