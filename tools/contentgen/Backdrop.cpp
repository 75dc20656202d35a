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

void Mosquito(Image& image, double cx, double cy, double s) {
    const Colour black = Rgb8(28, 26, 30), white = Rgb8(240, 240, 236);
    Colour wing = Rgb(0.75, 0.8, 0.86, 0.55);
    // Wings behind the body.
    image.FillEllipse(cx + 40 * s, cy - 70 * s, 120 * s, 34 * s, wing);
    image.FillEllipse(cx + 10 * s, cy - 60 * s, 110 * s, 28 * s, wing);
    // Legs: long, bent, banded.
    const double legs[6][6] = {{-40, 10, -90, 60, -150, 150}, {-10, 15, -30, 90, -40, 170},
                               {10, 15, 60, 80, 110, 170},   {30, 10, 110, 40, 200, 140},
                               {-30, 5, -120, 20, -200, 90}, {20, 5, 150, 0, 240, 80}};
    for (const auto& leg : legs) {
        image.Line(cx + leg[0] * s, cy + leg[1] * s, cx + leg[2] * s, cy + leg[3] * s, 5 * s, black);
        image.Line(cx + leg[2] * s, cy + leg[3] * s, cx + leg[4] * s, cy + leg[5] * s, 4 * s, black);
        for (int b = 1; b < 4; ++b) {
            double t = b / 4.0;
            double bx = cx + (leg[2] + (leg[4] - leg[2]) * t) * s, by = cy + (leg[3] + (leg[5] - leg[3]) * t) * s;
            image.FillEllipse(bx, by, 3.5 * s, 3.5 * s, white);
        }
    }
    // Abdomen with white bands, thorax, head, eye and proboscis.
    for (int i = 0; i < 7; ++i) {
        double t = i / 6.0;
        double x = cx + (40 + 150 * t) * s, y = cy + (-5 + 40 * t) * s, r = (26 - 10 * t) * s;
        image.FillEllipse(x, y, r * 1.1, r, black);
        image.FillEllipse(x - r * 0.8, y + r * 0.3, r * 0.25, r * 0.6, white);
    }
    image.FillEllipse(cx, cy - 10 * s, 42 * s, 34 * s, black);
    image.Line(cx - 30 * s, cy - 38 * s, cx + 30 * s, cy - 38 * s, 6 * s, white);
    image.FillEllipse(cx - 55 * s, cy - 18 * s, 20 * s, 18 * s, black);
    image.FillEllipse(cx - 60 * s, cy - 22 * s, 10 * s, 10 * s, Rgb8(120, 30, 34));
    image.Line(cx - 70 * s, cy - 10 * s, cx - 150 * s, cy + 30 * s, 4 * s, black);
    image.Line(cx - 65 * s, cy - 30 * s, cx - 120 * s, cy - 80 * s, 2.5 * s, black);
    image.Line(cx - 60 * s, cy - 32 * s, cx - 100 * s, cy - 90 * s, 2.5 * s, black);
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
    const double letter = 120, advance = letter;  // 6 units of 20 pixels
    double textWidth = 7 * advance - letter / 3;
    Title(image, "ZUMBREL", (width - textWidth) / 2 + 6, 216, letter, 26, Rgb(0.2, 0.05, 0.05, 0.35));
    Title(image, "ZUMBREL", (width - textWidth) / 2, 210, letter, 24, Rgb8(150, 20, 24));
    Mosquito(image, 800, 430, 0.9);
    return image;
}

}  // namespace contentgen
