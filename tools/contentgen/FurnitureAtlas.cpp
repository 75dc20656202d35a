// SPDX-License-Identifier: GPL-3.0-or-later
// The shared furniture atlas: sixteen material swatches for pieces made of several materials.
#include <algorithm>
#include <cmath>
#include <functional>

#include "Atlases.h"
#include "Noise.h"
#include "Textures.h"

namespace contentgen {

namespace {

// Paints the furniture texture atlas as a four-by-four grid of equal square swatches, each filled
// pixel by pixel from a colour function. FillSwatch and Origin both turn a Swatch value's index
// into that swatch's top-left corner. Each colour function gets coordinates local to its swatch.
// Grain and Noisy are shared recipes: Grain makes noise-warped bands for the woods, and Noisy
// shades a base colour up or down by noise. After every swatch is filled, burner rings are drawn
// over the Hob swatch; they must come after the Hob fill, or the fill would paint over them.
const int kSwatch = kFurnitureAtlasSize / 4;


// Fills one swatch from a colour function of the pixel position inside it (0..255).
void FillSwatch(Image& image, Swatch swatch, const std::function<Colour(int, int)>& colour) {
    int index = static_cast<int>(swatch);
    // Index 6, for example, is column 6 % 4 = 2 and row 6 / 4 = 1, so its swatch starts at (2 *
    // kSwatch, kSwatch).
    int ox = (index % 4) * kSwatch, oy = (index / 4) * kSwatch;
    for (int y = 0; y < kSwatch; ++y)
        for (int x = 0; x < kSwatch; ++x) image.At(ox + x, oy + y) = colour(x, y);
}

// Repeats FillSwatch's index arithmetic, and the two must agree, or the hob's burner rings land on
// another swatch.
void Origin(Swatch swatch, int& ox, int& oy) {
    int index = static_cast<int>(swatch);
    ox = (index % 4) * kSwatch;
    oy = (index / 4) * kSwatch;
}

Colour Grain(int x, int y, Colour light, Colour dark, std::uint32_t seed) {
    double warp = PictureNoise(x, y, kSwatch, kSwatch, 3, 4, 4, seed);
    // Raising the cosine to the fifth power keeps it small except in narrow peaks, so the rings
    // come out as thin dark lines. y / 256.0 * 9 gives nine bands over 256 rows, and the warp term
    // bends them.
    double ring = std::pow(0.5 + 0.5 * std::cos(2.0 * 3.14159265358979 * (y / 256.0 * 9 + warp * 1.1)), 5.0);
    double fibre = PictureNoise(x, y, kSwatch, kSwatch, 4, 128, 2, seed + 1);
    // The clamp keeps the ring-plus-fibre weight between 0 and 1, whatever the two noise terms add
    // up to.
    return Mix(light, dark, std::clamp(0.45 * ring + 0.4 * fibre, 0.0, 1.0));
}

Colour Noisy(int x, int y, Colour base, double amount, int cells, std::uint32_t seed) {
    double n = PictureNoise(x, y, kSwatch, kSwatch, cells, cells, 4, seed);
    // The shade factor is 1 + amount * (n - 0.5). With amount 0.2, n = 0 darkens the colour to 0.9
    // and n = 1 brightens it to 1.1.
    return Shade(base, 1.0 + amount * (n - 0.5));
}

}  // namespace

Image PaintFurnitureAtlas() {
    Image image(kFurnitureAtlasSize, kFurnitureAtlasSize);
    FillSwatch(image, Swatch::Oak, [](int x, int y) { return Grain(x, y, Rgb8(214, 170, 112), Rgb8(160, 112, 62), 201); });
    FillSwatch(image, Swatch::Walnut, [](int x, int y) { return Grain(x, y, Rgb8(122, 78, 48), Rgb8(70, 42, 26), 203); });
    FillSwatch(image, Swatch::WhitePaint, [](int x, int y) { return Noisy(x, y, Rgb8(238, 238, 232), 0.05, 16, 205); });
    FillSwatch(image, Swatch::Steel, [](int x, int y) {
        double brush = PictureNoise(x, y, kSwatch, kSwatch, 2, 96, 2, 207);
        return Shade(Rgb8(196, 200, 206), 0.9 + 0.18 * brush);
    });
    FillSwatch(image, Swatch::BlackPlastic, [](int x, int y) { return Noisy(x, y, Rgb8(34, 34, 38), 0.2, 32, 209); });
    FillSwatch(image, Swatch::Terracotta, [](int x, int y) {
        double band = 0.5 + 0.5 * std::sin(y * 0.2);
        return Shade(Noisy(x, y, Rgb8(184, 96, 58), 0.25, 8, 211), 0.94 + 0.06 * band);
    });
    FillSwatch(image, Swatch::Leaf, [](int x, int y) {
        // Veins are the pixels where the sine is within 0.08 of zero. That gives thin lines about
        // every 29 pixels across (pi / 0.11), made to waver along y by the inner sine.
        double vein = std::fabs(std::sin(x * 0.11 + std::sin(y * 0.05) * 2)) ;
        Colour c = Noisy(x, y, Rgb8(58, 128, 52), 0.35, 8, 213);
        return vein < 0.08 ? Mix(c, Rgb8(150, 200, 110), 0.6) : c;
    });
    FillSwatch(image, Swatch::Soil, [](int x, int y) {
        double grit = HashUnit(x, y, 215);
        return Mix(Rgb8(58, 40, 28), Rgb8(96, 70, 48), 0.6 * grit + 0.4 * PictureNoise(x, y, kSwatch, kSwatch, 16, 16, 2, 216));
    });
    FillSwatch(image, Swatch::Blanket, [](int x, int y) {
        // The checks are 32 pixels square. Where both parities are even the check is dark blue,
        // where exactly one is even it is mid blue, and where neither is even it is near white; a
        // darker stitch runs through the middle of each check at offset 16.
        bool a = (x / 32) % 2 == 0, b = (y / 32) % 2 == 0;
        Colour c = a && b ? Rgb8(40, 70, 140) : (a || b ? Rgb8(96, 128, 196) : Rgb8(226, 230, 240));
        if (x % 32 == 16 || y % 32 == 16) c = Shade(c, 0.85);
        return Noisy(x, y, c, 0.08, 32, 217);
    });
    FillSwatch(image, Swatch::Linen, [](int x, int y) {
        double weave = ((x + y) % 3 == 0) ? 0.97 : 1.0;
        return Shade(Noisy(x, y, Rgb8(244, 242, 236), 0.06, 16, 219), weave);
    });
    FillSwatch(image, Swatch::Shade, [](int x, int y) {
        double pleat = 0.9 + 0.1 * std::sin(x * 0.4);
        return Shade(Noisy(x, y, Rgb8(240, 224, 186), 0.06, 16, 221), pleat);
    });
    FillSwatch(image, Swatch::Brass, [](int x, int y) {
        double sheen = 0.8 + 0.3 * std::sin(y * 0.03 + PictureNoise(x, y, kSwatch, kSwatch, 4, 4, 2, 223));
        return Shade(Rgb8(200, 160, 70), sheen);
    });
    FillSwatch(image, Swatch::Worktop, [](int x, int y) {
        // Halving x and y makes each fleck a 2 by 2 block. Hashes above 0.93 give light flecks and
        // hashes below 0.06 give dark ones.
        double speck = HashUnit(x / 2, y / 2, 225);
        Colour c = Noisy(x, y, Rgb8(120, 118, 114), 0.3, 8, 226);
        if (speck > 0.93) c = Rgb8(220, 216, 210);
        else if (speck < 0.06) c = Rgb8(40, 38, 36);
        return c;
    });
    FillSwatch(image, Swatch::GlowBlue, [](int x, int y) {
        bool wire = x % 16 < 2 || y % 16 < 2;
        return wire ? Rgb8(70, 70, 80) : Mix(Rgb8(90, 120, 255), Rgb8(200, 220, 255), 0.5 + 0.5 * std::sin(x * 0.2));
    });
    FillSwatch(image, Swatch::Hob, [](int x, int y) { return Noisy(x, y, Rgb8(22, 22, 26), 0.15, 16, 229); });
    FillSwatch(image, Swatch::Books, [](int x, int y) {
        // Spines of varying width and colour; a few bands across each spine.
        int book = 0, start = 0;
        // Walks the spine edges from the left until it reaches the spine that covers x, leaving
        // its index in book and its left edge in start. Widths depend only on the book index, so
        // every row finds the same spine boundaries; for x = 0 the first width already exceeds x,
        // so book = 0 and start = 0.
        for (int edge = 0; edge <= x;) {
            int width = 14 + static_cast<int>(HashUnit(book, 231) * 18);
            if (edge + width > x) {
                start = edge;
                break;
            }
            edge += width;
            ++book;
        }
        static const Colour colours[] = {Rgb8(150, 40, 36), Rgb8(36, 70, 130), Rgb8(40, 110, 60),
                                         Rgb8(200, 160, 60), Rgb8(90, 50, 90), Rgb8(30, 30, 34),
                                         Rgb8(210, 200, 180), Rgb8(170, 90, 40)};
        Colour c = colours[Hash(book, 233) % 8];
        // Each spine is 200 + hash * 56 pixels tall, measured up from row 256, and the rows above
        // a shorter spine take the shadow colour. fromTop counts rows down from the spine's top,
        // so the gold bands sit 21 to 25 and 151 to 155 rows down.
        int height = 200 + static_cast<int>(HashUnit(book, 235) * 56);
        if (256 - y > height) return Rgb8(48, 36, 26);  // the shadow above a shorter book
        if (x - start < 2) c = Shade(c, 0.6);
        int fromTop = y - (256 - height);
        if ((fromTop > 20 && fromTop < 26) || (fromTop > 150 && fromTop < 156)) c = Mix(c, Rgb8(230, 200, 120), 0.7);
        return c;
    });
    // Burner rings on the hob.
    int hx, hy;
    Origin(Swatch::Hob, hx, hy);
    for (int i = 0; i < 4; ++i) {
        // i % 2 picks the burner's column and i / 2 its row. So i = 0 is centred 64 pixels right
        // of and below the hob's origin, i = 3 sits at 192 by 192, and i = 1 gets radius 50
        // instead of 40.
        double cx = hx + 64 + 128 * (i % 2), cy = hy + 64 + 128 * (i / 2), r = i == 1 ? 50 : 40;
        Colour ring = Rgb8(90, 90, 96);
        // Each ring is a chain of small discs spaced 0.02 radians apart, about 315 in all.
        for (double t = 0; t < 2 * 3.14159265; t += 0.02)
            image.FillEllipse(cx + r * std::cos(t), cy + r * std::sin(t), 1.6, 1.6, ring);
        image.FillEllipse(cx, cy, r * 0.35, r * 0.35, Rgb8(60, 34, 30));
    }
    return image;
}

}  // namespace contentgen
