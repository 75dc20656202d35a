// SPDX-License-Identifier: GPL-3.0-or-later
// The GL side of a model: buffer objects per draw mode, material and its display list.
#include "assets/MD2Loader.h"
#include "base/GL.h"

namespace {
const float kDefaultAmbient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
const float kDefaultDiffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f};
const float kDefaultSpecular[4] = {0.0f, 0.0f, 0.0f, 1.0f};
const float kDefaultEmission[4] = {0.0f, 0.0f, 0.0f, 1.0f};
const float kDefaultShininess = 0.0f;
}  // namespace

MD2Loader::~MD2Loader() {
    if (materialList != 0) glDeleteLists(materialList, 1);
    mesh.DeleteBuffers();
}

void MD2Loader::SetDrawMode(int mode) {
    if (mode == drawMode || drawMode >= 3) return;
    if (drawMode == 2) mesh.DeleteBuffers();
    if (mode == 2 && mesh.IsBuilt()) mesh.CreateBuffers();
    drawMode = mode;
}

void MD2Loader::ApplyMaterial(bool useList, bool compileList) {
    if (compileList) {
        // Every object of a model compiles the material; one list per model is enough.
        if (materialList != 0) glDeleteLists(materialList, 1);
        materialList = glGenLists(1);
        glNewList(materialList, GL_COMPILE);
    }
    if (!useList) {
        const Material& m = material;
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, m.ambientGiven ? m.ambient : kDefaultAmbient);
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, m.diffuseGiven ? m.diffuse : kDefaultDiffuse);
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR,
                     m.specularGiven ? m.specular : kDefaultSpecular);
        glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION,
                     m.emissionGiven ? m.emission : kDefaultEmission);
        glMaterialfv(GL_FRONT_AND_BACK, GL_SHININESS,
                     m.shininessGiven ? &m.shininess : &kDefaultShininess);
    }
    if (compileList) glEndList();
    if (useList) glCallList(materialList);
}
