// SPDX-License-Identifier: GPL-3.0-or-later
// Tileable surface materials: wood, floorboards, wallpapers, tiles, fabric, carpet, plaster.
#include <algorithm>
#include <cmath>

#include "Noise.h"
#include "Textures.h"

namespace contentgen {

namespace {

double Smoothstep(double a, double b, double x) {
    double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// Wood grain running along x; `phase` shifts the rings (one plank differs from the next).
Colour WoodAt(double x, double y, double phase, Colour light, Colour dark, std::uint32_t seed) {
    // Growth rings as thin dark lines, gently wavy, over fine fibres and broad blotches.
    double warp = PictureNoise(x, y, 256, 256, 3, 4, 4, seed);
    // g rises by 12 over 256 rows, so the cosine completes 12 whole rings across the texture
    // height. The warp noise bends the rings, and phase slides them along.
    double g = y / 256.0 * 12.0 + warp * 1.1 + phase;
    // The fifth power narrows each ring's crest into a thin dark line. For example, 0.5 + 0.5·cos
    // of 0.9 gives 0.59, which is only 0.59^5 ≈ 0.07.
    double ring = std::pow(0.5 + 0.5 * std::cos(2.0 * 3.14159265358979 * g), 5.0);
    double fibre = PictureNoise(x, y, 256, 256, 4, 128, 2, seed + 7);
    double blotch = PictureNoise(x, y, 256, 256, 2, 3, 3, seed + 9);
    // The weights sum to 1.1, and the -0.12 lifts the result towards the light colour. The clamp
    // keeps the Mix factor within 0..1.
    return Mix(light, dark, std::clamp(0.45 * ring + 0.35 * fibre + 0.3 * blotch - 0.12, 0.0, 1.0));
}

}  // namespace

Image PaintWood() {
    Image image(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) image.At(x, y) = WoodAt(x, y, 0.0, Rgb8(200, 150, 98), Rgb8(132, 84, 46), 11);
    return image;
}

Image PaintFloorboards() {
    Image image(256, 256);
    // Planks 32 pixels wide give 8 rows per tile.
    const int plank = 32;
    for (int y = 0; y < 256; ++y) {
        int row = y / plank;
        // Each row gets its own joint position, so butt joints do not line up from row to row.
        int joint = static_cast<int>(HashUnit(row, 3) * 256);
        for (int x = 0; x < 256; ++x) {
            // Measuring from the joint and wrapping at 256 splits each row into two 128-pixel
            // pieces. Wrapping keeps the left and right edges of the tile continuous.
            int piece = ((x - joint + 256) % 256) < 128 ? 0 : 1;
            // Tint and grain phase hash from row and piece, so each board stays uniform but
            // differs from its neighbours.
            double tint = 0.85 + 0.25 * HashUnit(row, piece, 5);
            Colour light = Shade(Rgb8(188, 132, 80), tint), dark = Shade(Rgb8(120, 74, 40), tint);
            Colour c = WoodAt(x, y, HashUnit(row, piece, 7) * 5.0, light, dark, 21);
            int along = (x - joint + 256) % 128;
            // The first two pixels after a plank's top edge or after a joint form a dark groove.
            // The next pixel is a lighter bevel. For example, x = joint + 1 gives along = 1, which
            // is shaded 0.45.
            if (y % plank < 2 || along < 2) c = Shade(c, 0.45);
            else if (y % plank == 2 || along == 2) c = Shade(c, 0.8);
            image.At(x, y) = c;
        }
    }
    return image;
}

Image PaintWallpaper(Colour base, Colour stripe, Colour flower) {
    Image image(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            double paper = PictureNoise(x, y, 256, 256, 32, 32, 2, 31);
            image.At(x, y) = Shade(base, 0.96 + 0.06 * paper);
        }
    // The broad stripe and the two thin ones sit symmetrically about x = 128: 104 + 152, 92 + 164
    // and 95 + 161 each sum to 256.
    image.FillRect(104, 0, 152, 256, stripe);
    image.FillRect(92, 0, 95, 256, stripe);
    image.FillRect(161, 0, 164, 256, stripe);
    // Small flowers in the plain parts, two per repeat, offset so the pattern alternates.
    auto flowerAt = [&](double cx, double cy) {
        for (int p = 0; p < 5; ++p) {
            // Five petals at a radius of 7, starting straight above the centre (a = 0 gives cy -
            // 7).
            double a = 2 * 3.14159265 * p / 5;
            // Each petal is also drawn one repeat above and one below, so any part that crosses
            // the top or bottom edge reappears on the other side.
            for (int dy = -256; dy <= 256; dy += 256)
                image.FillEllipse(cx + 7 * std::sin(a), cy + dy - 7 * std::cos(a), 4.5, 4.5, flower);
        }
        for (int dy = -256; dy <= 256; dy += 256)
            image.FillEllipse(cx, cy + dy, 3, 3, Mix(flower, Rgb(1, 0.9, 0.5), 0.6));
    };
    flowerAt(44, 64);
    // The second flower sits at 256 - 44 across and 128 rows below the first, giving the
    // alternating half-repeat.
    flowerAt(212, 192);
    // The same flowers across the left and right edges, so the repeat is seamless.
    flowerAt(212 - 256, 192);
    flowerAt(44 + 256, 64);
    return image;
}

Image PaintFloorTiles() {
    Image image(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            // A 128-pixel checker gives four tiles per texture, two of each colour.
            bool white = ((x / 128) + (y / 128)) % 2 == 0;
            Colour c = white ? Rgb8(232, 230, 222) : Rgb8(36, 38, 44);
            double n = PictureNoise(x, y, 256, 256, 16, 16, 3, 41);
            c = Shade(c, 0.94 + 0.1 * n);
            int gx = x % 128, gy = y % 128;
            // The distance to the nearest tile border decides grout and bevel. For example, x =
            // 130 gives gx = 2, so edge = 2, which is the bevel.
            int edge = std::min({gx, gy, 127 - gx, 127 - gy});
            if (edge < 2) c = Rgb8(150, 148, 140);
            else if (edge < 4) c = Shade(c, white ? 0.92 : 1.3);
            image.At(x, y) = c;
        }
    return image;
}

Image PaintWallTiles() {
    Image image(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            // 32-pixel tiles give an 8 by 8 grid. The tint hashes from the tile coordinates, so
            // each tile is uniform.
            int tx = x / 32, ty = y / 32, gx = x % 32, gy = y % 32;
            double tint = 0.96 + 0.05 * HashUnit(tx, ty, 51);
            Colour c = Shade(Rgb8(236, 238, 232), tint);
            // Grout lies only along each tile's left and top two pixels. Because the tiles repeat,
            // it also borders the right and bottom neighbours. Next comes a bright band, and the
            // last two pixels (30 and 31) are shaded.
            if (gx < 2 || gy < 2) c = Rgb8(190, 190, 182);
            else if (gx < 4 || gy < 4) c = Shade(c, 1.03);
            else if (gx > 29 || gy > 29) c = Shade(c, 0.9);
            image.At(x, y) = c;
        }
    return image;
}

Image PaintFabric() {
    Image image(256, 256);
    const double pi = 3.14159265358979;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            // A 4-pixel checker swaps which thread lies on top, giving a plain weave.
            bool warpOnTop = ((x / 4) + (y / 4)) % 2 == 0;
            // The sine bulges across each 4-pixel thread. For example, x % 4 = 1 gives
            // sin(π·1.5/4) ≈ 0.92, and the edge pixels give ≈ 0.38.
            double thread = warpOnTop ? std::sin(pi * (x % 4 + 0.5) / 4) : std::sin(pi * (y % 4 + 0.5) / 4);
            double mottle = PictureNoise(x, y, 256, 256, 8, 8, 3, 61);
            Colour c = Mix(Rgb8(30, 92, 104), Rgb8(52, 128, 138), 0.6 * thread + 0.4 * mottle);
            image.At(x, y) = Shade(c, warpOnTop ? 1.0 : 0.9);
        }
    return image;
}

Image PaintCarpet() {
    Image image(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            // A per-pixel hash adds a speckle that changes on every pixel, for the pile, over the
            // broader mottle.
            double fine = HashUnit(x, y, 71);
            double mottle = PictureNoise(x, y, 256, 256, 8, 8, 4, 72);
            Colour c = Mix(Rgb8(150, 122, 100), Rgb8(196, 170, 140), 0.55 * mottle + 0.45 * fine);
            image.At(x, y) = c;
        }
    return image;
}

Image PaintPlaster() {
    Image image(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            double n = PictureNoise(x, y, 256, 256, 16, 16, 4, 81);
            // The smoothstep adds a slight extra lift where the noise passes about 0.6..0.7,
            // giving soft brighter patches.
            image.At(x, y) = Shade(Rgb8(236, 234, 226), 0.95 + 0.07 * n + 0.02 * Smoothstep(0.6, 0.7, n));
        }
    return image;
}

}  // namespace contentgen
