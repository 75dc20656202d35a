// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/Menu.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "base/GL.h"
#include "base/WindowQueries.h"

using ::testing::ElementsAre;

namespace {

// Clock read by Now. Each test sets it before adding or expiring messages, so message times and
// ages are exact milliseconds chosen by the test.
int now = 0;
int Width() { return 640; }
int Height() { return 480; }
int Now() { return now; }
const WindowQueries kClock{Width, Height, Now};

class MenuMessages : public ::testing::Test {
protected:
    // The fixed 640 by 480 queries with this clock are installed for the fixture's life and
    // cleared in the destructor, so later tests do not read this file's clock.
    MenuMessages() { UseWindowQueries(&kClock); }
    ~MenuMessages() override { UseWindowQueries(nullptr); }
    // The clock is set before the message is added, so the message is stamped with ms.
    void AddAt(int ms, const char* text) {
        now = ms;
        messages.AddMessage(text);
    }
    Menu messages{GLUT_BITMAP_HELVETICA_12};
};

// The first expiry runs at 2500 ms, when no message is older than 3000 ms, yet "a" goes: only the
// newest three are kept. The later ages show that the limit is strictly greater than: 3001 ms
// expires, 3000 ms stays.
TEST_F(MenuMessages, KeepTheNewestThreeThenDropTheOld) {
    AddAt(0, "a");
    AddAt(1000, "b");
    AddAt(2000, "c");
    AddAt(2500, "d");
    messages.ExpireMessages(3000);
    EXPECT_THAT(messages.MessageTexts(), ElementsAre("b", "c", "d"));

    now = 4001;  // "b" is 3001 ms old
    messages.ExpireMessages(3000);
    EXPECT_THAT(messages.MessageTexts(), ElementsAre("c", "d"));
    now = 5000;  // "c" is exactly 3000 ms old: not yet expired
    messages.ExpireMessages(3000);
    EXPECT_THAT(messages.MessageTexts(), ElementsAre("c", "d"));
    now = 5501;
    messages.ExpireMessages(3000);
    EXPECT_TRUE(messages.MessageTexts().empty());
}

}  // namespace
