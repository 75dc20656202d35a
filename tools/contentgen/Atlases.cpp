// SPDX-License-Identifier: GPL-3.0-or-later
// Atlas layouts.
#include "Atlases.h"

namespace contentgen {

// The swatch's position in the enum picks its cell row by row from the top-left, with column index
// % 4 and row index / 4. Terracotta (5) therefore lands at pixel (256, 256), with a side of 256.
Region SwatchRegion(Swatch swatch) {
    int index = static_cast<int>(swatch);
    const int size = kFurnitureAtlasSize / 4;
    return PixelRegion((index % 4) * size, (index / 4) * size, size, size, kFurnitureAtlasSize,
                       kFurnitureAtlasSize);
}

// Each part has a fixed pixel rectangle in the 512-pixel atlas, and no two of them overlap. The
// painter fills exactly these rectangles and HumanRegion converts the same numbers, so texture and
// model stay in step. A value outside the eight cases leaves the outputs untouched; callers set
// them to zero first.
void HumanPixels(HumanPart part, int& x, int& y, int& w, int& h) {
    switch (part) {
        case HumanPart::Head: x = 0, y = 0, w = 256, h = 160; return;
        case HumanPart::Hair: x = 256, y = 0, w = 128, h = 128; return;
        case HumanPart::Skin: x = 384, y = 0, w = 128, h = 128; return;
        case HumanPart::Shirt: x = 0, y = 160, w = 256, h = 256; return;
        case HumanPart::Arm: x = 256, y = 128, w = 128, h = 256; return;
        case HumanPart::Trousers: x = 384, y = 128, w = 128, h = 256; return;
        case HumanPart::Shoes: x = 0, y = 416, w = 128, h = 96; return;
        case HumanPart::Belt: x = 128, y = 416, w = 128, h = 96; return;
    }
}

// Turns the part's pixel rectangle into a Region against the 512-pixel skin atlas.
Region HumanRegion(HumanPart part) {
    int x = 0, y = 0, w = 0, h = 0;
    HumanPixels(part, x, y, w, h);
    return PixelRegion(x, y, w, h, kSkinAtlasSize, kSkinAtlasSize);
}

// Same scheme on the 256-pixel mosquito atlas. Wing takes the full width from row 128 to 240, and
// Dark takes the 16-pixel strip below it.
void MosquitoPixels(MosquitoPart part, int& x, int& y, int& w, int& h) {
    switch (part) {
        case MosquitoPart::Abdomen: x = 0, y = 0, w = 128, h = 128; return;
        case MosquitoPart::Thorax: x = 128, y = 0, w = 64, h = 64; return;
        case MosquitoPart::Head: x = 192, y = 0, w = 64, h = 64; return;
        case MosquitoPart::Eye: x = 128, y = 64, w = 64, h = 64; return;
        case MosquitoPart::Leg: x = 192, y = 64, w = 64, h = 64; return;
        case MosquitoPart::Wing: x = 0, y = 128, w = 256, h = 112; return;
        case MosquitoPart::Dark: x = 0, y = 240, w = 128, h = 16; return;
    }
}

Region MosquitoRegion(MosquitoPart part) {
    int x = 0, y = 0, w = 0, h = 0;
    MosquitoPixels(part, x, y, w, h);
    return PixelRegion(x, y, w, h, kMosquitoAtlasSize, kMosquitoAtlasSize);
}

// Same scheme on the 512-pixel bird atlas, read by BirdRegion and the feather painter alike.
void BirdPixels(BirdPart part, int& x, int& y, int& w, int& h) {
    switch (part) {
        case BirdPart::Body: x = 0, y = 0, w = 256, h = 256; return;
        case BirdPart::Head: x = 256, y = 0, w = 128, h = 128; return;
        case BirdPart::Belly: x = 384, y = 0, w = 128, h = 128; return;
        case BirdPart::Tail: x = 256, y = 128, w = 128, h = 128; return;
        case BirdPart::Wing: x = 0, y = 256, w = 256, h = 256; return;
        case BirdPart::Beak: x = 256, y = 256, w = 64, h = 64; return;
        case BirdPart::Eye: x = 320, y = 256, w = 64, h = 64; return;
    }
}

Region BirdRegion(BirdPart part) {
    int x = 0, y = 0, w = 0, h = 0;
    BirdPixels(part, x, y, w, h);
    return PixelRegion(x, y, w, h, kBirdAtlasSize, kBirdAtlasSize);
}

}  // namespace contentgen
