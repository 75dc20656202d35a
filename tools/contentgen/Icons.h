// SPDX-License-Identifier: GPL-3.0-or-later
// The program's desktop icon: the game's own mosquito drawn by a small software renderer, so
// the icon needs no display to build and always matches the model the player flies.
#pragma once

#include "Image.h"
#include "MD2Writer.h"
#include "OutputTree.h"

namespace contentgen {

// A square picture, `size` pixels, transparent around the model: key frame `frame` of `model`
// seen from the side and a little above, lit from the upper left, textured with `skin` and
// anti-aliased by drawing four by four samples per pixel.
Image RenderModelIcon(const ModelData& model, int frame, const Image& skin, int size);

// Icons/<size>x<size>/zumbrel.png at 48, 128 and 256 pixels.
void WriteIcons(OutputTree& out);

}  // namespace contentgen
