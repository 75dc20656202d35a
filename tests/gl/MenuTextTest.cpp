// SPDX-License-Identifier: GPL-3.0-or-later
// Bitmap text placement of Menu, read back from the window.
#include "game/Menu.h"

#include <gtest/gtest.h>

#include <string>

#include "base/GL.h"
#include "support/GlPixels.h"

namespace {

// Resets the 640x480 viewport to black, with lighting and texturing off and white as the current
// colour, so any pixel that is not black after the next draw is ink from that text.
void ClearBlack() {
    glViewport(0, 0, 640, 480);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glColor3f(1.0f, 1.0f, 1.0f);
}

// Each line is drawn right-aligned at three insets. For inset 60 the raster position must stop at
// 580, and the rightmost inked column must lie in 576..579, since glyphs may leave up to three
// blank columns at their end.
TEST(MenuText, RightAlignedTextEndsExactlyInsetPixelsFromTheEdge) {
    Menu text;
    const char* const lines[] = {"A", "FPS: 60", "some longer line, with (odd) glyphs!"};
    for (const char* line : lines) {
        for (float inset : {0.0f, 60.0f, 201.0f}) {
            SCOPED_TRACE(std::string(line) + " inset " + std::to_string(inset));
            ClearBlack();
            text.DrawText(inset, 100.0f, line, true);
            GLfloat raster[4];
            glGetFloatv(GL_CURRENT_RASTER_POSITION, raster);
            // The raster position advances by each glyph's width: it ends where the text does.
            EXPECT_EQ(raster[0], 640.0f - inset);
            EXPECT_EQ(text.LastWidth(), text.TextWidth(line));
            const FrameCapture shot;
            const InkExtent ink = shot.Ink({0, 0, 0}, 0, 479);
            ASSERT_GT(ink.pixels, 0);
            EXPECT_LE(ink.right, 639 - static_cast<int>(inset));
            EXPECT_GE(ink.right, 639 - static_cast<int>(inset) - 3);
            // Ink may not start left of where the measured width puts the text's start: for inset
            // 0 that is column 640 − TextWidth(line).
            EXPECT_GE(ink.left, static_cast<int>(640.0f - inset - text.TextWidth(line)));
        }
    }
}

// Three messages, added in order, are drawn centred on column 320 at y = 60, 80 and 100. Each band
// spans y − 13 to y + 3, so all ink lies in rows 47..103, and both rows outside that range must
// stay black.
TEST(MenuText, MessagesStackDownFromSixtyPixelsCentred) {
    Menu messages(GLUT_BITMAP_HELVETICA_12);
    const std::string texts[] = {"Hurry up!", "Collision detection off", "W"};
    for (const std::string& message : texts) messages.AddMessage(message);
    ClearBlack();
    messages.DrawMessages();
    const FrameCapture shot;
    for (int i = 0; i < 3; ++i) {
        const int y = 60 + 20 * i;
        const InkExtent ink = shot.Ink({0, 0, 0}, y - 13, y + 3);
        ASSERT_GT(ink.pixels, 0) << i;
        // Right is inclusive, so +1 gives the midpoint: ink in columns 300..339 is centred at (300
        // + 339 + 1) / 2 = 320.
        EXPECT_NEAR((ink.left + ink.right + 1) / 2.0, 320.0, 2.0) << i;
        EXPECT_NEAR(ink.Width(), messages.TextWidth(texts[i]), 3.0) << i;
    }
    EXPECT_EQ(shot.Ink({0, 0, 0}, 104, 479).pixels, 0);
    EXPECT_EQ(shot.Ink({0, 0, 0}, 0, 46).pixels, 0);
}

}  // namespace
