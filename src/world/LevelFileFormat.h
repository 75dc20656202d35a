// SPDX-License-Identifier: GPL-3.0-or-later
// The text of a level file as the editor saves it: one START ... END block per placed object,
// holding only what the model-info file cannot restore.
#pragma once

#include <string>
#include <vector>

#include "base/Vector3.h"

// One placed object, as much of it as the level file stores.
struct LevelFileEntry {
    std::string modelFile;
    std::string textureFile;
    bool isPlayer = false;
    Vector3 position;
    float scale = 1.0f;
    float modelRotation = -90.0f;  // the model's base turn; written only when not -90
    bool isForce = false;
    Vector3 boxMin;  // force box relative to position, written as absolute "=" edits
    Vector3 boxMax;
    bool yawOnceSet = false;  // written only when set and not 0
    float yawOnce = 0.0f;
    bool reflectionOn = false;
    float reflectionStrength = 0.0f;
};

// Lines in key-chain order, so the block reader takes every one of them back. Numbers use
// the default float formatting of a text stream (six significant digits, like "%g").
std::string FormatLevelFile(const std::vector<LevelFileEntry>& entries);
