// SPDX-License-Identifier: GPL-3.0-or-later
// Planar reflections: the scene mirrored in y = 0 inside each reflective surface's stencil.
#include <vector>

#include "assets/Lights.h"
#include "base/GL.h"
#include "render/Culler.h"
#include "render/ModelDrawing.h"
#include "render/ScreenEffects.h"
#include "world/SceneObject.h"

namespace {
void PlaceLights(Lights* lights) {
    if (lights != nullptr) lights->PlaceLights();
}

// The blended stages of a scene, after its opaque objects (and the sky behind those).
int DrawBlendedStages(Culler& culler, const DrawFrame& frame) {
    return culler.DrawLists(Culler::kVisibleTransparentStage, frame) +
           culler.DrawLists(Culler::kEffectListStage, frame);
}

// Inside (stencil 1) or outside the current surface.
void LimitToSurface(bool inside) {
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(inside ? GL_EQUAL : GL_NOTEQUAL, 1, 1);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}
}  // namespace

int ScreenEffects::ReflectionPasses(Culler& culler, const DrawFrame& frame, Lights* lights,
                                    const Vector3* skyEye) {
    // The surfaces are drawn by their own passes: the unmirrored scene of one pass must not
    // paint over the reflection another pass made.
    std::vector<int> reflectiveIds;
    for (const SceneObject* object : reflectiveObjects) reflectiveIds.push_back(object->id);
    DrawFrame still = frame;
    still.worldSeconds = still.playerSeconds = still.realSeconds = 0.0;
    still.skipIds = reflectiveIds;

    int drawn = 0;
    // Lighting is left out: the lights stay where the last pass placed them, unmirrored.
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT |
                 GL_STENCIL_BUFFER_BIT | GL_POLYGON_BIT);
    for (std::size_t i = 0; i < reflectiveObjects.size(); ++i) {
        SceneObject& surface = *reflectiveObjects[i];

        // Where the surface covers the window, seen from its front only.
        glDisable(GL_DEPTH_TEST);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glClear(GL_STENCIL_BUFFER_BIT);
        glEnable(GL_STENCIL_TEST);
        glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
        glStencilFunc(GL_ALWAYS, 1, 1);
        // Everything advances once a frame, however many surfaces: the first surface here, every
        // other object (the other surfaces among them) in the first mirrored scene.
        const DrawFrame& timed = i == 0 ? frame : still;
        const bool cullingForced = !surface.backfaceCulling;
        surface.backfaceCulling = true;
        Draw(surface, timed.worldSeconds);

        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glEnable(GL_DEPTH_TEST);
        LimitToSurface(true);

        // The mirrored scene: the flip turns every winding round, so the front is culled. The
        // sky goes behind its opaque objects unmirrored, as the sky drawn first would show
        // through the surface; not yet scrolled, so that outside the surface it matches.
        const bool skyNow = skyEye != nullptr && i == 0;
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glEnable(GL_NORMALIZE);
        glCullFace(GL_FRONT);
        glPushMatrix();
        glScalef(1.0f, -1.0f, 1.0f);
        PlaceLights(lights);
        DrawFrame mirrored = timed;
        mirrored.skipIds = {surface.id};
        // Mirrored glass stays see-through: the transparency option switches the blending of
        // the unmirrored scene only.
        mirrored.transparency = true;
        drawn += culler.DrawLists(Culler::kVisibleOpaqueStage, mirrored);
        if (skyNow) {
            glPopMatrix();
            DrawSky(*skyEye, 0.0, true);
            glPushMatrix();
            glScalef(1.0f, -1.0f, 1.0f);
        }
        drawn += DrawBlendedStages(culler, mirrored);
        glPopMatrix();
        glDisable(GL_NORMALIZE);
        glCullFace(GL_BACK);
        glPopAttrib();
        glDisable(GL_STENCIL_TEST);
        PlaceLights(lights);

        // The surface over its reflection, as opaque as its strength.
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glEnable(GL_BLEND);
        glBlendColor(1.0f, 1.0f, 1.0f, reflectionStrengths[i]);
        glBlendFunc(GL_CONSTANT_ALPHA, GL_ONE_MINUS_CONSTANT_ALPHA);
        Draw(surface, 0.0);
        glDisable(GL_BLEND);
        glPopAttrib();

        // Its far side, so that the surface is solid seen from beneath.
        GLint frontFace = GL_CW;
        glGetIntegerv(GL_FRONT_FACE, &frontFace);
        glFrontFace(frontFace == GL_CW ? GL_CCW : GL_CW);
        Draw(surface, 0.0);
        glFrontFace(static_cast<GLenum>(frontFace));
        if (cullingForced) surface.backfaceCulling = false;

        // Everything advanced in the first mirrored pass; here it is only drawn. The rest of
        // the sky goes behind the opaque objects outside the surface, and scrolls.
        drawn += culler.DrawLists(Culler::kVisibleOpaqueStage, still);
        if (skyNow) {
            LimitToSurface(false);
            DrawSky(*skyEye, frame.worldSeconds, true);
            glDisable(GL_STENCIL_TEST);
        }
        drawn += DrawBlendedStages(culler, still);
        culler.DrawLists(Culler::kForceBoxStage, still);
    }
    glPopAttrib();
    reflectiveObjects.clear();
    reflectionStrengths.clear();
    reflectionsPresent = false;
    return drawn;
}
