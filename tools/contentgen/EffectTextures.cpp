// SPDX-License-Identifier: GPL-3.0-or-later
// Sky, grass, the soft-focus mask, the default grey, the window glass, the key-location glow
// and the egg shell.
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
}  // namespace

Image PaintSky() {
    const int size = 512;
    Image image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double n = PictureNoise(x, y, size, size, 4, 4, 6, 91);
            // A second sample of the same noise, shifted by (6, 10) pixels. The grey shading
            // inside a cloud therefore follows the cloud's own shape, displaced.
            double under = PictureNoise(x + 6, y + 10, size, size, 4, 4, 6, 91);
            // Noise below 0.48 leaves clear blue; noise above 0.72 gives full cloud.
            double cloud = Smoothstep(0.48, 0.72, n);
            Colour blue = Mix(Rgb8(88, 146, 224), Rgb8(120, 170, 236), PictureNoise(x, y, size, size, 2, 2, 2, 92));
            Colour white = Mix(Rgb8(250, 250, 252), Rgb8(196, 204, 218), Smoothstep(0.5, 0.8, under) * 0.7);
            image.At(x, y) = Mix(blue, white, cloud);
        }
    return image;
}

Image PaintGrass() {
    Image image(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            double mottle = PictureNoise(x, y, 256, 256, 4, 4, 4, 101);
            double blades = PictureNoise(x, y, 256, 256, 96, 16, 2, 102);
            double fine = HashUnit(x, y, 103);
            // The weights sum to 1, so while the three inputs lie in 0..1 the colour stays between
            // the two greens.
            Colour c = Mix(Rgb8(52, 104, 36), Rgb8(112, 168, 64), 0.45 * mottle + 0.4 * blades + 0.15 * fine);
            image.At(x, y) = c;
        }
    return image;
}

Image PaintSoftMask() {
    const int size = 256;
    Image image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Pixel centres are mapped to -1..1, and dividing by √2 makes the corners reach r = 1.
            // The centre is fully transparent and the rim opaque white. An edge midpoint (r ≈
            // 0.707) gets alpha ≈ 0.89.
            double dx = (x + 0.5) / size * 2 - 1, dy = (y + 0.5) / size * 2 - 1;
            double r = std::sqrt(dx * dx + dy * dy) / std::sqrt(2.0);
            image.At(x, y) = Rgb(1, 1, 1, Smoothstep(0.15, 0.85, r));
        }
    return image;
}

Image PaintGrey() { return Image(64, 64, Rgb8(153, 153, 153)); }

Image PaintGlassPane() {
    const int size = 256;
    Image image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // A diagonal sine over x + y, repeating about every 140 pixels. Only crests above 0.8
            // add shine, up to 0.35, which raises alpha from 0.28 to at most 0.63.
            double streak = std::sin((x + y) * 0.045) * 0.5 + 0.5;
            double shine = Smoothstep(0.8, 1.0, streak) * 0.35;
            Colour glass = Mix(Rgb8(176, 208, 224), Rgb(1, 1, 1), shine);
            glass.a = 0.28 + shine;
            image.At(x, y) = glass;
        }
    const Colour paint = Rgb8(242, 242, 236);
    const double frame = 18, bar = 12;
    // Drawn after the glass, the 18-pixel frame and the 12-pixel cross bars (from 122 to 134)
    // overwrite it with opaque paint.
    image.FillRect(0, 0, size, frame, paint);
    image.FillRect(0, size - frame, size, size, paint);
    image.FillRect(0, 0, frame, size, paint);
    image.FillRect(size - frame, 0, size, size, paint);
    image.FillRect(size / 2.0 - bar / 2, 0, size / 2.0 + bar / 2, size, paint);
    image.FillRect(0, size / 2.0 - bar / 2, size, size / 2.0 + bar / 2, paint);
    // A shadow line where the paint meets the glass.
    const Colour shadow = Rgb(0.55, 0.58, 0.6);
    // Two-pixel shadow lines at the inner edges of the outer frame, at 18 and 238, on all four
    // sides.
    for (double edge : {frame, size - frame}) {
        image.FillRect(edge - 1, frame, edge + 1, size - frame, shadow);
        image.FillRect(frame, edge - 1, size - frame, edge + 1, shadow);
    }
    return image;
}

Image PaintMarkerGlow() {
    const int size = 256;
    Image image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // u runs round the ring, v round the tube; chevrons chase round the ring.
            double u = (x + 0.5) / size, v = (y + 0.5) / size;
            // u * 16 gives 16 stripes round the ring. Adding up to one full period as v moves from
            // the tube's middle to its edges bends each stripe into a V.
            double chevron = std::fmod(u * 16 + std::fabs(v - 0.5) * 2, 1.0);
            double stripe = Smoothstep(0.35, 0.5, chevron) - Smoothstep(0.85, 1.0, chevron);
            Colour c = Mix(Rgb8(120, 230, 60), Rgb8(250, 255, 170), stripe);
            // Alpha is 0.5 between stripes and 0.9 on them.
            c.a = 0.5 + 0.4 * stripe;
            image.At(x, y) = c;
        }
    return image;
}

Image PaintEgg() {
    const int size = 256;
    Image image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double n = PictureNoise(x, y, size, size, 8, 8, 4, 111);
            image.At(x, y) = Mix(Rgb8(236, 226, 200), Rgb8(214, 196, 160), n);
        }
    for (int i = 0; i < 140; ++i) {
        // Each speck's position, size and colour depend only on i, through HashUnit with seed 112
        // and a separate second argument per property. Radii range from 1.5 to 5, and each speck
        // is drawn 1.3 times wider than tall.
        double cx = HashUnit(i, 1, 112) * size, cy = HashUnit(i, 2, 112) * size;
        double r = 1.5 + 3.5 * HashUnit(i, 3, 112) * HashUnit(i, 4, 112);
        Colour speck = Mix(Rgb8(120, 72, 40), Rgb8(70, 44, 30), HashUnit(i, 5, 112));
        speck.a = 0.85;
        // Painted nine times over, so that specks across an edge continue on the other side.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) image.FillEllipse(cx + dx * size, cy + dy * size, r * 1.3, r, speck);
    }
    return image;
}

}  // namespace contentgen
