// Bitmap text through GLUT's fonts.
#include "game/Menu.h"

#include "base/GL.h"

#include "base/WindowQueries.h"

GameMenu* Menu::gameMenu = nullptr;

Menu::Menu(void* font) : font(font) {}

Menu::Menu() : font(GLUT_BITMAP_HELVETICA_18) {}

float Menu::TextWidth(const std::string& text) const {
    float width = 0.0f;
    for (unsigned char c : text) width += static_cast<float>(glutBitmapWidth(font, c));
    return width;
}

void Menu::DrawCharacters(const std::string& text) {
    for (unsigned char c : text) glutBitmapCharacter(font, c);
}

void Menu::DrawCentred(float x, float y, const std::string& text) {
    lastWidth = TextWidth(text);
    const float height = static_cast<float>(ActiveWindowQueries().windowHeight());
    glWindowPos2f(x - lastWidth / 2.0f, height - y);
    DrawCharacters(text);
}

void Menu::DrawText(float x, float y, const std::string& text, bool rightAligned) {
    lastWidth = TextWidth(text);
    const WindowQueries& window = ActiveWindowQueries();
    const float width = static_cast<float>(window.windowWidth());
    const float height = static_cast<float>(window.windowHeight());
    glWindowPos2f(rightAligned ? width - x - lastWidth : x, height - y);
    DrawCharacters(text);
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
