// Build-time switches for each component's own debug log file. The error log and the
// performance report are always written.
#pragma once

namespace logswitch {
constexpr bool kMain = false;         // "Zumbrel.txt"
constexpr bool kGameMenu = false;     // "GameMenu.txt"
constexpr bool kControls = false;     // "Controls.txt"
constexpr bool kTexture = false;      // "Texture.txt"
constexpr bool kLevelLoader = false;  // "LevelLoader.txt"
constexpr bool kMD2Loader = true;     // one "<model>.md2.txt" per model
}  // namespace logswitch
