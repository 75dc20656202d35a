// SPDX-License-Identifier: GPL-3.0-or-later
// The three light sets and their set-up, placement and removal.
#include "assets/Lights.h"

#include <iostream>

#include "base/GL.h"

namespace {
// One light's fixed-function parameters. A position with w = 0 is a direction, as for set -1's
// light from above; one with w = 1 is a point in the scene.
struct LightDefinition {
    GLenum light;
    float ambient[4];
    float diffuse[4];
    float specular[4];
    bool attenuated;
    float attenuation[3];  // constant, linear, quadratic
    bool spot;
    float spotCutoff;
    float spotExponent;
    float spotDirection[3];
    float position[4];
};

// Only the first lightCount entries of lights are used; set -1 leaves its second entry zeroed.
struct LightSetDefinition {
    int set;
    float modelAmbient[4];
    int lightCount;
    LightDefinition lights[2];
};

// SetUpLights applies the colours once, while PlaceLights sends positions and spot directions
// every frame, since GL transforms them by the modelview matrix current at the call.
const LightSetDefinition kLightSets[] = {
    {-1, {1, 1, 1, 1}, 1,
     {{GL_LIGHT0, {1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 1}, false, {1, 0, 0}, false, 0, 0,
       {0, 0, 0}, {0, 100, 0, 0}}}},
    {0, {0.3f, 0.3f, 0.3f, 1}, 2,
     {{GL_LIGHT1, {0.3f, 0.3f, 0.3f, 1}, {0.6f, 0.6f, 0.6f, 1}, {0.2f, 0.2f, 0.2f, 1}, true,
       {0.5f, 0, 0}, false, 0, 0, {0, 0, 0}, {32.009f, 13.0101f, 77.9225f, 1}},
      {GL_LIGHT2, {0.3f, 0.3f, 0.3f, 1}, {0.6f, 0.6f, 0.6f, 1}, {0, 0, 0, 1}, true, {1, 0, 0},
       false, 0, 0, {0, 0, 0}, {50, 100, -50, 0}}}},
    {1, {0.3f, 0.3f, 0.3f, 1}, 2,
     {{GL_LIGHT1, {0.3f, 0.3f, 0.3f, 1}, {0.6f, 0.6f, 0.6f, 1}, {0, 0, 0, 1}, true,
       {0.5f, 0, 0}, false, 0, 0, {0, 0, 0}, {0.6f, 19.5f, 27, 1}},
      // A red-ambient spot light pointing down.
      {GL_LIGHT2, {1, 0, 0, 1}, {0.6f, 0.6f, 0.6f, 1}, {0.2f, 0, 0, 0.2f}, true, {1, 0, 0}, true,
       60, 4, {0, -1, 0}, {-18, 19.5f, 1.65f, 1}}}},
};

// Linear search by set number; nullptr for any set outside the table, which both callers treat as
// no lights.
const LightSetDefinition* FindSet(int set) {
    for (const LightSetDefinition& definition : kLightSets)
        if (definition.set == set) return &definition;
    return nullptr;
}
}  // namespace

void Lights::SetUpLights(int set) {
    // Pushed before the lookup, so an unknown set still pushes and the pop in RemoveLights stays
    // paired with it.
    glPushAttrib(GL_LIGHTING_BIT);
    lightSet = set;
    if (const LightSetDefinition* definition = FindSet(set)) {
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, definition->modelAmbient);
        for (int i = 0; i < definition->lightCount; ++i) {
            const LightDefinition& light = definition->lights[i];
            glLightfv(light.light, GL_AMBIENT, light.ambient);
            glLightfv(light.light, GL_DIFFUSE, light.diffuse);
            glLightfv(light.light, GL_SPECULAR, light.specular);
            // Lights without attenuation keep whatever attenuation GL already holds for them.
            if (light.attenuated) {
                glLightf(light.light, GL_CONSTANT_ATTENUATION, light.attenuation[0]);
                glLightf(light.light, GL_LINEAR_ATTENUATION, light.attenuation[1]);
                glLightf(light.light, GL_QUADRATIC_ATTENUATION, light.attenuation[2]);
            }
            // The cutoff is a half-angle in degrees: set 1's 60 lights a cone 120 degrees wide.
            if (light.spot) {
                glLightf(light.light, GL_SPOT_CUTOFF, light.spotCutoff);
                glLightf(light.light, GL_SPOT_EXPONENT, light.spotExponent);
            }
            glEnable(light.light);
        }
    }
    active = true;
}

void Lights::PlaceLights() const {
    const LightSetDefinition* definition = FindSet(lightSet);
    if (definition == nullptr) return;
    for (int i = 0; i < definition->lightCount; ++i) {
        const LightDefinition& light = definition->lights[i];
        if (light.spot) glLightfv(light.light, GL_SPOT_DIRECTION, light.spotDirection);
        glLightfv(light.light, GL_POSITION, light.position);
    }
}

void Lights::RemoveLights() {
    // All eight lights go off, not only the set's own, so a light enabled elsewhere is switched
    // off as well.
    for (int i = 0; i < 8; ++i) glDisable(GL_LIGHT0 + i);
    // Only a set-up pushed state; popping without it would take another owner's state.
    if (active) glPopAttrib();
    active = false;
    std::cout << "del Light\n";
}
