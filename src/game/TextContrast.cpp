// SPDX-License-Identifier: GPL-3.0-or-later
// Contrast of text colours against their outline.
#include "game/TextContrast.h"

#include <algorithm>
#include <cmath>

namespace {

float LinearChannel(float c) {
    // Undoes the sRGB encoding with a linear segment near black and a 2.4 power above it; 0.5
    // becomes about 0.214.
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

}  // namespace

float RelativeLuminance(float r, float g, float b) {
    return 0.2126f * LinearChannel(r) + 0.7152f * LinearChannel(g) + 0.0722f * LinearChannel(b);
}

float ContrastRatio(float luminanceA, float luminanceB) {
    return (std::max(luminanceA, luminanceB) + 0.05f) / (std::min(luminanceA, luminanceB) + 0.05f);
}

float OutlineGrey(float r, float g, float b) {
    const float luminance = RelativeLuminance(r, g, b);
    // Ties go to black. Grey 0.5 gives 5.28 against black and 3.98 against white, so black.
    return ContrastRatio(luminance, 0.0f) >= ContrastRatio(luminance, 1.0f) ? 0.0f : 1.0f;
}
