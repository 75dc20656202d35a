// SPDX-License-Identifier: GPL-3.0-or-later
// LevelLoader: turning records into placed objects with shared textures and models, and
// freeing them with the level.
#include "world/LevelLoader.h"

#include <memory>

#include "assets/MD2Loader.h"
#include "assets/Texture.h"
#include "input/Camera.h"
#include "world/ForceObject.h"
#include "world/ObjectBuildRules.h"

namespace {

// Copies as many channels as `from` holds into the material's array, in order.
void CopyColour(const Colour& from, float to[4]) {
    for (std::size_t i = 0; i < from.size(); ++i) to[i] = from[i];
}

// The model-level keys of the record that first loads a model.
void ApplyModelKeys(const ModelInfo& record, MD2Loader& model) {
    // Rotation is taken only when the record gave MROT=, so a model whose first record lacks it
    // keeps its own rotation settings.
    if (record.modelRotationGiven) {
        model.modelRotation = true;
        model.modelRotationAngle = record.modelRotation;
    }
    std::vector<AnimationSet>& sets = model.AnimationSets();
    // The FPS= animations and speeds are paired by position, and the shorter list bounds the loop.
    // For example, animations {0, 2} with speeds {10} set only animation set 0 to 10 fps; the
    // unpaired 2 is dropped.
    for (std::size_t i = 0; i < record.fpsAnimations.size() && i < record.fpsValues.size(); ++i) {
        const int set = record.fpsAnimations[i];
        const int fps = record.fpsValues[i];
        // A set the model lacks is outside the format; a speed of 0 or less would stall the
        // set's clock on a non-number.
        if (set < 0 || set >= static_cast<int>(sets.size()) || fps <= 0) continue;
        sets[static_cast<std::size_t>(set)].fps = fps;
    }
    Material& material = model.material;
    // Each material channel is copied only when the record gave it, and its Given flag is raised
    // on the material too, so the channels the record left out stay marked as not given.
    if (record.ambientGiven) {
        material.ambientGiven = true;
        CopyColour(record.ambient, material.ambient);
    }
    if (record.diffuseGiven) {
        material.diffuseGiven = true;
        CopyColour(record.diffuse, material.diffuse);
    }
    if (record.specularGiven) {
        material.specularGiven = true;
        CopyColour(record.specular, material.specular);
    }
    if (record.emissionGiven) {
        material.emissionGiven = true;
        CopyColour(record.emission, material.emission);
    }
    if (record.shininessGiven) {
        material.shininessGiven = true;
        material.shininess = record.shininess;
    }
    // Runs for every model's first record, so a first record without ISWORLD makes the model
    // non-static.
    model.SetStatic(record.isWorld);
}

}  // namespace

// Returns on the first match, so with duplicate names the earliest index wins. AcquireTexture and
// AcquireModel read lastFoundIndex right after calling this.
bool LevelLoader::FindName(const std::vector<std::string>& names, const std::string& name) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) {
            lastFoundIndex = static_cast<int>(i);
            return true;
        }
    }
    lastFoundIndex = -1;
    return false;
}

// The order matters: BuildObject reads latestTexture and latestModel, which the two Acquire calls
// set just before.
SceneObject* LevelLoader::CreateObject(ModelInfo& record) {
    AcquireTexture(record);
    AcquireModel(record);
    return BuildObject(record);
}

Texture* LevelLoader::AcquireTexture(ModelInfo& record) {
    // Names are compared exactly, so the same file spelled two ways is loaded twice.
    if (FindName(textureNames, record.textureFile)) {
        latestTexture = textures[static_cast<std::size_t>(lastFoundIndex)];
    } else {
        auto texture = std::make_unique<Texture>(record.textureFile);
        // A texture that fails to load is still filed under its name, so later records share it
        // without retrying and each failed file enters unloadedFiles at most once. An empty file
        // name is filed too, but is not listed as unloaded.
        if (!texture->Load() && !record.textureFile.empty()) {
            unloadedFiles.push_back(record.textureFile);
        }
        textureNames.push_back(record.textureFile);
        textures.push_back(texture.get());
        // Ownership passes from the unique_ptr to the textures list, whose entries FreeContents
        // deletes.
        latestTexture = texture.release();
    }
    // The flag is only ever raised here, never cleared, so a record already marked transparent
    // stays so even with an opaque texture.
    if (latestTexture->HasAlpha()) record.transparent = true;
    return latestTexture;
}

MD2Loader* LevelLoader::AcquireModel(ModelInfo& record) {
    // A model that is already loaded is returned before ApplyModelKeys, so this record's
    // model-level keys, and its USEGL, have no effect.
    if (FindName(modelNames, record.modelFile)) {
        latestModel = models[static_cast<std::size_t>(lastFoundIndex)];
        return latestModel;
    }
    auto model = std::make_unique<MD2Loader>();
    if (!model->Load(record.modelFile, record.useGlCommands)) {
        // As with textures, a failed model is kept and named so later records share it rather than
        // retry; bounding boxes are computed either way.
        unloadedFiles.push_back(record.modelFile);
    }
    model->ComputeBoundingBoxes(false);
    ApplyModelKeys(record, *model);
    modelNames.push_back(record.modelFile);
    models.push_back(model.get());
    latestModel = model.release();
    return latestModel;
}

