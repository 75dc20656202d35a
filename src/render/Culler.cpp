// SPDX-License-Identifier: GPL-3.0-or-later
// Culling methods, back-to-front sorting and the staged drawing of a level's visible objects.
#include "render/Culler.h"

#include <algorithm>
#include <vector>

#include "assets/Texture.h"
#include "base/GL.h"
#include "render/ModelDrawing.h"
#include "world/ForceObject.h"
#include "world/LevelLoader.h"

namespace {
// The occlusion test renders boxes into a small corner of the window: enough to decide
// whether anything of a box is in view, cheap for the software rasteriser.
constexpr int kQueryViewportSize = 320;
// Each frame the see-through fade lowers fadeAlpha by this times the real seconds of the frame;
// from 1.0 it reaches kFadeLimit after 2 real seconds.
constexpr float kFadeStepPerSecond = 0.3f;
constexpr float kFadeLimit = 0.4f;

bool HasAlpha(const SceneObject& object) {
    return object.texture != nullptr && object.texture->HasAlpha();
}

// Linear search of the frame's skip list, done for every object drawn.
bool Skipped(const SceneObject& object, const DrawFrame& frame) {
    return std::find(frame.skipIds.begin(), frame.skipIds.end(), object.id) != frame.skipIds.end();
}
}  // namespace

void Culler::Bind(LevelLoader* newLevel) { level = newLevel; }

float Culler::Depth(Vector3 position, Vector3 from, Vector3 direction) {
    return SignedPlaneDistance(position, direction, from);
}

// Method 0 uses occlusion queries, 1 the camera plane, and any other value culls nothing. Results
// are appended to the level's visible lists, which are not cleared here.
void Culler::Cull(int method, const CullView& view) {
    if (level == nullptr) return;
    if (method == 0) CullByOcclusionQueries(view);
    else if (method == 1) CullByCameraPlane(view);
    else CullNothing(view);
}

// A negative depth puts the object behind the eye.
void Culler::CullByCameraPlane(const CullView& view) {
    for (SceneObject* object : level->opaqueObjects) {
        object->depth = Depth(object->position, view.eyePosition, view.viewDirection);
        // Static objects behind the camera stay: a room's walls reach around the viewer.
        if (object->depth >= 0.0f || !object->isForceObject) level->visibleOpaque.push_back(object);
    }
    // Transparent objects behind the eye are always dropped, static or not.
    for (SceneObject* object : level->transparentObjects) {
        object->depth = Depth(object->position, view.eyePosition, view.viewDirection);
        if (object->depth >= 0.0f) level->visibleTransparent.push_back(object);
    }
}

// The opaque list is replaced by every opaque object and gets no depth update, while transparent
// objects are appended with fresh depths.
void Culler::CullNothing(const CullView& view) {
    for (SceneObject* object : level->transparentObjects) {
        object->depth = Depth(object->position, view.eyePosition, view.viewDirection);
        level->visibleTransparent.push_back(object);
    }
    level->visibleOpaque = level->opaqueObjects;
}

// An object counts as visible when any sample of its box is drawn. Objects are split by texture
// alpha rather than by the level's opaque and transparent lists, and depth is measured from
// cameraPosition, not eyePosition.
void Culler::CullByOcclusionQueries(const CullView& view) {
    const std::vector<SceneObject*>& objects = level->allObjects;
    if (objects.empty()) return;
    std::vector<GLuint> queries(objects.size());

    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glFrontFace(GL_CW);
    glViewport(0, 0, kQueryViewportSize, kQueryViewportSize);
    glDisable(GL_CULL_FACE);
    // With GL_ALWAYS no box hides another, so a box passes as soon as it covers any pixel of the
    // query viewport.
    glDepthFunc(GL_ALWAYS);
    glDisable(GL_LIGHTING);

    glGenQueries(static_cast<GLsizei>(queries.size()), queries.data());
    for (std::size_t i = 0; i < objects.size(); ++i) {
        glBeginQuery(GL_SAMPLES_PASSED, queries[i]);
        DrawBox(*objects[i], true, false);
        glEndQuery(GL_SAMPLES_PASSED);
    }
    // All queries are issued before any result is read; GL_QUERY_RESULT then waits for each result
    // in turn.
    for (std::size_t i = 0; i < objects.size(); ++i) {
        GLuint samples = 0;
        glGetQueryObjectuiv(queries[i], GL_QUERY_RESULT, &samples);
        if (samples == 0) continue;
        SceneObject* object = objects[i];
        object->depth = Depth(object->position, view.cameraPosition, view.viewDirection);
        if (HasAlpha(*object)) level->visibleTransparent.push_back(object);
        else level->visibleOpaque.push_back(object);
    }
    glDeleteQueries(static_cast<GLsizei>(queries.size()), queries.data());

    glPopAttrib();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Clears whatever depth the boxes wrote, so it cannot hide the real scene.
    glClear(GL_DEPTH_BUFFER_BIT);
}

