// SPDX-License-Identifier: GPL-3.0-or-later
// The builders of every model and the list of model files they become.
#pragma once

#include "MD2Writer.h"
#include "OutputTree.h"

namespace contentgen {

// Creatures (animated; set numbers as the game's creature code and controls expect them).
ModelData BuildMosquito();  // 0 fly, 1 walk, 2 stand
ModelData BuildHuman();     // eleven sets: 1 run (turning and chasing), 6 calm down, 10 idle
ModelData BuildBird();      // 0 glide, 1 flap

// Mission objects.
ModelData BuildEgg();
ModelData BuildPlug();      // the anti-mosquito plug in its wall socket
ModelData BuildMarker();    // key location: a ring to fly through
ModelData BuildZapper();    // attracting force: a glowing insect lamp
ModelData BuildFan();       // directional force: a standing fan

// Room shells, doors and windows.
ModelData BuildLivingRoomWalls();
ModelData BuildLivingRoomFloor();
ModelData BuildKitchenWalls();
ModelData BuildKitchenFloor();
ModelData BuildBedroomWalls();
ModelData BuildBedroomFloor();
ModelData BuildCeiling(double width, double depth, double height);
ModelData BuildDoor();
ModelData BuildWindow();

// Furniture.
ModelData BuildTable();
ModelData BuildChair();
ModelData BuildSofa();
ModelData BuildCoffeeTable();
ModelData BuildBookshelf();
ModelData BuildFloorLamp();
ModelData BuildPlant();
ModelData BuildBed();
ModelData BuildNightstand();
ModelData BuildWardrobe();
ModelData BuildKitchenCounter();
ModelData BuildFridge();
ModelData BuildArmchair();
ModelData BuildTvStand();

// The menu backdrop.
ModelData BuildBackdrop();

void WriteModels(OutputTree& out);

}  // namespace contentgen
