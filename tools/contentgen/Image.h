// SPDX-License-Identifier: GPL-3.0-or-later
// An RGBA picture in floating point with the painting operations the textures need, and its
// encoding as PNG or JPEG through FreeImage.
#pragma once

#include <string>
#include <vector>

#include "Vec3.h"

namespace contentgen {

struct Colour {
    double r = 0.0, g = 0.0, b = 0.0, a = 1.0;
};

inline Colour Rgb(double r, double g, double b, double a = 1.0) { return {r, g, b, a}; }
// A colour from 0-255 components.
inline Colour Rgb8(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0, 1.0}; }
Colour Mix(Colour a, Colour b, double t);
Colour Shade(Colour c, double factor);  // colour times factor, alpha kept

class Image {
public:
    Image(int width, int height, Colour fill = {});

    int Width() const { return width; }
    int Height() const { return height; }
    // (0, 0) is the top-left pixel.
    Colour& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    const Colour& At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }

    // Paints `colour` over every pixel with the coverage `cover(px, py)` (0..1) at the pixel
    // centre, within the rectangle x0..x1, y0..y1 (clipped).
    template <typename Cover>
    void Paint(int x0, int y0, int x1, int y1, Colour colour, Cover cover);

    void FillRect(double x0, double y0, double x1, double y1, Colour colour);
    // An ellipse turned by `angle` radians (clockwise on the picture, y running down).
    void FillEllipse(double cx, double cy, double rx, double ry, Colour colour, double angle = 0.0);
    // A line with round ends, `width` pixels wide.
    void Line(double x0, double y0, double x1, double y1, double width, Colour colour);

private:
    int width;
    int height;
    std::vector<Colour> pixels;
};

template <typename Cover>
void Image::Paint(int x0, int y0, int x1, int y1, Colour colour, Cover cover) {
    if (x0 < 0) x0 = 0;
    if (y0 < 0) y0 = 0;
    if (x1 > width - 1) x1 = width - 1;
    if (y1 > height - 1) y1 = height - 1;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            double c = cover(x + 0.5, y + 0.5);
            if (c <= 0.0) continue;
            if (c > 1.0) c = 1.0;
            double a = colour.a * c;
            Colour& p = At(x, y);
            double outA = a + p.a * (1.0 - a);
            if (outA > 0) {
                p.r = (colour.r * a + p.r * p.a * (1.0 - a)) / outA;
                p.g = (colour.g * a + p.g * p.a * (1.0 - a)) / outA;
                p.b = (colour.b * a + p.b * p.a * (1.0 - a)) / outA;
            }
            p.a = outA;
        }
}

// Encoded file bytes. PNG keeps alpha only when `withAlpha` (a 32-bit PNG makes the game treat
// the texture as transparent); JPEG never has alpha.
std::string EncodePNG(const Image& image, bool withAlpha);
std::string EncodeJPEG(const Image& image, int quality);

}  // namespace contentgen
