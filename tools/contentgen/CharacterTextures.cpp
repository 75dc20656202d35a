// SPDX-License-Identifier: GPL-3.0-or-later
// Atlases of the human, the mosquito and the bird. Each part is painted in the layout its
// model gives it: fu runs round a lathe part from its back (0) through its front (0.5), fv from
// the part's start (0) to its end (1).
#include <algorithm>
#include <cmath>
#include <functional>

#include "Atlases.h"
#include "Noise.h"
#include "Textures.h"

namespace contentgen {

namespace {

double Smoothstep(double a, double b, double x) {
    double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// Paints a pixel rectangle from a colour function of (fu, fv).
struct PartPainter {
    Image& image;
    int x, y, w, h;

    void Fill(const std::function<Colour(double, double)>& colour) const {
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) image.At(x + i, y + j) = colour((i + 0.5) / w, 1.0 - (j + 0.5) / h);
    }
    double Px(double fu) const { return x + fu * w; }
    double Py(double fv) const { return y + (1.0 - fv) * h; }
    void Ellipse(double fu, double fv, double ru, double rv, Colour c) const {
        image.FillEllipse(Px(fu), Py(fv), ru * w, rv * h, c);
    }
    void Line(double fu0, double fv0, double fu1, double fv1, double width, Colour c) const {
        image.Line(Px(fu0), Py(fv0), Px(fu1), Py(fv1), width, c);
    }
};

PartPainter Human(Image& image, HumanPart part) {
    PartPainter p{image, 0, 0, 0, 0};
    HumanPixels(part, p.x, p.y, p.w, p.h);
    return p;
}
PartPainter Mosquito(Image& image, MosquitoPart part) {
    PartPainter p{image, 0, 0, 0, 0};
    MosquitoPixels(part, p.x, p.y, p.w, p.h);
    return p;
}
PartPainter Bird(Image& image, BirdPart part) {
    PartPainter p{image, 0, 0, 0, 0};
    BirdPixels(part, p.x, p.y, p.w, p.h);
    return p;
}

const Colour kSkin = Rgb8(228, 178, 140);
const Colour kHair = Rgb8(92, 58, 34);
const Colour kShirt = Rgb8(178, 44, 44);
const Colour kJeans = Rgb8(52, 78, 128);

Colour SkinAt(double fu, double fv, std::uint32_t seed) {
    return Shade(kSkin, 0.97 + 0.06 * PictureNoise(fu * 64, fv * 64, 64, 64, 4, 4, 2, seed));
}

}  // namespace

Image PaintSkinAtlas() {
    Image image(kSkinAtlasSize, kSkinAtlasSize, kSkin);
    // Head: face at fu 0.5, chin at fv 0, crown at fv 1; hair over the top and the back.
    PartPainter head = Human(image, HumanPart::Head);
    head.Fill([](double fu, double fv) {
        double fromFront = std::fabs(fu - 0.5);  // 0 at the face, 0.5 at the back
        double hairline = 0.74 - 0.5 * Smoothstep(0.12, 0.3, fromFront);  // low at the back
        Colour c = SkinAt(fu, fv, 301);
        double strands = 0.9 + 0.15 * std::sin(fu * 260 + fv * 40);
        if (fv > hairline) c = Shade(kHair, strands);
        else if (fv > hairline - 0.03) c = Mix(c, kHair, 0.5);
        return c;
    });
    for (double side : {-1.0, 1.0}) {
        double eye = 0.5 + side * 0.055;
        head.Ellipse(eye, 0.56, 0.022, 0.04, Rgb8(250, 250, 250));
        head.Ellipse(eye, 0.555, 0.011, 0.03, Rgb8(60, 90, 60));
        head.Ellipse(eye, 0.555, 0.006, 0.017, Rgb8(10, 10, 10));
        head.Line(eye - 0.022, 0.64, eye + 0.022, 0.645, 3, Shade(kHair, 0.8));  // brow
        head.Ellipse(0.5 + side * 0.25, 0.5, 0.018, 0.07, Shade(kSkin, 0.85));  // ear
    }
    head.Ellipse(0.5, 0.455, 0.012, 0.05, Shade(kSkin, 0.88));   // nose shadow
    head.Line(0.47, 0.355, 0.53, 0.355, 3, Rgb8(160, 70, 70));   // mouth
    head.Ellipse(0.5, 0.33, 0.02, 0.02, Shade(kSkin, 0.93));     // lower lip shade

    Human(image, HumanPart::Skin).Fill([](double fu, double fv) { return SkinAt(fu, fv, 303); });
    Human(image, HumanPart::Hair).Fill([](double fu, double fv) {
        return Shade(kHair, 0.9 + 0.15 * std::sin(fu * 90 + fv * 10));
    });
    Human(image, HumanPart::Shirt).Fill([](double fu, double fv) {
        double weave = PictureNoise(fu * 256, fv * 256, 256, 256, 32, 32, 2, 305);
        return Shade(kShirt, 0.93 + 0.1 * weave);
    });
    // Arm: the short sleeve from the shoulder (fv 0) to a third of the way down, then skin.
    Human(image, HumanPart::Arm).Fill([](double fu, double fv) {
        if (fv < 0.3) return Shade(kShirt, 0.95 + 0.05 * std::sin(fu * 40));
        if (fv < 0.32) return Shade(kShirt, 0.7);
        return SkinAt(fu, fv, 307);
    });
    Human(image, HumanPart::Trousers).Fill([](double fu, double fv) {
        double twill = 0.92 + 0.08 * std::sin((fu * 128 + fv * 256) * 1.3);
        double fade = PictureNoise(fu * 128, fv * 256, 128, 256, 4, 8, 3, 309);
        Colour c = Shade(kJeans, twill * (0.9 + 0.25 * fade));
        if (std::fabs(fu - 0.25) < 0.01 || std::fabs(fu - 0.75) < 0.01) c = Mix(c, Rgb8(190, 150, 80), 0.6);
        return c;
    });
    Human(image, HumanPart::Shoes).Fill([](double fu, double fv) {
        return Shade(Rgb8(70, 46, 30), 0.9 + 0.2 * PictureNoise(fu * 128, fv * 96, 128, 96, 4, 4, 2, 311));
    });
    Human(image, HumanPart::Belt).Fill([](double fu, double) {
        return std::fabs(fu - 0.5) < 0.04 ? Rgb8(200, 170, 90) : Rgb8(44, 30, 22);
    });
    return image;
}

Image PaintMosquitoAtlas() {
    Image image(kMosquitoAtlasSize, kMosquitoAtlasSize, Rgb8(20, 20, 22));
    const Colour black = Rgb8(26, 24, 26), white = Rgb8(232, 232, 226);
    // Abdomen: black with a white band at the front edge of each segment.
    Mosquito(image, MosquitoPart::Abdomen).Fill([&](double fu, double fv) {
        double segment = std::fmod(fv * 7.0, 1.0);
        double band = Smoothstep(0.0, 0.05, segment) - Smoothstep(0.18, 0.25, segment);
        double underside = std::fabs(fu - 0.5) < 0.25 ? 1.0 : 0.35;  // bands show most underneath
        return Mix(black, white, band * underside);
    });
    // Thorax and head: black with the white stripe along the back (fu 0 and 1 are on top).
    auto striped = [&](double fu, double) {
        double fromTop = std::min(fu, 1.0 - fu);
        return fromTop < 0.05 ? white : Mix(black, Rgb8(60, 56, 50), 0.3);
    };
    Mosquito(image, MosquitoPart::Thorax).Fill(striped);
    Mosquito(image, MosquitoPart::Head).Fill(striped);
    Mosquito(image, MosquitoPart::Eye).Fill([](double fu, double fv) {
        double facet = (std::sin(fu * 120) * std::sin(fv * 60) > 0.3) ? 1.15 : 0.9;
        return Shade(Rgb8(70, 20, 24), facet);
    });
    Mosquito(image, MosquitoPart::Leg).Fill([&](double, double fv) {
        double segment = std::fmod(fv * 5.0, 1.0);
        return segment < 0.2 ? white : black;
    });
    // Wing: pale and smoky, veins along its length.
    PartPainter wing = Mosquito(image, MosquitoPart::Wing);
    wing.Fill([](double fu, double fv) {
        double haze = PictureNoise(fu * 256, fv * 128, 256, 128, 8, 4, 2, 321);
        return Mix(Rgb8(214, 218, 222), Rgb8(180, 186, 194), haze * 0.5 + fu * 0.3);
    });
    for (double fv : {0.25, 0.42, 0.58, 0.75})
        wing.Line(0.02, 0.5, 0.98, fv, 2.0, Rgb8(90, 90, 96));
    wing.Line(0.02, 0.5, 0.98, 0.5, 2.5, Rgb8(70, 70, 76));
    return image;
}

Image PaintFeatherAtlas() {
    Image image(kBirdAtlasSize, kBirdAtlasSize, Rgb8(120, 96, 70));
    const Colour brown = Rgb8(120, 96, 66), darkBrown = Rgb8(78, 60, 42);
    const Colour breast = Rgb8(226, 110, 44), belly = Rgb8(236, 230, 220);
    auto feathers = [](double fu, double fv, double scale) {
        double row = fv * scale, col = fu * scale * 2 + (static_cast<int>(row) % 2) * 0.5;
        double dx = std::fmod(col, 1.0) - 0.5, dy = std::fmod(row, 1.0);
        return Smoothstep(0.55, 0.75, std::sqrt(dx * dx * 2 + dy * dy));
    };
    // Body: back (fu 0 and 1) brown, belly (fu 0.5) white, orange breast towards the head (fv 1).
    Bird(image, BirdPart::Body).Fill([&](double fu, double fv) {
        double underside = std::fabs(fu - 0.5) < 0.25 ? 1.0 - std::fabs(fu - 0.5) * 4 : 0.0;
        Colour back = Mix(brown, darkBrown, feathers(fu, fv, 10) * 0.5);
        Colour front = Mix(belly, breast, Smoothstep(0.45, 0.7, fv));
        return Mix(back, front, Smoothstep(0.2, 0.6, underside));
    });
    Bird(image, BirdPart::Belly).Fill([&](double, double fv) { return Mix(belly, breast, Smoothstep(0.3, 0.7, fv)); });
    // Head: face (fu 0.5) orange below the eyes, crown brown.
    PartPainter head = Bird(image, BirdPart::Head);
    head.Fill([&](double fu, double fv) {
        double fromFront = std::fabs(fu - 0.5);
        Colour crown = Mix(brown, darkBrown, feathers(fu, fv, 8) * 0.4);
        double face = (fv < 0.62 && fromFront < 0.2) ? 1.0 : 0.0;
        return Mix(crown, breast, face);
    });
    for (double side : {-1.0, 1.0}) {
        head.Ellipse(0.5 + side * 0.16, 0.6, 0.035, 0.06, Rgb8(12, 12, 14));
        head.Ellipse(0.5 + side * 0.16 + 0.01, 0.62, 0.01, 0.018, Rgb8(240, 240, 240));
    }
    Bird(image, BirdPart::Wing).Fill([&](double fu, double fv) {
        // fu runs from the shoulder to the wing tip, fv from the trailing to the leading edge.
        double quill = std::fmod(fu * 9.0, 1.0);
        Colour c = Mix(brown, darkBrown, Smoothstep(0.7, 0.95, quill) * 0.8);
        c = Mix(c, Rgb8(52, 40, 30), Smoothstep(0.55, 0.0, fv) * Smoothstep(0.3, 1.0, fu));
        return Mix(c, Rgb8(150, 124, 90), Smoothstep(0.8, 1.0, fv) * 0.6);
    });
    Bird(image, BirdPart::Tail).Fill([&](double fu, double) {
        double quill = std::fmod(fu * 6.0, 1.0);
        return Mix(darkBrown, brown, Smoothstep(0.1, 0.5, quill));
    });
    Bird(image, BirdPart::Beak).Fill([](double, double fv) { return Mix(Rgb8(40, 36, 34), Rgb8(90, 80, 70), fv); });
    Bird(image, BirdPart::Eye).Fill([](double, double) { return Rgb8(12, 12, 14); });
    return image;
}

}  // namespace contentgen
