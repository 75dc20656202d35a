// SPDX-License-Identifier: GPL-3.0-or-later
// The material of a model: colours and shininess from its model-info file, each with a flag
// saying whether the file gave it; what is not given takes OpenGL's default.
#pragma once

struct Material {
    float ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    float diffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f};
    float specular[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float emission[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float shininess = 0.0f;
    bool ambientGiven = false;
    bool diffuseGiven = false;
    bool specularGiven = false;
    bool emissionGiven = false;
    bool shininessGiven = false;
};