SceneObject* LevelLoader::BuildObject(ModelInfo& record) {
    SceneObject* object = nullptr;
    // A force object's box is frame 0's bounding box of the model with each corner scaled by
    // record.scale; a missing model gives a default box.
    if (record.kind == Force) {
        auto force = std::make_unique<ForceObject>();
        const BoundingBox box = latestModel != nullptr ? latestModel->Box(0) : BoundingBox();
        force->boxMax = Vector3(box.max[0], box.max[1], box.max[2]) * record.scale;
        force->boxMin = Vector3(box.min[0], box.min[1], box.min[2]) * record.scale;
        // Push force, strength and gravity radius replace the ForceObject's own values only when
        // the record gave them.
        if (record.pushForceGiven) force->pushForce = record.pushForce;
        if (record.pushStrengthGiven) force->pushStrength = static_cast<float>(record.pushStrength);
        if (record.gravityRadiusGiven) force->gravityRadius = record.gravityRadius;
        force->pushDirection = record.pushDirection;  // Normalize keeps a zero vector zero
        force->pushDirection.Normalize();
        // Box edits run after scaling, so they work in the scaled box.
        ApplyBoxEdits(record.boxEdits, force->boxMin, force->boxMax);
        latestForceObject = force.get();
        forceObjects.push_back(force.get());
        (record.isWorld ? worldForceObjects : otherForceObjects).push_back(force.get());
        object = force.release();
    } else {
        object = new SceneObject();
        staticObjects.push_back(object);
    }
    latestObject = object;

    // Position and previous position start equal.
    object->position = record.position;
    object->previousPosition = record.position;
    object->model = latestModel;
    object->texture = latestTexture;
    object->scale = record.scale;
    object->isPlayer = false;
    if (record.noBackfaceCulling) object->backfaceCulling = false;
    if (record.rotationGiven) {
        object->spinRates = record.rotation;
        object->spinning = true;
    }
    // The object takes the model's animation sets, with any FPS= speeds from the model's first
    // record, before StartSet picks one of them.
    if (latestModel != nullptr) object->animation.CopySets(latestModel->AnimationSets());
    if (record.animationGiven) {
        object->animation.StartSet(record.animation, record.loopAnimation);
        // A next animation is queued only when a start animation was given as well.
        if (record.nextAnimationGiven) {
            object->animation.QueueNextSet(record.nextAnimation, record.loopNextAnimation);
        }
    }

    // Sound files and names are paired by position; the shorter list bounds the loop.
    for (std::size_t i = 0; i < record.soundFiles.size() && i < record.soundNames.size(); ++i) {
        object->sounds.AddSound(record.soundFiles[i], record.soundNames[i]);
    }

    if (record.reflectionGiven) {
        object->reflection.on = true;
        object->reflection.strength = record.reflection;
    }
    // Every ISPLAYER record appends here, so element 0 is the first player built.
    if (record.isPlayer) {
        playerObjects.push_back(object);
        object->isPlayer = true;
    }
    // The counter is 0 after Reset, so ids run 1, 2, 3… in build order. The instance name combines
    // the model file with that id and is written back into the record.
    ++objectCounter;
    record.instanceName = MakeInstanceName(record.modelFile, objectCounter);
    object->instanceName = record.instanceName;
    object->id = objectCounter;
    // Without a camera, the object's up vector keeps its default.
    if (camera != nullptr) object->upVector = camera->GetUp();
    allObjects.push_back(object);
    // Sorting goes by the texture's alpha alone, not by record.transparent.
    const bool alpha = latestTexture != nullptr && latestTexture->HasAlpha();
    (alpha ? transparentObjects : opaqueObjects).push_back(object);
    object->isWorld = record.isWorld;
    (record.isWorld ? worldObjects : otherObjects).push_back(object);
    if (record.yawOnceGiven) {
        object->yawOnce = record.yawOnce;
        object->yawOnceSet = true;
    }
    object->creatureKind = CreatureKindFromName(record.name);
    return object;
}

void LevelLoader::FreeContents() {
    // Objects are deleted only through allObjects, which every built object enters. The other
    // lists hold the same pointers and are only cleared below.
    for (SceneObject* object : allObjects) {
        DeleteBoxList(*object);
        delete object;
    }
    for (std::vector<SceneObject*>* list :
         {&playerObjects, &staticObjects, &worldObjects, &otherObjects, &allObjects,
          &transparentObjects, &opaqueObjects, &visibleOpaque, &visibleTransparent, &effectList}) {
        list->clear();
    }
    forceObjects.clear();
    worldForceObjects.clear();
    otherForceObjects.clear();
    // Models and textures are deleted after the objects that point at them.
    for (MD2Loader* model : models) delete model;
    models.clear();
    modelNames.clear();
    for (Texture* texture : textures) delete texture;
    textures.clear();
    textureNames.clear();
    unloadedFiles.clear();
    // The latest pointers are reset so that none is left pointing at a deleted item.
    latestTexture = nullptr;
    latestModel = nullptr;
    latestObject = nullptr;
    latestForceObject = nullptr;
}
