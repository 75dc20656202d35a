// SPDX-License-Identifier: GPL-3.0-or-later
// Entry defaults of the object-description record.
#include "world/ModelInfo.h"

// The record is taken by value and a changed copy is returned, so the caller's record is left as
// it was.
ModelInfo ApplyDefaults(ModelInfo record) {
    record.typeName = "SO";
    record.kind = 1;
    record.instanceName = "unnamed";
    record.name = "UNDEFINED";
    record.textureFile = kDefaultTextureFile;
    record.materialName = "UNKNOWN";
    record.scale = 1.0f;
    record.position = Vector3();
    record.pushDirection = Vector3();
    record.modelRotation = 0.0f;
    record.yawOnce = 0.0f;
    // The default reflection value is stored, but reflectionGiven is cleared below, so consumers
    // still read it only when a key sets the flag.
    record.reflection = kDefaultReflection;

    // Only the flags are cleared; op and value stay, and ApplyBoxEdits skips any edit whose flag
    // is unset.
    for (BoxEdit& edit : record.boxEdits) edit.given = false;
    record.rotationGiven = false;
    record.modelRotationGiven = false;
    record.useGlCommands = false;
    record.isPlayer = false;
    record.isWorld = false;
    record.noBackfaceCulling = false;
    record.transparent = false;
    record.pushForceGiven = false;
    record.pushStrengthGiven = false;
    record.gravityRadiusGiven = false;
    record.pushDirectionGiven = false;
    record.animationGiven = false;
    record.loopAnimation = false;
    record.nextAnimationGiven = false;
    record.loopNextAnimation = false;
    record.ambientGiven = false;
    record.diffuseGiven = false;
    record.specularGiven = false;
    record.emissionGiven = false;
    record.shininessGiven = false;
    record.soundGiven = false;
    record.reflectionGiven = false;
    record.yawOnceGiven = false;

    // The paired lists are emptied together, so a new entry neither inherits the previous entry's
    // pairs nor ends up with lists of different lengths.
    record.fpsAnimations.clear();
    record.fpsValues.clear();
    record.soundFiles.clear();
    record.soundNames.clear();
    return record;
}
