// SPDX-License-Identifier: GPL-3.0-or-later
// Building the level's collision models and the per-frame collision step.
#include "input/CollisionWorld.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "assets/MD2Loader.h"
#include "input/Camera.h"
#include "render/ObjectPlacement.h"
#include "world/LevelLoader.h"
#include "world/SceneObject.h"

namespace {

// The sweep advances by this much less than the radius, so that consecutive test spheres
// overlap and no surface fits between them.
constexpr float kSweepMargin = 0.02f;
// The touch test uses a slightly smaller sphere than the push-out, so a mosquito that was just
// pushed to exactly one radius away does not touch again.
constexpr float kTouchMargin = 0.01f;
// Moves longer than this are jumps (a reset, not flight): one test at the new position, so
// that a non-finite or absurd position cannot stall the frame.
constexpr float kLongestSweep = 10000.0f;

bool Usable(const SceneObject& object) {
    return object.model != nullptr && object.model->IsLoaded() && object.model->FrameCount() > 0;
}

std::unique_ptr<CollisionModel3D> FrameModel(const MD2Loader& model, int frame, float scale) {
    std::unique_ptr<CollisionModel3D> collisionModel(newCollisionModel3D(false));
    const std::vector<MD2Triangle>& triangles = model.File().triangles;
    const Vector3* vertices = model.Frame(frame);
    collisionModel->setTriangleNumber(static_cast<int>(triangles.size()));
    for (const MD2Triangle& triangle : triangles) {
        const Vector3 a = vertices[triangle.vertex[0]] * scale;
        const Vector3 b = vertices[triangle.vertex[1]] * scale;
        const Vector3 c = vertices[triangle.vertex[2]] * scale;
        collisionModel->addTriangle(a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z);
    }
    collisionModel->finalize();
    return collisionModel;
}

// The box of frame 0 in MD2 axes (the bounding box is kept in y-up axes: box x, y, z are MD2
// y, z, x), so that it takes the same placement as the model's triangles.
void BoxInModelAxes(const MD2Loader& model, float scale, float low[3], float high[3]) {
    const BoundingBox box = model.FrameBox(0);
    const int fromBoxAxis[3] = {2, 0, 1};
    for (int k = 0; k < 3; ++k) {
        low[k] = box.min[fromBoxAxis[k]] * scale;
        high[k] = box.max[fromBoxAxis[k]] * scale;
    }
}

std::unique_ptr<CollisionModel3D> BoxModel(const float low[3], const float high[3]) {
    std::unique_ptr<CollisionModel3D> box(newCollisionModel3D(false));
    box->setTriangleNumber(12);
    auto corner = [&](int i, float out[3]) {
        out[0] = (i & 1) ? high[0] : low[0];
        out[1] = (i & 2) ? high[1] : low[1];
        out[2] = (i & 4) ? high[2] : low[2];
    };
    // Two triangles per face; corners numbered by their bits (x = 1, y = 2, z = 4).
    const int faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                             {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    for (const auto& face : faces) {
        float a[3], b[3], c[3], d[3];
        corner(face[0], a);
        corner(face[1], b);
        corner(face[2], c);
        corner(face[3], d);
        box->addTriangle(a, b, c);
        box->addTriangle(a, c, d);
    }
    box->finalize();
    return box;
}

Vector3 Transformed(const float* m, const float p[3]) {
    return {m[0] * p[0] + m[4] * p[1] + m[8] * p[2] + m[12],
            m[1] * p[0] + m[5] * p[1] + m[9] * p[2] + m[13],
            m[2] * p[0] + m[6] * p[1] + m[10] * p[2] + m[14]};
}

std::array<float, 3> AsArray(const Vector3& v) { return {v.x, v.y, v.z}; }

bool Stopped(const SceneObject& object) {
    return object.animation.stopping || object.animation.finished;
}

void PutBack(SceneObject& object, bool onlyWhenFollowingPath) {
    const bool following = object.path.active;
    if (onlyWhenFollowingPath && !following) return;
    if (following) object.StopPath();
    object.position = object.lastFreePosition;
}

}  // namespace

void CollisionWorld::Build(LevelLoader& level, Camera* levelCamera) {
    BuildModels(level, levelCamera,
                level.playerObjects.empty() ? nullptr : level.playerObjects.front(), true);
}

void CollisionWorld::BuildAround(LevelLoader& level, Camera* levelCamera, SceneObject* mosquito) {
    BuildModels(level, levelCamera, mosquito, false);
}

void CollisionWorld::BuildModels(LevelLoader& level, Camera* levelCamera, SceneObject* mosquito,
                                 bool skipPlayers) {
    Clear();
    // Static objects of the same model and scale have the same triangles: the first one's
    // finished model is copied for the others, which is far cheaper than building the
    // hierarchy again and gives the same one.
    std::vector<std::size_t> firstOfKind;
    for (SceneObject* object : level.allObjects) {
        if (object == mosquito || (skipPlayers && object->isPlayer) || !Usable(*object)) continue;
        if (!object->isWorld) {
            RegisterAnimated(object);
            continue;
        }
        if (object->creatureKind == Egg) continue;
        const auto same = std::find_if(firstOfKind.begin(), firstOfKind.end(), [&](std::size_t s) {
            return staticObjects[s]->model == object->model &&
                   staticObjects[s]->scale == object->scale;
        });
        if (same != firstOfKind.end()) {
            staticModels.push_back(std::make_unique<CollisionModel3D>(*staticModels[*same]));
        } else {
            firstOfKind.push_back(staticModels.size());
            staticModels.push_back(FrameModel(*object->model, 0, object->scale));
        }
        staticModels.back()->setTransform(Placement(*object));
        staticObjects.push_back(object);
    }
    if (mosquito != nullptr) RegisterPlayer(mosquito, levelCamera);
}

void CollisionWorld::Clear() {
    camera = nullptr;
    player = nullptr;
    staticModels.clear();
    staticObjects.clear();
    animatedObjects.clear();
    boxModels.clear();
    frameModelGroups.clear();
    groupOfObject.clear();
    boundingSpheres.clear();
}

const float* CollisionWorld::Placement(SceneObject& object) {
    PlacementMatrix(object, object.matrixBuffer);
    return object.matrixBuffer;
}

int CollisionWorld::FindOrBuildGroup(const SceneObject& object) {
    for (std::size_t g = 0; g < frameModelGroups.size(); ++g) {
        if (frameModelGroups[g].model == object.model && frameModelGroups[g].scale == object.scale) {
            return static_cast<int>(g);
        }
    }
    FrameModelGroup group;
    group.model = object.model;
    group.scale = object.scale;
    const int lastFrame = object.model->FrameCount() - 1;
    for (const AnimationSet& set : object.model->AnimationSets()) {
        for (int frame = std::max(set.start, 0); frame <= std::min(set.end, lastFrame); ++frame) {
            group.frameTable[static_cast<std::size_t>(frame)] = static_cast<int>(group.models.size());
            group.models.emplace_back();
            group.modelFrames.push_back(frame);
        }
    }
    frameModelGroups.push_back(std::move(group));
    return static_cast<int>(frameModelGroups.size()) - 1;
}

CollisionModel3D& CollisionWorld::FrameModelOf(FrameModelGroup& group, int frame) {
    const std::size_t index =
        static_cast<std::size_t>(group.frameTable[static_cast<std::size_t>(frame)]);
    Model& model = group.models[index];
    if (model == nullptr) model = FrameModel(*group.model, group.modelFrames[index], group.scale);
    return *model;
}

void CollisionWorld::RegisterAnimated(SceneObject* object) {
    if (object->model->FrameCount() > kMaxFrames) {
        std::cout << "Collision: " << object->instanceName << " has more than " << kMaxFrames
                  << " frames and gets no collision model" << std::endl;
        return;
    }
    groupOfObject.push_back(FindOrBuildGroup(*object));
    animatedObjects.push_back(object);
    float low[3], high[3];
    BoxInModelAxes(*object->model, object->scale, low, high);
    boxModels.push_back(BoxModel(low, high));
    std::array<float, 4> sphere{};
    float radius2 = 0.0f;
    for (int k = 0; k < 3; ++k) {
        sphere[static_cast<std::size_t>(k)] = 0.5f * (low[k] + high[k]);
        radius2 += 0.25f * (high[k] - low[k]) * (high[k] - low[k]);
    }
    sphere[3] = std::sqrt(radius2);
    boundingSpheres.push_back(sphere);
    object->lastFreePosition = object->position;
}

void CollisionWorld::RegisterPlayer(SceneObject* object, Camera* levelCamera) {
    player = object;
    camera = levelCamera;
    playerRadius = kPlayerRadius;
    if (object->model != nullptr) object->model->ComputeBoundingBoxes(false);
    object->previousPosition = object->position;
}

void CollisionWorld::Step() {
    if (!animatedObjects.empty() && !staticModels.empty()) CollideAnimatedWithStatic();
    if (animatedObjects.size() >= 2) CollideAnimatedPairs();
    for (SceneObject* object : animatedObjects) object->lastFreePosition = object->position;
    if (player == nullptr) return;
    SweepPlayer();
    if (player->position.y < kPlayerRadius) player->position.y = kPlayerRadius;
}

void CollisionWorld::CollideAnimatedWithStatic() {
    // Each object's sphere is placed once, and again only when the object is put back.
    std::vector<Vector3>& centres = sphereCentres;
    centres.resize(animatedObjects.size());
    auto place = [&](std::size_t j) {
        const float* placement = Placement(*animatedObjects[j]);
        boxModels[j]->setTransform(placement);
        centres[j] = Transformed(placement, boundingSpheres[j].data());
    };
    for (std::size_t j = 0; j < animatedObjects.size(); ++j) place(j);
    for (const Model& staticModel : staticModels) {
        for (std::size_t j = 0; j < animatedObjects.size(); ++j) {
            if (!staticModel->sphereCollision(AsArray(centres[j]).data(), sphereScale * boundingSpheres[j][3])) {
                continue;
            }
            PutBack(*animatedObjects[j], false);
            place(j);
        }
    }
}

void CollisionWorld::CollideAnimatedPairs() {
    for (std::size_t j = 0; j < animatedObjects.size(); ++j) {
        boxModels[j]->setTransform(Placement(*animatedObjects[j]));
    }
    for (std::size_t i = 0; i < animatedObjects.size(); ++i) {
        for (std::size_t j = i + 1; j < animatedObjects.size(); ++j) {
            if (!boxModels[i]->collision(boxModels[j].get(), -1, 0, nullptr)) continue;
            PutBack(*animatedObjects[i], true);
            PutBack(*animatedObjects[j], true);
        }
    }
}

void CollisionWorld::SweepPlayer() {
    const float step = playerRadius - kSweepMargin;
    const Vector3 target = player->position;
    const Vector3 start = player->previousPosition;
    Vector3 back = start - target;  // from the new position back to the old one
    float remaining = back.Length();
    const bool longMove = remaining >= step && remaining < kLongestSweep;
    if (longMove) back.Normalize();
    bool first = true;
    do {
        if (longMove) {
            // The walk starts at the previous position; later steps go on from wherever the
            // push-outs left the mosquito.
            const Vector3 from = first ? start : player->position;
            const float advance = remaining <= step ? remaining : step;
            remaining = remaining <= step ? 0.0f : remaining - step;
            const Vector3 next = from - back * advance;
            if (camera != nullptr) camera->SetPosition(next);
            player->position = next;
            first = false;
        }
        TestPlayerPosition();
    } while (longMove && remaining > 0.0f);
}

void CollisionWorld::TestPlayerPosition() {
    const float touchRadius = playerRadius - kTouchMargin;
    for (std::size_t j = 0; j < animatedObjects.size(); ++j) {
        SceneObject& object = *animatedObjects[j];
        // A creature still moving is no obstacle: the mosquito flies through a walking human.
        if (!Stopped(object)) continue;
        FrameModelGroup& group = frameModelGroups[static_cast<std::size_t>(groupOfObject[j])];
        if (group.models.empty()) continue;
        const int frame = std::min(std::max(object.animation.Pose().from, 0), kMaxFrames - 1);
        CollisionModel3D& model = FrameModelOf(group, frame);
        model.setTransform(Placement(object));
        if (!model.sphereCollision(AsArray(player->position).data(), touchRadius)) continue;
        player->collided = true;
        object.collided = true;
        PushOut(model);
    }
    for (std::size_t s = 0; s < staticModels.size(); ++s) {
        if (!staticModels[s]->sphereCollision(AsArray(player->position).data(), touchRadius)) continue;
        player->collided = true;
        staticObjects[s]->collided = true;
        PushOut(*staticModels[s]);
    }
}

void CollisionWorld::PushOut(CollisionModel3D& model) {
    const float r = playerRadius;
    const Vector3 p = player->position;
    const Vector3 q = player->previousPosition;
    float touched[9], unused[9];
    model.getCollidingTriangles(touched, unused, false);
    const Vector3 v1(touched[0], touched[1], touched[2]);
    const Vector3 v2(touched[3], touched[4], touched[5]);
    const Vector3 v3(touched[6], touched[7], touched[8]);
    Vector3 normal = Cross(v1 - v2, v3 - v2);
    normal.Normalize();
    const Vector3 opposite = normal * -1.0f;
    // The nearest surface along the normal, whichever side of the triangle the mosquito is on.
    // Nearest hits throughout: with the first hit found, a second surface within reach (the
    // far face of a thin wall) could be taken and the mosquito put inside the wall.
    float hit[3];
    Vector3 pushed;
    if (model.rayCollision(AsArray(p).data(), AsArray(normal).data(), true, 0.0f, r)) {
        model.getCollisionPoint(hit, false);
        pushed = Vector3(hit[0], hit[1], hit[2]) - normal * r;
    } else if (model.rayCollision(AsArray(p).data(), AsArray(opposite).data(), true, 0.0f, r)) {
        model.getCollisionPoint(hit, false);
        pushed = Vector3(hit[0], hit[1], hit[2]) + normal * r;
    } else {
        // Touching an edge or a corner from beside the triangle: away from the touched point.
        // Along the normal, whose sign follows only the triangle's winding, the mosquito could
        // be pushed into whatever lies on that side (a floor under the edge of a step).
        float contact[3];
        model.getCollisionPoint(contact, false);
        const Vector3 touchedAt(contact[0], contact[1], contact[2]);
        Vector3 away = p - touchedAt;
        if (away.Length() > 0.0f) {
            away.Normalize();
            pushed = touchedAt + away * r;
        } else {
            pushed = p + normal * r;
        }
    }
    MovePlayer(pushed);
    TunnelCheck(q, model);
}

void CollisionWorld::TunnelCheck(Vector3 from, CollisionModel3D& pushedBy) {
    // Against every model, not only the one pushed out of: a push out of the floor at the
    // foot of a door must not carry the mosquito through the door leaf beside it.
    const Vector3 to = player->position;
    Vector3 travel = to - from;
    const float reach = travel.Length() + playerRadius;
    travel.Normalize();
    float nearest = reach;
    bool blocked = false;
    float hit[3];
    auto test = [&](CollisionModel3D& model) {
        if (!model.rayCollision(AsArray(from).data(), AsArray(travel).data(), true, 0.0f, nearest)) return;
        model.getCollisionPoint(hit, false);
        nearest = (Vector3(hit[0], hit[1], hit[2]) - from).Length();
        blocked = true;
    };
    test(pushedBy);
    for (const Model& model : staticModels) {
        if (model.get() != &pushedBy) test(*model);
    }
    // Never behind `from`: the way back could cross a surface behind it (the floor, when the
    // way led upwards), while every point on the way forward is known to be free.
    if (blocked) MovePlayer(from + travel * std::max(0.0f, nearest - playerRadius));
}

void CollisionWorld::MovePlayer(Vector3 position) {
    if (camera != nullptr) camera->SetPosition(position);
    player->position = position;
    player->previousPosition = position;
}

void CollisionWorld::MarkViewBlockers(Vector3 eye, Vector3 view, float distance) {
    for (std::size_t s = 0; s < staticModels.size(); ++s) {
        staticObjects[s]->viewBlocking =
            staticModels[s]->rayCollision(AsArray(eye).data(), AsArray(view).data(), false, 0.0f, distance);
    }
}
