// SPDX-License-Identifier: GPL-3.0-or-later
// Build-time switches for the components that write a debug log file of their own. The error
// log and the performance report are always written; the main entry, GameMenu and LevelLoader
// keep their logs for error lines only.
#pragma once

namespace logswitch {
constexpr bool kControls = false;     // "Controls.txt"
constexpr bool kTexture = false;      // "Texture.txt"
constexpr bool kMD2Loader = true;     // one "<model>.md2.txt" per model
}  // namespace logswitch
