// SPDX-License-Identifier: GPL-3.0-or-later
// The record that the object-description keys fill: one entry of a level, of the model or
// texture palette, or the defaults of one model read from its model-info file.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "base/Vector3.h"

// One edit of a force box side: "*" multiplies, "+" adds, "=" replaces; other operator texts
// change nothing.
struct BoxEdit {
    bool given = false;
    std::string op;
    float value = 0.0f;
};

// Indices of ModelInfo::boxEdits, in key order.
enum BoxSide { MinX = 0, MaxX = 1, MinY = 2, MaxY = 3, MinZ = 4, MaxZ = 5 };

using Colour = std::array<float, 4>;  // r, g, b, a

// A plain value record, copied freely. A "...Given" flag says that its key was read; consumers
// read the value only when the flag is set (pushDirection is the exception: every force object
// takes it). A new record holds zeros and empty texts; ApplyDefaults gives it entry defaults.
struct ModelInfo {
    std::string typeName;
    std::string instanceName;  // written by LevelLoader::CreateObject
    std::string name;
    std::string textureFile;
    std::string modelFile;
    std::string materialName;  // stored only
    float scale = 0.0f;
    Vector3 position;
    Vector3 pushDirection;
    std::array<BoxEdit, 6> boxEdits;  // indexed by BoxSide
    Vector3 rotation;                 // spin rates in degrees per second
    bool rotationGiven = false;
    float modelRotation = 0.0f;  // base turn of the model about the vertical axis
    bool modelRotationGiven = false;
    bool useGlCommands = false;
    bool isPlayer = false;
    bool isWorld = false;
    bool noBackfaceCulling = false;
    bool transparent = false;  // written by LevelLoader::CreateObject
    int pushForce = 0;
    bool pushForceGiven = false;
    int kind = 0;  // ObjectKind: 1 Static, 2 Force
    int pushStrength = 0;
    bool pushStrengthGiven = false;
    float gravityRadius = 0.0f;
    bool gravityRadiusGiven = false;
    bool pushDirectionGiven = false;
    int animation = 0;
    bool animationGiven = false;
    bool loopAnimation = false;
    int nextAnimation = 0;
    bool nextAnimationGiven = false;
    bool loopNextAnimation = false;
    std::vector<int> fpsAnimations;  // paired with fpsValues, in file order
    std::vector<int> fpsValues;
    Colour ambient{};
    bool ambientGiven = false;
    Colour diffuse{};
    bool diffuseGiven = false;
    Colour specular{};
    bool specularGiven = false;
    Colour emission{};
    bool emissionGiven = false;
    float shininess = 0.0f;
    bool shininessGiven = false;
    std::vector<std::string> soundFiles;  // paired with soundNames; pair n is sound n
    std::vector<std::string> soundNames;
    bool soundGiven = false;
    float reflection = 0.0f;
    bool reflectionGiven = false;
    float yawOnce = 0.0f;
    bool yawOnceGiven = false;
};

constexpr const char* kDefaultTextureFile = "Data/Textures/grey.png";
constexpr float kDefaultReflection = 0.6f;

// The record with the values of a new entry. modelFile is kept on purpose: a block without
// MODEL= reuses the model of the block before it. Animation numbers, force values, rotation,
// box edit values, colours and shininess keep what they held too; their flags are cleared.
ModelInfo ApplyDefaults(ModelInfo record);
