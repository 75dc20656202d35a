// SPDX-License-Identifier: GPL-3.0-or-later
// The menu backdrop picture: a pale sky, the title and a big tiger mosquito, with the middle
// left light for the menu items that are drawn over it.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Noise.h"
#include "Textures.h"

namespace contentgen {

namespace {

struct Stroke {
    std::vector<std::pair<double, double>> points;  // on a 4 x 6 letter grid, y up
};

std::vector<Stroke> Letter(char c) {
    switch (c) {
        case 'Z': return {{{{0, 6}, {4, 6}, {0, 0}, {4, 0}}}};
        case 'U': return {{{{0, 6}, {0, 1}, {1, 0}, {3, 0}, {4, 1}, {4, 6}}}};
        case 'M': return {{{{0, 0}, {0, 6}, {2, 3}, {4, 6}, {4, 0}}}};
        case 'B': return {{{{0, 0}, {0, 6}, {3, 6}, {4, 5}, {4, 4}, {3, 3}, {0, 3}}},
                          {{{3, 3}, {4, 2}, {4, 1}, {3, 0}, {0, 0}}}};
        case 'R': return {{{{0, 0}, {0, 6}, {3, 6}, {4, 5}, {4, 4}, {3, 3}, {0, 3}}}, {{{2, 3}, {4, 0}}}};
        case 'E': return {{{{4, 6}, {0, 6}, {0, 0}, {4, 0}}}, {{{0, 3}, {3, 3}}}};
        case 'L': return {{{{0, 6}, {0, 0}, {4, 0}}}};
        default: return {};
    }
}

// Draws text with its lower-left corner at (x, y), letters `size` pixels high.
void Title(Image& image, const char* text, double x, double y, double size, double width, Colour colour) {
    double unit = size / 6.0;
    for (const char* c = text; *c; ++c) {
        for (const Stroke& stroke : Letter(*c))
            for (std::size_t i = 0; i + 1 < stroke.points.size(); ++i)
                image.Line(x + stroke.points[i].first * unit, y - stroke.points[i].second * unit,
                           x + stroke.points[i + 1].first * unit, y - stroke.points[i + 1].second * unit, width,
                           colour);
        x += 6.0 * unit;
    }
}

// A tiger mosquito seen from the side, head to the left, standing on long banded legs with
// its hind legs raised; (cx, cy) is the centre of its thorax, s the size factor.
void Mosquito(Image& image, double cx, double cy, double s) {
    const Colour black = Rgb8(24, 22, 26), white = Rgb8(240, 240, 236);
    auto at = [&](double x, double y) { return std::make_pair(cx + x * s, cy + y * s); };
    auto line = [&](double x0, double y0, double x1, double y1, double w, Colour c) {
        auto a = at(x0, y0), b = at(x1, y1);
        image.Line(a.first, a.second, b.first, b.second, w * s, c);
    };
    // Legs: three joints each, white bands on the lower parts. The far legs first.
    const double legs[6][8] = {{-15, 25, -60, 80, -90, 160, -100, 215}, {5, 30, 60, 85, 80, 160, 95, 212},
                               {25, 25, 130, 50, 230, 0, 300, -20},    {-20, 25, -80, 60, -130, 150, -150, 210},
                               {0, 30, 20, 90, 10, 160, 0, 215},       {20, 25, 100, 70, 200, 10, 280, -40}};
    for (int l = 0; l < 6; ++l) {
        const double* p = legs[l];
        Colour ink = l < 3 ? Rgb8(70, 68, 74) : black;
        line(p[0], p[1], p[2], p[3], 5, ink);
        line(p[2], p[3], p[4], p[5], 3.5, ink);
        line(p[4], p[5], p[6], p[7], 2.5, ink);
        for (int segment = 1; segment < 3; ++segment)
            for (double t : {0.3, 0.65}) {
                double x0 = p[2 * segment] + (p[2 * segment + 2] - p[2 * segment]) * t;
                double y0 = p[2 * segment + 1] + (p[2 * segment + 3] - p[2 * segment + 1]) * t;
                double x1 = p[2 * segment] + (p[2 * segment + 2] - p[2 * segment]) * (t + 0.1);
                double y1 = p[2 * segment + 1] + (p[2 * segment + 3] - p[2 * segment + 1]) * (t + 0.1);
                line(x0, y0, x1, y1, segment == 1 ? 3.5 : 2.5, white);
            }
    }
    // Abdomen: tapering segments along its axis, each with a white band at its front edge.
    const double ax0 = 35, ay0 = 5, ax1 = 225, ay1 = 45;
    const double angle = std::atan2(ay1 - ay0, ax1 - ax0);
    for (int i = 0; i < 20; ++i) {
        double t = (i + 0.5) / 20.0, r = 24 - 13 * t * t;
        auto c = at(ax0 + (ax1 - ax0) * t, ay0 + (ay1 - ay0) * t);
        image.FillEllipse(c.first, c.second, 14 * s, r * s, black, angle);
    }
    for (int i = 1; i < 7; ++i) {
        double t = i / 7.0, r = 24 - 13 * t * t;
        auto c = at(ax0 + (ax1 - ax0) * t, ay0 + (ay1 - ay0) * t + r * 0.35);
        image.FillEllipse(c.first, c.second, 2.0 * s, r * 0.6 * s, Rgb8(214, 214, 210), angle);
    }
    // Thorax with its white stripe, head, eye, antennae and proboscis.
    auto thorax = at(0, 0);
    image.FillEllipse(thorax.first, thorax.second, 42 * s, 36 * s, black, 0.15);
    auto stripe = at(-2, -26);
    image.FillEllipse(stripe.first, stripe.second, 26 * s, 4 * s, white, 0.1);
    auto head = at(-55, 12), eye = at(-61, 8);
    image.FillEllipse(head.first, head.second, 21 * s, 19 * s, black);
    image.FillEllipse(eye.first, eye.second, 13 * s, 12 * s, Rgb8(110, 24, 30));
    line(-70, 22, -175, 100, 4, black);
    line(-62, -2, -125, -52, 2.5, black);
    line(-57, -5, -104, -68, 2.5, black);
    // Wings over the abdomen, see-through.
    auto wing1 = at(115, -22), wing2 = at(95, -10);
    image.FillEllipse(wing1.first, wing1.second, 118 * s, 24 * s, Rgb(0.72, 0.78, 0.86, 0.5), 0.05);
    image.FillEllipse(wing2.first, wing2.second, 105 * s, 20 * s, Rgb(0.72, 0.78, 0.86, 0.45), 0.16);
    line(10, -22, 225, -14, 1.2, Rgb(0.4, 0.44, 0.5, 0.6));
    line(10, -12, 195, 8, 1.2, Rgb(0.4, 0.44, 0.5, 0.6));
}

}  // namespace

Image PaintBackdrop() {
    const int width = 1024, height = 768;
    Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            double t = static_cast<double>(y) / height;
            Colour sky = Mix(Rgb8(170, 206, 240), Rgb8(252, 252, 250), std::min(1.0, t * 1.6));
            double cloud = PictureNoise(x, y, width, height, 8, 6, 5, 401);
            double fade = std::clamp(1.0 - t * 1.8, 0.0, 1.0);
            image.At(x, y) = Mix(sky, Rgb(1, 1, 1), std::clamp((cloud - 0.55) * 3.0, 0.0, 1.0) * fade);
        }
    // A low horizon of hills at the bottom.
    for (int x = 0; x < width; ++x) {
        double hill = 690 - 30 * std::sin(x * 0.006) - 18 * std::sin(x * 0.017 + 1.0);
        for (int y = static_cast<int>(hill); y < height; ++y)
            image.At(x, y) = Mix(Rgb8(150, 196, 120), Rgb8(110, 160, 90), (y - hill) / 80.0);
    }
    // The panel's outer 4 % lie outside the menu view; everything stays inside that.
    const double letter = 100, advance = letter;  // letters 4 units wide, 2 apart
    double textWidth = 7 * advance - letter / 3;
    Title(image, "ZUMBREL", (width - textWidth) / 2 + 5, 205, letter, 22, Rgb(0.2, 0.05, 0.05, 0.35));
    Title(image, "ZUMBREL", (width - textWidth) / 2, 200, letter, 20, Rgb8(150, 20, 24));
    Mosquito(image, 722, 392, 0.78);
    return image;
}

}  // namespace contentgen
