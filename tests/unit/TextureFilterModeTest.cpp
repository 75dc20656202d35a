// SPDX-License-Identifier: GPL-3.0-or-later
// The program-wide texture filter mode: set and cycle.
#include <gtest/gtest.h>

#include "assets/Texture.h"

// FilterMode is program-wide state that other tests also see, so the current value is saved first
// and put back at the end.
TEST(TextureFilterMode, CyclesZeroOneTwoAndSetKeepsItInRange) {
    const int saved = Texture::FilterMode();
    struct Case {
        int from;
        int afterCycle;
    };
    for (const Case& c : {Case{0, 1}, Case{1, 2}, Case{2, 0}}) {
        Texture::SetFilterMode(c.from);
        EXPECT_EQ(Texture::FilterMode(), c.from);
        Texture::CycleFilterMode();
        EXPECT_EQ(Texture::FilterMode(), c.afterCycle);
    }
    // Out-of-range values are clamped rather than wrapped: 7 becomes 2 and -1 becomes 0, unlike
    // the cycle, which wraps 2 back to 0.
    Texture::SetFilterMode(7);
    EXPECT_EQ(Texture::FilterMode(), 2);
    Texture::SetFilterMode(-1);
    EXPECT_EQ(Texture::FilterMode(), 0);
    Texture::SetFilterMode(saved);
}
