// SPDX-License-Identifier: GPL-3.0-or-later
// Bitmap text through GLUT's fonts, outlined so that it reads over any background.
#include "game/Menu.h"

#include "base/GL.h"

#include "base/WindowQueries.h"
#include "game/TextContrast.h"

namespace {

// The eight one-pixel shifts of the outline: every pixel touching a glyph, diagonals too.
constexpr float kOutlineShifts[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                        {1, 0},   {-1, 1}, {0, 1},  {1, 1}};

}  // namespace

GameMenu* Menu::gameMenu = nullptr;

Menu::Menu(void* font) : font(font) {}

Menu::Menu() : font(GLUT_BITMAP_HELVETICA_18) {}

float Menu::TextWidth(const std::string& text) const {
    float width = 0.0f;
    for (unsigned char c : text) width += static_cast<float>(glutBitmapWidth(font, c));
    return width;
}

void Menu::DrawCharacters(float x, float y, const std::string& text) {
    const auto glyphsAt = [&](float atX, float atY) {
        glWindowPos2f(atX, atY);
        for (unsigned char c : text) glutBitmapCharacter(font, c);
    };
    // Text lies over whatever the scene shows there, sky as bright as the white text included:
    // the glyphs are drawn shifted by one pixel each way in black or white, whichever stands
    // out more from the text colour, then in their own colour on top.
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    const float outline = OutlineGrey(colour[0], colour[1], colour[2]);
    glColor4f(outline, outline, outline, colour[3]);
    for (const auto& shift : kOutlineShifts) glyphsAt(x + shift[0], y + shift[1]);
    glColor4fv(colour);
    glyphsAt(x, y);
}

void Menu::DrawCentred(float x, float y, const std::string& text) {
    lastWidth = TextWidth(text);
    const float height = static_cast<float>(ActiveWindowQueries().windowHeight());
    DrawCharacters(x - lastWidth / 2.0f, height - y, text);
}

void Menu::DrawText(float x, float y, const std::string& text, bool rightAligned) {
    lastWidth = TextWidth(text);
    const WindowQueries& window = ActiveWindowQueries();
    const float width = static_cast<float>(window.windowWidth());
    const float height = static_cast<float>(window.windowHeight());
    DrawCharacters(rightAligned ? width - x - lastWidth : x, height - y, text);
}

void Menu::AddMessage(const std::string& text) {
    messageTexts.push_back(text);
    messageTimes.push_back(ActiveWindowQueries().elapsedMilliseconds());
}

void Menu::ExpireMessages(int durationMs) {
    while (messageTexts.size() > 3) {
        messageTexts.pop_front();
        messageTimes.pop_front();
    }
    const int oldestKept = ActiveWindowQueries().elapsedMilliseconds() - durationMs;
    while (!messageTimes.empty() && messageTimes.front() < oldestKept) {
        messageTexts.pop_front();
        messageTimes.pop_front();
    }
}

void Menu::DrawMessages() {
    const float width = static_cast<float>(ActiveWindowQueries().windowWidth());
    int line = 0;
    for (const std::string& text : messageTexts) {
        DrawCentred(width / 2.0f, 60.0f + 20.0f * static_cast<float>(line), text);
        ++line;
    }
}
