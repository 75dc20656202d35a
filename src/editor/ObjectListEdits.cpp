// SPDX-License-Identifier: GPL-3.0-or-later
// Removing objects from a level's lists and putting them back in their old place.
#include "editor/ObjectListEdits.h"

#include <algorithm>
#include <vector>

#include "assets/Texture.h"
#include "world/ForceObject.h"
#include "world/LevelLoader.h"

namespace {
// Removes every occurrence of `object` from a list of pointers, whatever subclass the list holds,
// and keeps the order of the rest; an object that is not in the list leaves it unchanged.
template <typename T>
void Erase(std::vector<T*>& list, const SceneObject* object) {
    list.erase(std::remove(list.begin(), list.end(), object), list.end());
}
}  // namespace

// Clears the eight derived lists, then refills them in one pass over allObjects, so each keeps
// allObjects' order. The player, visible and effect lists are left as they are.
void RebuildObjectLists(LevelLoader& level) {
    level.staticObjects.clear();
    level.forceObjects.clear();
    level.worldForceObjects.clear();
    level.otherForceObjects.clear();
    level.worldObjects.clear();
    level.otherObjects.clear();
    level.transparentObjects.clear();
    level.opaqueObjects.clear();
    for (SceneObject* object : level.allObjects) {
        // A force object goes to forceObjects and to the world or other force list by its own
        // isWorld; every other object goes to staticObjects.
        if (object->isForceObject) {
            auto* force = static_cast<ForceObject*>(object);
            level.forceObjects.push_back(force);
            (force->isWorld ? level.worldForceObjects : level.otherForceObjects).push_back(force);
        } else {
            level.staticObjects.push_back(object);
        }
        (object->isWorld ? level.worldObjects : level.otherObjects).push_back(object);
        // An object without a texture counts as opaque.
        const bool alpha = object->texture != nullptr && object->texture->HasAlpha();
        (alpha ? level.transparentObjects : level.opaqueObjects).push_back(object);
    }
}

SceneObject* DetachObject(LevelLoader& level, int index) {
    // An index out of range, such as 5 in a list of 5, changes nothing and returns null.
    if (index < 0 || index >= static_cast<int>(level.allObjects.size())) return nullptr;
    SceneObject* object = level.allObjects[static_cast<std::size_t>(index)];
    level.allObjects.erase(level.allObjects.begin() + index);
    Erase(level.playerObjects, object);
    Erase(level.visibleOpaque, object);
    Erase(level.visibleTransparent, object);
    Erase(level.effectList, object);
    // These pointers are cleared so that they do not name an object that is no longer in the
    // level.
    if (level.latestObject == object) level.latestObject = nullptr;
    if (level.latestForceObject == object) level.latestForceObject = nullptr;
    RebuildObjectLists(level);
    return object;
}

void AttachObject(LevelLoader& level, SceneObject* object, int index) {
    const int count = static_cast<int>(level.allObjects.size());
    // Index 9 with 4 objects appends at 4, and -1 inserts at the front.
    index = std::clamp(index, 0, count);
    level.allObjects.insert(level.allObjects.begin() + index, object);
    RebuildObjectLists(level);
}

int IndexOfObject(const LevelLoader& level, const SceneObject* object) {
    // Returns the first match.
    const auto found = std::find(level.allObjects.begin(), level.allObjects.end(), object);
    return found == level.allObjects.end() ? -1
                                           : static_cast<int>(found - level.allObjects.begin());
}
