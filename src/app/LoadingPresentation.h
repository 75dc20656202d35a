// SPDX-License-Identifier: GPL-3.0-or-later
// How often the frames of a loading level reach the screen.
//
// A level loads one object per frame. Showing each of those frames would cost a clear and a
// buffer swap per object, and with vertical sync a whole refresh interval each: a level of 200
// objects would take over three seconds to load on a 60 Hz display. The loading screen is
// therefore shown at most 60 times a second; the frames in between load their object without
// clearing, drawing the loading screen or swapping the buffers.
#pragma once

class GameMenu;

class LoadingPresentation {
public:
    static constexpr double kIntervalSeconds = 1.0 / 60.0;

    // Before the game's frame at `nowSeconds`: whether the display clears, draws and shows this
    // frame; the game is told whether to draw its loading screen. Outside a loading level every
    // frame is shown, and so is the first loading frame after any other frame. A frame that is
    // not shown but finishes loading leaves its picture unseen; the level's next frame is shown.
    bool BeginFrame(GameMenu& game, double nowSeconds);
    // The same at the time of the game's clock.
    bool BeginFrame(GameMenu& game);

private:
    bool wasLoading = false;
    double lastShownSeconds = 0.0;
};
