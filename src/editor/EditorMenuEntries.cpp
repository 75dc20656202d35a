// SPDX-License-Identifier: GPL-3.0-or-later
// Labels and values of the editor's pop-up submenus.
#include "editor/EditorMenuEntries.h"

#include "assets/Texture.h"
#include "world/LevelLoader.h"

std::string FileNamePart(const std::string& path) {
    // rfind finds the last slash, so "maps/tex/rock.png" gives "rock.png", and a path ending in a
    // slash gives an empty string.
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::vector<EditorMenuEntry> ObjectMenuEntries(const LevelLoader& level) {
    std::vector<EditorMenuEntry> entries;
    // Each value is an index into allObjects at the time the menu is built, so the menu has to be
    // rebuilt whenever objects are added or removed, or a value would name a different object.
    for (std::size_t i = 0; i < level.allObjects.size(); ++i) {
        entries.push_back({level.allObjects[i]->instanceName, static_cast<int>(i)});
    }
    return entries;
}

std::vector<EditorMenuEntry> TextureMenuEntries(const LevelLoader& level) {
    std::vector<EditorMenuEntry> entries;
    if (level.allObjects.empty()) return entries;
    for (std::size_t i = 0; i < level.textures.size(); ++i) {
        entries.push_back({FileNamePart(level.textures[i]->Path()), static_cast<int>(i)});
    }
    return entries;
}

std::vector<EditorMenuEntry> AddObjectMenuEntries(const LevelLoader& level) {
    std::vector<EditorMenuEntry> entries;
    for (std::size_t i = 0; i < level.modelListRecords.size(); ++i) {
        std::string name = FileNamePart(level.modelListRecords[i].modelFile);
        // Erasing from size minus four turns "models/tree.md2" into "tree"; a name shorter than
        // four characters is erased entirely instead of giving a position before the start.
        name.erase(name.size() >= 4 ? name.size() - 4 : 0);
        entries.push_back({name, static_cast<int>(i)});
    }
    return entries;
}

std::vector<EditorMenuEntry> AddTextureMenuEntries(const LevelLoader& level) {
    std::vector<EditorMenuEntry> entries;
    for (std::size_t i = 0; i < level.textureListRecords.size(); ++i) {
        entries.push_back(
            {FileNamePart(level.textureListRecords[i].textureFile), static_cast<int>(i)});
    }
    return entries;
}
