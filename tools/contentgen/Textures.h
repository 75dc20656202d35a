// SPDX-License-Identifier: GPL-3.0-or-later
// The painters of every generated picture and the list of texture files they become.
#pragma once


#include "Image.h"
#include "OutputTree.h"

namespace contentgen {

// Tileable surface materials, 256 x 256 unless said otherwise.
Image PaintWood();
Image PaintFloorboards();
Image PaintWallpaper(Colour base, Colour stripe, Colour flower);
Image PaintFloorTiles();
Image PaintWallTiles();
Image PaintFabric();
Image PaintCarpet();
Image PaintPlaster();

// Outdoors and screen effects.
Image PaintSky();        // 512 x 512 clouds
Image PaintGrass();
Image PaintSoftMask();   // white, alpha rising from the centre to the edges
Image PaintGrey();       // 64 x 64, the default texture of objects without one

// Object textures.
Image PaintGlassPane();  // window pane with its frame; alpha in the glass
Image PaintMarkerGlow(); // key-location ring; alpha
Image PaintEgg();

// Atlases (layouts in Atlases.h).
Image PaintFurnitureAtlas();
Image PaintSkinAtlas();
Image PaintMosquitoAtlas();
Image PaintFeatherAtlas();

// The menu backdrop: 1024 x 768, the title and a mosquito over a pale sky.
Image PaintBackdrop();

// Every texture file the game reads, written under Data/Textures.
void WriteTextures(OutputTree& out);

}  // namespace contentgen
