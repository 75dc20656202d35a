// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/LoadingPresentation.h"

#include "game/GameMenu.h"
#include "platform/HighResCounter.h"

// Example: loading frames at 0.000, 0.005, 0.010 and 0.017 s: the first is shown since the frame
// before was not loading, the next two are not, and 0.017 is shown because 0.017 - 0.000 >= 1/60,
// about 0.0167.
bool LoadingPresentation::BeginFrame(GameMenu& game, double nowSeconds) {
    const bool loading = game.LoadingLevel();
    const bool shown = !loading || !wasLoading ||
                       nowSeconds - lastShownSeconds >= kIntervalSeconds ||
                       nowSeconds < lastShownSeconds;  // a clock set back must not hide the screen
    if (loading && shown) lastShownSeconds = nowSeconds;
    wasLoading = loading;
    game.SetLoadingScreenShown(shown);
    return shown;
}

bool LoadingPresentation::BeginFrame(GameMenu& game) {
    return BeginFrame(game, static_cast<double>(platform::QueryCounter()) /
                                static_cast<double>(platform::QueryFrequency()));
}
