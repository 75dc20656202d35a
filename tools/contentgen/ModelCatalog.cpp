// SPDX-License-Identifier: GPL-3.0-or-later
// The model files of the game and the builder behind each.
#include "Models.h"

namespace contentgen {

namespace {
// Encodes the model as MD2 bytes and passes them to the output tree under Data/Models/, so every
// path below is relative to that folder; a model whose bytes have not changed leaves its file
// untouched.
void Model(OutputTree& out, const std::string& path, const ModelData& model) {
    out.Write("Data/Models/" + path, EncodeMD2(model));
}
}  // namespace

// Every builder runs on each call, whether or not its file changes. The order of these calls only
// sets the order of paths in the tree's Written list.
void WriteModels(OutputTree& out) {
    Model(out, "Creatures/mosquito.md2", BuildMosquito());
    Model(out, "Creatures/human.md2", BuildHuman());
    Model(out, "Creatures/bird.md2", BuildBird());

    Model(out, "Objects/egg.md2", BuildEgg());
    // The plug model is stored under the name antimos.md2, not under its builder's name.
    Model(out, "Objects/antimos.md2", BuildPlug());
    Model(out, "Objects/marker.md2", BuildMarker());
    Model(out, "Objects/zapper.md2", BuildZapper());
    Model(out, "Objects/fan.md2", BuildFan());

    Model(out, "Rooms/livingroom_walls.md2", BuildLivingRoomWalls());
    Model(out, "Rooms/livingroom_floor.md2", BuildLivingRoomFloor());
    // Ceiling width, depth and height repeat the room sizes the wall builders use: 10 x 8 x 3
    // here, 8 x 6 x 3 for the kitchen and 8 x 7 x 3 for the bedroom. A room's ceiling must change
    // together with its walls.
    Model(out, "Rooms/livingroom_ceiling.md2", BuildCeiling(10, 8, 3));
    Model(out, "Rooms/kitchen_walls.md2", BuildKitchenWalls());
    Model(out, "Rooms/kitchen_floor.md2", BuildKitchenFloor());
    Model(out, "Rooms/kitchen_ceiling.md2", BuildCeiling(8, 6, 3));
    Model(out, "Rooms/bedroom_walls.md2", BuildBedroomWalls());
    Model(out, "Rooms/bedroom_floor.md2", BuildBedroomFloor());
    Model(out, "Rooms/bedroom_ceiling.md2", BuildCeiling(8, 7, 3));
    Model(out, "Rooms/door.md2", BuildDoor());
    Model(out, "Rooms/window.md2", BuildWindow());

    Model(out, "Furniture/table.md2", BuildTable());
    Model(out, "Furniture/chair.md2", BuildChair());
    Model(out, "Furniture/sofa.md2", BuildSofa());
    Model(out, "Furniture/coffee_table.md2", BuildCoffeeTable());
    Model(out, "Furniture/bookshelf.md2", BuildBookshelf());
    Model(out, "Furniture/floor_lamp.md2", BuildFloorLamp());
    Model(out, "Furniture/plant.md2", BuildPlant());
    Model(out, "Furniture/bed.md2", BuildBed());
    Model(out, "Furniture/nightstand.md2", BuildNightstand());
    Model(out, "Furniture/wardrobe.md2", BuildWardrobe());
    Model(out, "Furniture/kitchen_counter.md2", BuildKitchenCounter());
    Model(out, "Furniture/fridge.md2", BuildFridge());
    Model(out, "Furniture/armchair.md2", BuildArmchair());
    Model(out, "Furniture/tv_stand.md2", BuildTvStand());

    Model(out, "Static/bg.md2", BuildBackdrop());
}

}  // namespace contentgen
