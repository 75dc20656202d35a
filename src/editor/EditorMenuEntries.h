// SPDX-License-Identifier: GPL-3.0-or-later
// What the editor's pop-up submenus list, worked out from the level without GLUT: one entry
// per object, level texture and palette record, each with the value its menu hands back.
#pragma once

#include <string>
#include <vector>

class LevelLoader;

struct EditorMenuEntry {
    std::string label;
    int value = 0;
};

// The part of `path` after its last "/" (all of it without one).
std::string FileNamePart(const std::string& path);

// "Select an object": every object's instance name, value = its index in allObjects.
std::vector<EditorMenuEntry> ObjectMenuEntries(const LevelLoader& level);
// "Select a texture": every loaded texture's file name, value = its index in the level's
// texture list. Empty while the level has no objects: there is nothing to give a texture to.
std::vector<EditorMenuEntry> TextureMenuEntries(const LevelLoader& level);
// "Add new object": every model palette record's model file name without its extension (the
// last four characters), value = the record's index.
std::vector<EditorMenuEntry> AddObjectMenuEntries(const LevelLoader& level);
// "Add new texture": every texture palette record's file name, value = the record's index.
std::vector<EditorMenuEntry> AddTextureMenuEntries(const LevelLoader& level);
