// SPDX-License-Identifier: GPL-3.0-or-later
// The contrast formulas against published figures, and the outline colour chosen for each of
// the game's text colours.
#include "game/TextContrast.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextContrast, RatiosMatchKnownFigures) {
    const float white = RelativeLuminance(1, 1, 1);
    EXPECT_FLOAT_EQ(white, 1.0f);
    EXPECT_FLOAT_EQ(RelativeLuminance(0, 0, 0), 0.0f);
    EXPECT_FLOAT_EQ(ContrastRatio(white, 0.0f), 21.0f);
    EXPECT_FLOAT_EQ(ContrastRatio(0.0f, white), 21.0f);
    // #767676 is the lightest grey that passes 4.5 : 1 on white, #777777 the first that fails.
    const auto grey = [](int byte) {
        const float v = static_cast<float>(byte) / 255.0f;
        return RelativeLuminance(v, v, v);
    };
    EXPECT_NEAR(ContrastRatio(white, grey(0x76)), 4.54, 0.01);
    EXPECT_NEAR(ContrastRatio(white, grey(0x77)), 4.48, 0.01);
    // Green weighs most, blue least.
    EXPECT_NEAR(RelativeLuminance(0, 1, 0), 0.7152, 1e-4);
    EXPECT_NEAR(RelativeLuminance(0, 0, 1), 0.0722, 1e-4);
}

TEST(TextContrast, OutlineIsWhateverStandsOutMoreAndAlwaysEnough) {
    struct Case {
        float r, g, b, outline;
    };
    const Case cases[] = {
        {1, 1, 1, 0},           // overlay text
        {0, 0, 0, 1},           // menu items
        {0.6f, 0, 0, 1},        // highlight
        {0.4f, 0.4f, 0.4f, 1},  // locked missions
        {0.3f, 0, 0, 1},        // game-over cursor
        {1, 1, 0, 0},           // yellow
        {0, 0, 1, 1},           // blue is dark
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b));
        EXPECT_EQ(OutlineGrey(c.r, c.g, c.b), c.outline);
    }
    // The worst text colour still gets sqrt(21) : 1 from its outline (a grey of 0 or 1 is its
    // own luminance).
    for (int step = 0; step <= 255; ++step) {
        const float v = static_cast<float>(step) / 255.0f;
        const float outline = OutlineGrey(v, v, v);
        EXPECT_GE(ContrastRatio(RelativeLuminance(v, v, v), outline), 4.58f) << step;
    }
}

}  // namespace
