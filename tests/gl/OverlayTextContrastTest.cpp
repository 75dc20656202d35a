// SPDX-License-Identifier: GPL-3.0-or-later
// Overlay text in real pixels over bright and busy backgrounds: every glyph pixel against each
// of its eight neighbours outside the glyphs reaches a contrast of 4.5 : 1, and the glyphs keep
// their colour and place.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "game/TextContrast.h"
#include "support/GlPixels.h"
#include "support/LevelTestBed.h"

namespace {

constexpr float kReadable = 4.5f;

float Luminance(const Rgb& c) {
    return RelativeLuminance(static_cast<float>(c.r) / 255.0f, static_cast<float>(c.g) / 255.0f,
                             static_cast<float>(c.b) / 255.0f);
}

struct Contrast {
    int glyphPixels = 0;
    float lowest = 21.0f;
    std::string where;  // the glyph pixel and neighbour of the lowest contrast
};

// Every glyph pixel against its eight neighbours that are not glyph pixels themselves.
Contrast Measure(const FrameCapture& shot, const std::function<bool(int, int)>& isGlyph) {
    Contrast result;
    for (int y = 1; y + 1 < shot.Height(); ++y) {
        for (int x = 1; x + 1 < shot.Width(); ++x) {
            if (!isGlyph(x, y)) continue;
            ++result.glyphPixels;
            const Rgb glyph = shot.At(x, y);
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    if (isGlyph(x + dx, y + dy)) continue;
                    const Rgb ring = shot.At(x + dx, y + dy);
                    const float ratio = ContrastRatio(Luminance(glyph), Luminance(ring));
                    if (ratio >= result.lowest) continue;
                    result.lowest = ratio;
                    std::ostringstream where;
                    where << glyph << " at " << x << ", " << y << " beside " << ring;
                    result.where = where.str();
                }
            }
        }
    }
    return result;
}

struct Background {
    const char* name;
    float r, g, b;
    bool noise;  // random pixels instead of the colour
};

