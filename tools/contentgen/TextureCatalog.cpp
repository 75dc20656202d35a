// SPDX-License-Identifier: GPL-3.0-or-later
// The texture files of the game and the painter behind each.
#include "Textures.h"

namespace contentgen {

namespace {
// JPEG quality used for every .jpg texture written below.
const int kJpegQuality = 90;

// Joins the file name onto the Data/Textures/ prefix and writes the JPEG bytes of the painted
// image there.
void Jpeg(OutputTree& out, const char* name, const Image& image) {
    out.Write(std::string("Data/Textures/") + name, EncodeJPEG(image, kJpegQuality));
}
// Same path rule as Jpeg; `withAlpha` decides per file whether the alpha channel is encoded.
void Png(OutputTree& out, const char* name, const Image& image, bool withAlpha) {
    out.Write(std::string("Data/Textures/") + name, EncodePNG(image, withAlpha));
}
}  // namespace

// Calls each painter once per file, in this order. The two wallpaper calls share one painter and
// differ only in their three colours, giving two separate files.
void WriteTextures(OutputTree& out) {
    Jpeg(out, "wood.jpg", PaintWood());
    Jpeg(out, "floorboards.jpg", PaintFloorboards());
    Jpeg(out, "wallpaper.jpg", PaintWallpaper(Rgb8(238, 228, 204), Rgb8(204, 214, 184), Rgb8(200, 110, 110)));
    Jpeg(out, "wallpaper_blue.jpg", PaintWallpaper(Rgb8(206, 222, 236), Rgb8(170, 192, 218), Rgb8(246, 246, 240)));
    Jpeg(out, "tiles.jpg", PaintFloorTiles());
    Jpeg(out, "tiles_wall.jpg", PaintWallTiles());
    Jpeg(out, "fabric.jpg", PaintFabric());
    Jpeg(out, "carpet.jpg", PaintCarpet());
    Jpeg(out, "plaster.jpg", PaintPlaster());
    Jpeg(out, "sky.jpg", PaintSky());
    Jpeg(out, "green.jpg", PaintGrass());
    // The images with alpha (soft mask, glass, marker) go to PNG with withAlpha true; grey.png is
    // PNG without alpha.
    Png(out, "fx_softmb2.png", PaintSoftMask(), true);
    Png(out, "grey.png", PaintGrey(), false);
    Png(out, "glass.png", PaintGlassPane(), true);
    Png(out, "marker.png", PaintMarkerGlow(), true);
    Jpeg(out, "egg.jpg", PaintEgg());
    Jpeg(out, "furniture.jpg", PaintFurnitureAtlas());
    Jpeg(out, "skin.jpg", PaintSkinAtlas());
    Jpeg(out, "mosquito.jpg", PaintMosquitoAtlas());
    Jpeg(out, "feathers.jpg", PaintFeatherAtlas());
    Jpeg(out, "bg.jpg", PaintBackdrop());
}

}  // namespace contentgen
