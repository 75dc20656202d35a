// SPDX-License-Identifier: GPL-3.0-or-later
// A request for the blur flash of the running level's screen effects: whoever wants the screen
// to swim (a plug making the mosquito sick) fills it; the in-game frame draws the flash once
// and clears it.
#pragma once

struct ScreenFlashRequest {
    bool pending = false;
    int offsetPixels = 0;  // how far the four smeared copies of the frame stand apart
};