// Farthest first, so blended objects are drawn back to front; the stable sort keeps list order for
// equal depths.
void Culler::SortVisible() {
    if (level == nullptr) return;
    const auto farthestFirst = [](const SceneObject* a, const SceneObject* b) {
        return a->depth > b->depth;
    };
    std::stable_sort(level->visibleTransparent.begin(), level->visibleTransparent.end(),
                     farthestFirst);
    std::stable_sort(level->effectList.begin(), level->effectList.end(), farthestFirst);
}

// Runs every stage from kVisibleOpaqueStage to kForceBoxStage in order and returns how many
// objects were drawn.
int Culler::DrawLists(int stage, const DrawFrame& frame) {
    if (level == nullptr) return 0;
    if (stage != kAllStages) return DrawStage(stage, frame);
    int drawn = 0;
    for (int each = kVisibleOpaqueStage; each <= kForceBoxStage; ++each)
        drawn += DrawStage(each, frame);
    return drawn;
}

int Culler::DrawStage(int stage, const DrawFrame& frame) {
    switch (stage) {
        case kVisibleOpaqueStage: return DrawObjects(true, false, frame);
        case kVisibleTransparentStage: {
            if (frame.transparency) glEnable(GL_BLEND);
            const int drawn = DrawObjects(true, true, frame);
            if (frame.transparency) glDisable(GL_BLEND);
            return drawn;
        }
        case kEffectListStage: {
            if (frame.seeThrough) {
                BeginFade(kFadeStepPerSecond * static_cast<float>(frame.realSeconds), kFadeLimit);
                if (level->effectList.empty()) fadeAlpha = 1.0f;
            }
            int drawn = 0;
            for (SceneObject* object : level->effectList) {
                if (Skipped(*object, frame)) continue;
                Draw(*object, frame.worldSeconds);
                ++drawn;
            }
            if (frame.seeThrough) {
                glDisable(GL_BLEND);
                glPopAttrib();
            }
            return drawn;
        }
        case kForceBoxStage:
            // Force boxes are not counted as drawn objects.
            if (frame.drawForceBoxes) DrawForceBoxes();
            return 0;
        default: return 0;
    }
}

int Culler::DrawObjects(bool skipViewBlockers, bool visibleTransparent, const DrawFrame& frame) {
    const std::vector<SceneObject*>& list =
        visibleTransparent ? level->visibleTransparent : level->visibleOpaque;
    int drawn = 0;
    for (SceneObject* object : list) {
        // View blockers are drawn see-through in the effect stage instead.
        if (skipViewBlockers && object->viewBlocking) continue;
        if (Skipped(*object, frame)) continue;
        // The player runs on its own clock, everything else on world time.
        Draw(*object, object->isPlayer ? frame.playerSeconds : frame.worldSeconds);
        ++drawn;
    }
    return drawn;
}

void Culler::BeginFade(float step, float limit) {
    fadeAlpha -= step;
    // A positive step lowers alpha to the limit and holds it there, while a negative step raises
    // it up to the limit: 0.5 - (-0.2) = 0.7 clamps to 0.4.
    fadeAlpha = step >= 0.0f ? std::max(fadeAlpha, limit) : std::min(fadeAlpha, limit);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    // Each fragment ends up as fadeAlpha × source + (1 − fadeAlpha) × what is already drawn.
    glBlendColor(1.0f, 1.0f, 1.0f, fadeAlpha);
    glBlendFunc(GL_CONSTANT_ALPHA, GL_ONE_MINUS_CONSTANT_ALPHA);
    glEnable(GL_BLEND);
}

void Culler::DrawForceBoxes() {
    // Boxes are drawn translucent with depth writes off, so they hide nothing drawn later; the pop
    // restores every changed state.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glColor4f(0.0f, 0.5f, 0.5f, 0.3f);
    for (const ForceObject* box : level->forceObjects) {
        const Vector3 low = box->position + box->boxMin;
        const Vector3 high = box->position + box->boxMax;
        // Corners 0–3 lie on the low-z face and 4–7 on the high-z face, each set going around its
        // face in the same order.
        const float corners[8][3] = {{low.x, low.y, low.z},    {high.x, low.y, low.z},
                                     {high.x, high.y, low.z},  {low.x, high.y, low.z},
                                     {low.x, low.y, high.z},   {high.x, low.y, high.z},
                                     {high.x, high.y, high.z}, {low.x, high.y, high.z}};
        // Low-z face, high-z face, then the four sides, each listed as a loop of corners.
        static const int kFaces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                         {3, 2, 6, 7}, {0, 3, 7, 4}, {1, 2, 6, 5}};
        glBegin(GL_QUADS);
        for (const auto& face : kFaces)
            for (int corner : face) glVertex3fv(corners[corner]);
        glEnd();
    }
    glPopAttrib();
}
