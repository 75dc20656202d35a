// SPDX-License-Identifier: GPL-3.0-or-later
// Layouts of the atlas textures: which rectangle of which picture holds which material. The
// texture painters and the model builders both read them, so the two always agree.
#pragma once

#include "TextureMapping.h"

namespace contentgen {

// Shared furniture atlas: 1024 x 1024, a 4 x 4 grid of 256-pixel swatches.
constexpr int kFurnitureAtlasSize = 1024;
enum class Swatch {
    Oak, Walnut, WhitePaint, Steel, BlackPlastic, Terracotta, Leaf, Soil,
    Blanket, Linen, Shade, Brass, Worktop, GlowBlue, Hob, Books
};
Region SwatchRegion(Swatch swatch);

// Human atlas (skin.jpg): 512 x 512.
constexpr int kSkinAtlasSize = 512;
enum class HumanPart { Head, Skin, Shirt, Trousers, Shoes, Hair, Arm, Belt };
Region HumanRegion(HumanPart part);
// Pixel rectangle of a part, for the painter.
void HumanPixels(HumanPart part, int& x, int& y, int& w, int& h);

// Mosquito atlas (mosquito.jpg): 256 x 256.
constexpr int kMosquitoAtlasSize = 256;
enum class MosquitoPart { Abdomen, Thorax, Head, Leg, Wing, Eye, Dark };
Region MosquitoRegion(MosquitoPart part);
void MosquitoPixels(MosquitoPart part, int& x, int& y, int& w, int& h);

// Bird atlas (feathers.jpg): 512 x 512.
constexpr int kBirdAtlasSize = 512;
enum class BirdPart { Body, Head, Wing, Tail, Beak, Eye, Belly };
Region BirdRegion(BirdPart part);
void BirdPixels(BirdPart part, int& x, int& y, int& w, int& h);

}  // namespace contentgen
