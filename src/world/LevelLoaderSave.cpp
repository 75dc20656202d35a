// SPDX-License-Identifier: GPL-3.0-or-later
// LevelLoader: writing the placed objects back as a level file.
#include "world/LevelLoader.h"

#include <cerrno>
#include <cstring>

#include "assets/MD2Loader.h"
#include "assets/Texture.h"
#include "base/SafeFileWrite.h"
#include "world/ForceObject.h"
#include "world/LevelFileFormat.h"

namespace {

// File paths come from the object's shared model and texture, so an object with no model or
// texture saves empty names. The model rotation saved is the model's, which every object of that
// model shares. Box corners are written only for force objects, read through the ForceObject view
// when isForceObject is set.
LevelFileEntry EntryOf(const SceneObject& object) {
    LevelFileEntry entry;
    if (object.model != nullptr) {
        entry.modelFile = object.model->Path();
        entry.modelRotation = object.model->modelRotationAngle;
    }
    if (object.texture != nullptr) entry.textureFile = object.texture->Path();
    entry.isPlayer = object.isPlayer;
    entry.position = object.position;
    entry.scale = object.scale;
    if (object.isForceObject) {
        const auto& force = static_cast<const ForceObject&>(object);
        entry.isForce = true;
        entry.boxMin = force.boxMin;
        entry.boxMax = force.boxMax;
    }
    entry.yawOnceSet = object.yawOnceSet;
    entry.yawOnce = object.yawOnce;
    entry.reflectionOn = object.reflection.on;
    entry.reflectionStrength = object.reflection.strength;
    return entry;
}

}  // namespace

std::string LevelLoader::LevelText() const {
    std::vector<LevelFileEntry> entries;
    entries.reserve(allObjects.size());
    // Entries follow allObjects, so the file lists objects in creation order.
    for (const SceneObject* object : allObjects) entries.push_back(EntryOf(*object));
    return FormatLevelFile(entries);
}

std::string LevelLoader::LevelFileToSave() const {
    if (!levelFileName.empty()) return levelFileName;
    return "Data/Level/newmap_" + std::to_string(newMapNumber) + ".txt";
}

bool LevelLoader::SaveLevel() {
    // The name is fixed before writing, so later saves go to the same file even if this one fails.
    // For example, with no name and newMapNumber 3, every save targets "Data/Level/newmap_3.txt".
    levelFileName = LevelFileToSave();
    if (!WriteFileSafely(levelFileName, LevelText())) {
        // errno is read straight after the failing write, before any other call can change it.
        log.buffer << "LevelLoader" << ": Couldn't write " << levelFileName << ": "
                   << std::strerror(errno) << "\n";
        log.ReportError();
        return false;
    }
    return true;
}
