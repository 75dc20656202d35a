// SPDX-License-Identifier: GPL-3.0-or-later
// The chain of object-description keys. Keys must appear in chain order: a line is compared
// with the keys from the current step on, the first key it begins with is applied, and the
// step moves past that key. Keys before the current step are never tried again.
#pragma once

#include <string>

#include "base/Vector3.h"
#include "world/ModelInfo.h"

// Model-info files have no ISPLAYER or POSITION= step: TEXTURE= leads straight to SCALE=.
enum class ChainFile { Block, ModelInfo };

constexpr int kChainStart = 1;
constexpr int kModelStep = 3;  // MODEL=; in block files the caller then reads the model info
constexpr int kChainEnd = 37;  // past the last key: nothing is recognised any more

// Offers `line` to the keys from `step` on. On a match the key's value is applied to `record`,
// `step` becomes the key's next step and the matched step is returned. Without a match
// `record` and `step` stay as they were, except that walking past LOOPANIM (step 14) or
// LOOPNEXTANIM (step 16) clears that loop flag; 0 is returned. ISPLAYER places the record at
// `cameraPosition`.
//
// Lines outside the format are applied as far as they are sound: a value that does not start
// with a number reads as 0, a colour line with fewer than four numbers and an FPS=/SOUND= line
// with fewer than two items are matched but change nothing.
int ApplyChainLine(ModelInfo& record, const std::string& line, int& step, ChainFile file,
                   const Vector3& cameraPosition);
