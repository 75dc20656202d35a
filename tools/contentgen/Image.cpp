// SPDX-License-Identifier: GPL-3.0-or-later
// Painting and encoding of generated images.
#include "Image.h"

#include <FreeImage.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace contentgen {

// Linear blend of every channel, alpha too: t = 0 gives a, t = 1 gives b, and t = 0.25 between r =
// 0 and r = 1 gives r = 0.25. t is not clamped, so values outside 0..1 extrapolate.
Colour Mix(Colour a, Colour b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Colour Shade(Colour c, double factor) { return {c.r * factor, c.g * factor, c.b * factor, c.a}; }

// The fill colour is copied into all w times h pixels. The size is multiplied in size_t so that
// the product does not overflow int.
Image::Image(int w, int h, Colour fill) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}

// Coverage is the area of the one-pixel square around each centre that lies inside the rectangle.
// A rectangle from x = 0.25 to 1 gives pixel 0 a width of min(1, 1) - max(0, 0.25) = 0.75, so
// fractional edges come out anti-aliased.
void Image::FillRect(double x0, double y0, double x1, double y1, Colour colour) {
    // floor and ceil widen the box to whole pixels. A pixel that the widening adds gets a negative
    // or zero overlap, and Paint skips it.
    Paint(static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)), static_cast<int>(std::ceil(x1)),
          static_cast<int>(std::ceil(y1)), colour, [&](double px, double py) {
              double cx = std::min(px + 0.5, x1) - std::max(px - 0.5, x0);
              double cy = std::min(py + 0.5, y1) - std::max(py - 0.5, y0);
              return std::max(0.0, cx) * std::max(0.0, cy);
          });
}

// The box spans the larger radius plus one pixel on every side, so a turned ellipse and its soft
// edge always fit inside it.
void Image::FillEllipse(double cx, double cy, double rx, double ry, Colour colour, double angle) {
    double reach = std::max(rx, ry) + 1;
    double c = std::cos(angle), s = std::sin(angle);
    Paint(static_cast<int>(cx - reach), static_cast<int>(cy - reach), static_cast<int>(cx + reach),
          static_cast<int>(cy + reach), colour, [&](double px, double py) {
              // Rotates the pixel centre by -angle into the ellipse's own axes. In those axes d =
              // 1 exactly on the outline.
              double ex = (px - cx) * c + (py - cy) * s, ey = -(px - cx) * s + (py - cy) * c;
              double dx = ex / rx, dy = ey / ry;
              double d = std::sqrt(dx * dx + dy * dy);
              // Distance to the edge in pixels, roughly, for a one-pixel soft edge.
              double edge = (1.0 - d) * std::min(rx, ry);
              // The +0.5 puts half coverage on the outline. With rx = ry = 4, d = 1 gives 0.5,
              // while d = 0.875 gives an edge of 0.5 and so full coverage.
              return std::clamp(edge + 0.5, 0.0, 1.0);
          });
}

// Coverage comes from the distance between the pixel centre and the nearest point of the segment.
// The box is grown by half the width plus one pixel for the soft edge.
void Image::Line(double x0, double y0, double x1, double y1, double w, Colour colour) {
    double half = w * 0.5;
    Paint(static_cast<int>(std::min(x0, x1) - half - 1), static_cast<int>(std::min(y0, y1) - half - 1),
          static_cast<int>(std::max(x0, x1) + half + 1), static_cast<int>(std::max(y0, y1) + half + 1), colour,
          [&](double px, double py) {
              double dx = x1 - x0, dy = y1 - y0;
              double l2 = dx * dx + dy * dy;
              // Clamping t to 0..1 measures distance to an end point beyond either end, which
              // gives the round caps. A zero-length line (l2 = 0) becomes a disc around (x0, y0).
              double t = l2 > 0 ? std::clamp(((px - x0) * dx + (py - y0) * dy) / l2, 0.0, 1.0) : 0.0;
              double ex = px - (x0 + t * dx), ey = py - (y0 + t * dy);
              return std::clamp(half - std::sqrt(ex * ex + ey * ey) + 0.5, 0.0, 1.0);
          });
}

namespace {

// Values are clamped before scaling, so colours pushed past 1 by Shade, or below 0, still fit a
// byte. For example, 0.5 becomes lround(127.5) = 128.
BYTE ToByte(double value) { return static_cast<BYTE>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0)); }

std::string Encode(const Image& image, bool withAlpha, FREE_IMAGE_FORMAT format, int flags) {
    FreeImage_Initialise(FALSE);
    int bpp = withAlpha ? 32 : 24;
    FIBITMAP* bitmap = FreeImage_Allocate(image.Width(), image.Height(), bpp);
    if (!bitmap) throw std::runtime_error("FreeImage_Allocate failed");
    // Bytes per pixel: 3 without alpha, 4 with it. The FI_RGBA_* offsets place each channel at the
    // position FreeImage expects on this platform.
    int step = bpp / 8;
    for (int y = 0; y < image.Height(); ++y) {
        // FreeImage keeps the bottom row first.
        BYTE* line = FreeImage_GetScanLine(bitmap, image.Height() - 1 - y);
        for (int x = 0; x < image.Width(); ++x) {
            const Colour& c = image.At(x, y);
            line[x * step + FI_RGBA_RED] = ToByte(c.r);
            line[x * step + FI_RGBA_GREEN] = ToByte(c.g);
            line[x * step + FI_RGBA_BLUE] = ToByte(c.b);
            if (withAlpha) line[x * step + FI_RGBA_ALPHA] = ToByte(c.a);
        }
    }
    FIMEMORY* memory = FreeImage_OpenMemory();
    bool saved = FreeImage_SaveToMemory(format, bitmap, memory, flags);
    std::string bytes;
    BYTE* data = nullptr;
    DWORD size = 0;
    // The acquired buffer belongs to the memory stream, so it is copied into the string before
    // CloseMemory releases it.
    if (saved && FreeImage_AcquireMemory(memory, &data, &size)) bytes.assign(reinterpret_cast<char*>(data), size);
    FreeImage_CloseMemory(memory);
    FreeImage_Unload(bitmap);
    // A failed save and a failed acquire both leave the string empty, so one check covers both
    // paths.
    if (bytes.empty()) throw std::runtime_error("image encoding failed");
    return bytes;
}

}  // namespace

std::string EncodePNG(const Image& image, bool withAlpha) {
    return Encode(image, withAlpha, FIF_PNG, PNG_Z_BEST_COMPRESSION);
}

std::string EncodeJPEG(const Image& image, int quality) {
    // FreeImage takes the quality number in the low bits of the same flags word. The 4:4:4 flag
    // keeps full-resolution colour, with no chroma subsampling.
    return Encode(image, false, FIF_JPEG, quality | JPEG_SUBSAMPLING_444 | JPEG_OPTIMIZE);
}

}  // namespace contentgen
