// SPDX-License-Identifier: GPL-3.0-or-later
// Relative luminance and contrast ratio of sRGB colours (the WCAG formulas), and the outline
// colour that keeps a text colour readable over any background.
#pragma once

// Luminance of an sRGB colour with channels in [0, 1]: 0 for black, 1 for white.
float RelativeLuminance(float r, float g, float b);
// (lighter + 0.05) / (darker + 0.05) of two luminances, in either order: 1 to 21.
float ContrastRatio(float luminanceA, float luminanceB);
// Black (0) or white (1), whichever contrasts more with the colour. The better of the two is
// never below sqrt(21), about 4.58 : 1, so text outlined in it reads on any background.
float OutlineGrey(float r, float g, float b);
