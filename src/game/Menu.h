// Bitmap-text drawing in window coordinates (y measured down from the top edge), timed message
// lines, and the mission gauge of the heads-up display.
#pragma once

#include <list>
#include <string>

class GameMenu;

class Menu {
public:
    // `font` is a GLUT bitmap font handle such as GLUT_BITMAP_HELVETICA_18.
    explicit Menu(void* font);
    Menu();

    float TextWidth(const std::string& text) const;
    void DrawCentred(float x, float y, const std::string& text);
    // With `rightAligned` the text ends x pixels from the window's right edge.
    void DrawText(float x, float y, const std::string& text, bool rightAligned);

    float LastWidth() const { return lastWidth; }

    // Timed message lines, oldest first, each stamped with GLUT's elapsed milliseconds.
    void AddMessage(const std::string& text);
    // Keeps at most the newest three, then drops those older than `durationMs`.
    void ExpireMessages(int durationMs);
    // Message i (0 = oldest) centred at y = 60 + 20 i, in the current colour.
    void DrawMessages();
    const std::list<std::string>& MessageTexts() const { return messageTexts; }

    // The heads-up gauge, 60 pixels from the left and 40 from the top: a 160 x 15 blood bar
    // (100 blood fills it) with a one-pixel mark at `requiredBlood` (none at 0), and under it a
    // 5-pixel bar of the ZozudezeTime left, grey, yellow in the last 3 seconds, gone once
    // `used` reaches `limit`.
    void DrawMissionGauge(float blood, int requiredBlood, double used, double limit);

    // The game state machine, reached by the editor's pop-up menu callbacks.
    static GameMenu* gameMenu;

private:
    void DrawCharacters(const std::string& text);

    void* font;
    float lastWidth = 0.0f;
    std::list<std::string> messageTexts;
    std::list<int> messageTimes;
};
