// SPDX-License-Identifier: GPL-3.0-or-later
// One image file uploaded as three OpenGL textures, one per filter quality (nearest, linear,
// mipmapped), so that a single program-wide filter mode switches the filtering of every
// texture at no cost; or an empty window-sized texture the screen effects copy frames into.
//
// Needs a GL context from construction (screen texture) or Load (file) to destruction.
#pragma once

#include <string>

#include "base/ComponentLog.h"

class Texture {
public:
    // Records the path; the file is not touched until Load.
    explicit Texture(const std::string& path);
    // A screen texture of exactly width × height on `target` (the effects pass
    // GL_TEXTURE_RECTANGLE_ARB), storage created at once, linear filtering, clamped edges.
    // Only name 0 is used.
    Texture(int width, int height, unsigned int target);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Decodes the file with FreeImage (format from its signature, else its extension), turns
    // it into 8-bit R, G, B, A rows bottom row first, and uploads it into the three names.
    // A missing or unreadable file leaves three names without an image and returns false;
    // nothing is reported.
    bool Load();

    // The name the current filter mode selects; what every textured draw binds.
    unsigned int CurrentName() const { return names[filterMode]; }
    // Name i: 0 nearest, 1 linear, 2 mipmapped.
    unsigned int Name(int index) const { return names[index < 0 || index > 2 ? 0 : index]; }
    bool HasAlpha() const { return hasAlpha; }
    int Width() const { return width; }
    int Height() const { return height; }
    const std::string& Path() const { return filePath; }

    // Program-wide filter mode, 0, 1 or 2 (starts at 2). Set clamps other values to 2 or 0.
    static void SetFilterMode(int mode);
    // 0 → 1 → 2 → 0.
    static void CycleFilterMode();
    static int FilterMode() { return filterMode; }

    static constexpr const char* kComponentName = "Texture";

private:
    void Upload(unsigned int name, int quality, const unsigned char* pixels);

    ComponentLog log{kComponentName, 1.0f};
    std::string filePath;
    bool hasAlpha = false;
    int width = 0;
    int height = 0;
    int bytesPerPixel = 0;
    unsigned int names[3] = {0, 0, 0};

    static int filterMode;
};