void Fill(const Background& background) {
    glViewport(0, 0, 640, 480);
    glClearColor(background.r, background.g, background.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!background.noise) return;
    std::mt19937 random(7);
    std::vector<unsigned char> pixels(640 * 480 * 3);
    for (unsigned char& c : pixels) c = static_cast<unsigned char>(random() & 0xFF);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glWindowPos2i(0, 0);
    glDrawPixels(640, 480, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
}

// The glyphs of `text` from GLUT alone, with the first origin at window pixel (x, y).
void DrawPlainGlyphs(void* font, float x, float y, const std::string& text) {
    glWindowPos2f(x, y);
    for (unsigned char c : text) glutBitmapCharacter(font, c);
}

TEST(OverlayTextContrast, EveryTextColourReadsOverAnyBackground) {
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    // The colours the game draws text in: overlay white, menu black, highlight, locked grey,
    // the game-over cursor, and a mid tone that neither black nor white lifts far.
    const float colours[][3] = {{1, 1, 1}, {0, 0, 0},       {0.6f, 0, 0},
                                {0.4f, 0.4f, 0.4f}, {0.3f, 0, 0}, {0.46f, 0.46f, 0.46f}};
    const Background backgrounds[] = {{"white", 1, 1, 1, false},
                                      {"black", 0, 0, 0, false},
                                      {"sky", 0.72f, 0.84f, 1.0f, false},
                                      {"noise", 0, 0, 0, true}};
    Menu large;
    Menu small(GLUT_BITMAP_HELVETICA_12);
    small.AddMessage("Collision detection off");
    const std::string item = "MAIN MENU (4/7) jq";
    const std::string help = "SHIFT + E: rotate 90deg right";
    const auto drawAll = [&](bool plain) {
        if (plain) {
            DrawPlainGlyphs(GLUT_BITMAP_HELVETICA_18, 60, 380, item);
            DrawPlainGlyphs(GLUT_BITMAP_HELVETICA_12, 580 - small.TextWidth(help), 320, help);
            DrawPlainGlyphs(GLUT_BITMAP_HELVETICA_18, 320 - large.TextWidth(item) / 2, 260, item);
            DrawPlainGlyphs(GLUT_BITMAP_HELVETICA_12,
                            320 - small.TextWidth("Collision detection off") / 2, 420,
                            "Collision detection off");
            return;
        }
        large.DrawText(60, 100, item, false);
        small.DrawText(60, 160, help, true);
        large.DrawCentred(320, 220, item);
        small.DrawMessages();  // centred 60 pixels from the top
    };

    // Where the glyphs are, from GLUT's own glyphs in a colour no background here has at
    // those places.
    Fill({"mask", 0, 0, 0, false});
    glColor3f(1.0f, 0.0f, 1.0f);
    drawAll(true);
    const FrameCapture maskShot;
    const Rgb magenta{255, 0, 255};
    const auto isGlyph = [&](int x, int y) { return maskShot.At(x, y) == magenta; };

    for (const auto& colour : colours) {
        const Rgb expected{static_cast<int>(std::lround(colour[0] * 255)),
                           static_cast<int>(std::lround(colour[1] * 255)),
                           static_cast<int>(std::lround(colour[2] * 255))};
        for (const Background& background : backgrounds) {
            std::ostringstream trace;
            trace << "text " << expected << " over " << background.name;
            SCOPED_TRACE(trace.str());
            Fill(background);
            glColor3f(colour[0], colour[1], colour[2]);
            drawAll(false);
            const FrameCapture shot;
            const Contrast contrast = Measure(shot, isGlyph);
            ASSERT_GT(contrast.glyphPixels, 400);
            EXPECT_GE(contrast.lowest, kReadable) << contrast.where;
            int recoloured = 0;
            for (int y = 0; y < shot.Height(); ++y)
                for (int x = 0; x < shot.Width(); ++x)
                    if (isGlyph(x, y) && !shot.At(x, y).Near(expected)) ++recoloured;
            EXPECT_EQ(recoloured, 0) << "glyph pixels not in the text colour";
            // The text's colour is the current colour again for whatever is drawn next.
            GLfloat current[4];
            glGetFloatv(GL_CURRENT_COLOR, current);
            EXPECT_EQ(current[0], colour[0]);
            EXPECT_EQ(current[1], colour[1]);
            EXPECT_EQ(current[2], colour[2]);
        }
    }
}

const std::string kMosquito = "Data/Models/Creatures/mosquito.md2";

class OverlayTextOverALevel : public LevelTestBed {};

// The editor's status lines, its help and a message, then the pause overlay of a mission, all
// over the level's own bright sky; glyphs are the pixels of exactly a text colour, which
// neither the sky nor the dimmed sky has.
TEST_F(OverlayTextOverALevel, EditorLinesHelpMessagesAndPauseReadOverTheSky) {
    scratch.WriteFile("Data/Level/sky.txt",
                      LevelBlock(kMosquito, "0,1,0", "ISPLAYER\n"));
    StartWithLevels({"Data/Level/sky.txt"});
    const Rgb white{255, 255, 255};
    const Rgb highlight{153, 0, 0};
    const auto isText = [](const FrameCapture& shot, const std::vector<Rgb>& colours) {
        return [&shot, colours](int x, int y) {
            for (const Rgb& colour : colours)
                if (shot.At(x, y) == colour) return true;
            return false;
        };
    };

    game.SetState(GameMenu::kEditorListState);
    Frames();
    game.Select();
    Frame();
    ASSERT_TRUE(RunUntilLoaded());
    ASSERT_TRUE(game.EditorMode());
    game.SetHelpVisible(true);
    game.Messages().AddMessage("Map saved");
    Step();
    Step(0.0);
    const FrameCapture editor;
    // The view behind the text is bright: the sky, not a dark room.
    EXPECT_GT(Luminance(editor.At(320, 40)), 0.4f) << editor.At(320, 40);
    const Contrast editorContrast = Measure(editor, isText(editor, {white}));
    EXPECT_GT(editorContrast.glyphPixels, 3000);  // 13 status lines, 24 help lines, a message
    EXPECT_GE(editorContrast.lowest, kReadable) << editorContrast.where;

    testing::internal::CaptureStdout();
    game.SetState(GameMenu::kMainMenuState);
    testing::internal::GetCapturedStdout();
    game.SetHelpVisible(false);
    ChooseMission();
    ASSERT_TRUE(RunUntilLoaded());
    controls.SetPaused(true);
    Step(0.0);
    Step(0.0);
    const FrameCapture paused;
    const Contrast pauseContrast = Measure(paused, isText(paused, {white, highlight}));
    EXPECT_GT(pauseContrast.glyphPixels, 300);  // "*PAUSE*", "CONTINUE", "MAIN MENU"
    EXPECT_GE(pauseContrast.lowest, kReadable) << pauseContrast.where;
}

}  // namespace
