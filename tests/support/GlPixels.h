// SPDX-License-Identifier: GPL-3.0-or-later
// Reading back what a test drew into the GL test window's back buffer, with y measured down
// from the top edge like the game's text coordinates.
#pragma once

#include <cmath>
#include <cstdlib>
#include <ostream>
#include <vector>

#include "base/GL.h"

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Rgb& o) const { return !(*this == o); }
    // Equal within `tolerance` per channel, for colours that are not whole bytes (0.3 * 255).
    bool Near(const Rgb& o, int tolerance = 1) const {
        return std::abs(r - o.r) <= tolerance && std::abs(g - o.g) <= tolerance &&
               std::abs(b - o.b) <= tolerance;
    }
};

inline std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// A colour blended at `alpha` over `below` (source alpha, one minus source alpha), as 8-bit
// channels.
inline Rgb Over(float r, float g, float b, float alpha, const Rgb& below) {
    const auto mix = [alpha](float top, int under) {
        return static_cast<int>(std::lround(top * 255.0f * alpha + under * (1.0f - alpha)));
    };
    return {mix(r, below.r), mix(g, below.g), mix(b, below.b)};
}

// Columns [left, right] holding ink in a band of rows, and how many pixels that is.
struct InkExtent {
    int left = -1;
    int right = -1;
    int pixels = 0;
    int Width() const { return pixels == 0 ? 0 : right - left + 1; }
};

class FrameCapture {
public:
    // Reads the whole back buffer of the current viewport.
    FrameCapture() {
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        width = viewport[2];
        height = viewport[3];
        data.resize(static_cast<std::size_t>(width) * height * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, data.data());
    }

    int Width() const { return width; }
    int Height() const { return height; }

    Rgb At(int x, int yFromTop) const {
        const std::size_t i = 3 * (static_cast<std::size_t>(height - 1 - yFromTop) * width + x);
        return {data[i], data[i + 1], data[i + 2]};
    }

    // Pixels of exactly `colour` (or within `tolerance`) in rows [top, bottom] of the
    // columns [left, right].
    int Count(const Rgb& colour, int left, int top, int right, int bottom,
              int tolerance = 0) const {
        int n = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                if (At(x, y).Near(colour, tolerance)) ++n;
        return n;
    }

    // Every pixel in rows [top, bottom] that differs from `background`.
    InkExtent Ink(const Rgb& background, int top, int bottom) const {
        return InkWhere([&](int x, int y) { return At(x, y) != background; }, top, bottom);
    }

    // Every pixel in rows [top, bottom] that differs from the same pixel of `reference`, a
    // capture of the same size: what was drawn over a background that is not one colour.
    InkExtent Ink(const FrameCapture& reference, int top, int bottom) const {
        return InkWhere([&](int x, int y) { return At(x, y) != reference.At(x, y); }, top, bottom);
    }

    // Rows a line of capital text with its baseline `y` pixels below the top can cover.
    static int TextTop(float y) { return static_cast<int>(y) - 18; }
    static int TextBottom(float y) { return static_cast<int>(y) + 4; }

private:
    template <typename Differs>
    InkExtent InkWhere(Differs differs, int top, int bottom) const {
        InkExtent ink;
        for (int y = top; y <= bottom; ++y) {
            for (int x = 0; x < width; ++x) {
                if (!differs(x, y)) continue;
                if (ink.pixels == 0 || x < ink.left) ink.left = x;
                if (ink.pixels == 0 || x > ink.right) ink.right = x;
                ++ink.pixels;
            }
        }
        return ink;
    }

    int width = 0;
    int height = 0;
    std::vector<unsigned char> data;
};
