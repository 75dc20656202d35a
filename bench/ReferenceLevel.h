// SPDX-License-Identifier: GPL-3.0-or-later
// The frame benchmark's reference level: about 200 objects of the shipped models and 100,000
// triangles on a shuffled grid, with the player's mosquito first. Shared by the benchmarks that
// measure a frame or a part of it on the same level.
#pragma once

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace reference {

struct ModelCount {
    const char* model;
    int count;
};

// About 200 objects and 100,000 triangles: a quarter of the triangles animated.
inline const ModelCount kReferenceLevel[] = {
    {"Creatures/human.md2", 8},         {"Creatures/bird.md2", 16},
    {"Creatures/mosquito.md2", 8},      {"Furniture/sofa.md2", 3},
    {"Furniture/bed.md2", 3},           {"Objects/fan.md2", 3},
    {"Furniture/plant.md2", 8},         {"Furniture/chair.md2", 10},
    {"Objects/antimos.md2", 6},         {"Furniture/nightstand.md2", 10},
    {"Furniture/fridge.md2", 6},        {"Furniture/table.md2", 8},
    {"Objects/egg.md2", 23},            {"Objects/zapper.md2", 6},
    {"Furniture/floor_lamp.md2", 8},    {"Furniture/kitchen_counter.md2", 6},
    {"Furniture/wardrobe.md2", 12},     {"Furniture/bookshelf.md2", 12},
    {"Rooms/door.md2", 7},              {"Objects/marker.md2", 12},
    {"Rooms/window.md2", 24},
};
inline constexpr float kGridSpacing = 3.0f;

// The level file: the player's mosquito first, then every object on a shuffled grid around
// the origin, so that about half stand behind the camera.
inline std::string ReferenceLevelText() {
    std::vector<std::string> models;
    for (const ModelCount& entry : kReferenceLevel)
        for (int i = 0; i < entry.count; ++i) models.push_back(entry.model);
    std::mt19937 random(20261212);
    std::shuffle(models.begin(), models.end(), random);
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(models.size()))));
    std::ostringstream text;
    text << "START\nMODEL=Data/Models/Creatures/mosquito.md2\nISPLAYER\nPOSITION=0,3,0\nEND\n";
    const float half = static_cast<float>(side) / 2.0f;
    for (std::size_t i = 0; i < models.size(); ++i) {
        const int cell = static_cast<int>(i);
        const float x = (static_cast<float>(cell % side) - half) * kGridSpacing;
        const float z = (static_cast<float>(cell / side) - half) * kGridSpacing;
        text << "\nSTART\nMODEL=Data/Models/" << models[i] << "\nPOSITION=" << x << ",0," << z
             << "\nROTONCEY=" << 90 * static_cast<int>(random() % 4) << "\nEND\n";
    }
    return text.str();
}

}  // namespace reference
