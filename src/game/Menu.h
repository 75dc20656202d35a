// SPDX-License-Identifier: GPL-3.0-or-later
// Bitmap-text drawing in window coordinates (y measured down from the top edge), timed message
// lines, the mission gauge of the heads-up display, and the level editor's GLUT pop-up menus on
// the right mouse button.
#pragma once

#include <list>
#include <string>

class GameMenu;
class LevelLoader;

class Menu {
public:
    // `font` is a GLUT bitmap font handle such as GLUT_BITMAP_HELVETICA_18.
    explicit Menu(void* font);
    Menu();

    float TextWidth(const std::string& text) const;
    // Both draw in the current colour with a one-pixel black or white outline around every
    // glyph (whichever contrasts more with that colour), so that the text reads over any scene.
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

    // --- The editor's pop-up menus (src/editor/EditorMenus.cpp) -----------------------------

    // The level whose objects, textures and palettes the menus list; null while there is
    // none. The palettes are read into that level, so a new level reads them again.
    void SetLevel(LevelLoader* newLevel);
    // Reads the two palette files into the level on first use, then creates the main menu
    // with its four submenus and attaches it to the right mouse button of the current window.
    void BuildEditorMenus();
    // Destroys the five menus and detaches the right button. Harmless when none exist.
    void DestroyEditorMenus();
    // Destroy and build, so that the entries match the level again.
    void RebuildEditorMenus(bool palettes);
    // freeglut ends the program when a menu is created or destroyed while a pop-up menu is
    // open (and GLUT is inside a menu callback until it closes), yet keys still arrive then.
    // So the three operations above only record what is wanted while a menu is in use; this
    // carries it out once none is, and the game runs it every frame.
    void ApplyPendingMenuChanges();
    // GLUT's menu status callback (glutMenuStatusFunc) of the game window.
    static void OnMenuStatus(int status, int x, int y);
    static bool MenusInUse();
    bool EditorMenusBuilt() const { return mainMenu != 0; }
    int MainMenuId() const { return mainMenu; }
    int ObjectMenuId() const { return objectMenu; }
    int TextureMenuId() const { return textureMenu; }
    int AddObjectMenuId() const { return addObjectMenu; }
    int AddTextureMenuId() const { return addTextureMenu; }

    // GLUT's callbacks of the five menus, each given the chosen entry's value; they act on
    // `gameMenu`.
    static void OnObjectMenu(int value);
    static void OnTextureMenu(int value);
    static void OnAddObjectMenu(int value);
    static void OnAddTextureMenu(int value);
    static void OnMainMenu(int value);

    // The game state machine, reached by the editor's pop-up menu callbacks.
    static GameMenu* gameMenu;

private:
    // The text with its first glyph's origin at window pixel (x, y) from the bottom left, in
    // the current colour over a one-pixel outline that contrasts with it; the current colour
    // and the raster position after the text are as plain glyphs would leave them.
    void DrawCharacters(float x, float y, const std::string& text);
    void CreateMenusNow();
    void DestroyMenusNow();

    void* font;
    float lastWidth = 0.0f;
    int mainMenu = 0;
    int objectMenu = 0;
    int textureMenu = 0;
    int addObjectMenu = 0;
    int addTextureMenu = 0;
    LevelLoader* level = nullptr;
    bool palettesLoaded = false;
    bool menusWanted = false;  // built from BuildEditorMenus until DestroyEditorMenus
    bool menusStale = false;   // the entries no longer match the level
    static bool inMenuCallback;
    static bool menusInUse;
    std::list<std::string> messageTexts;
    std::list<int> messageTimes;
};
