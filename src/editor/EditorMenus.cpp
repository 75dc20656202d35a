// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's five GLUT pop-up menus: building them from the level, and their callbacks.
#include "game/Menu.h"

#include <vector>

#include "base/GL.h"
#include "editor/EditorMenuEntries.h"
#include "game/GameMenu.h"
#include "world/LevelLoader.h"

bool Menu::inMenuCallback = false;
bool Menu::menusInUse = false;

namespace {
int CreateMenuOf(void (*callback)(int), const std::vector<EditorMenuEntry>& entries) {
    const int menu = glutCreateMenu(callback);
    for (const EditorMenuEntry& entry : entries) glutAddMenuEntry(entry.label.c_str(), entry.value);
    return menu;
}

// Runs one menu choice with the rebuild deferred: GLUT is still inside the menu. A menu left
// open while the editor was left offers entries of a level that is gone: they do nothing.
template <typename Action>
void RunChoice(bool& inCallback, Action action) {
    GameMenu* game = Menu::gameMenu;
    if (game == nullptr || !game->EditorMode() || !game->LevelLoaded()) return;
    inCallback = true;
    action(*Menu::gameMenu);
    inCallback = false;
}
}  // namespace

void Menu::SetLevel(LevelLoader* newLevel) {
    if (newLevel != level) palettesLoaded = false;
    level = newLevel;
}

void Menu::OnMenuStatus(int status, int, int) { menusInUse = status == GLUT_MENU_IN_USE; }

bool Menu::MenusInUse() { return menusInUse || inMenuCallback; }

void Menu::BuildEditorMenus() {
    menusWanted = true;
    menusStale = true;
    ApplyPendingMenuChanges();
}

void Menu::DestroyEditorMenus() {
    menusWanted = false;
    ApplyPendingMenuChanges();
}

void Menu::RebuildEditorMenus(bool palettes) {
    palettesLoaded = palettes;
    menusStale = true;
    ApplyPendingMenuChanges();
}

void Menu::ApplyPendingMenuChanges() {
    // freeglut ends the program when a menu is created or destroyed while one is open.
    if (MenusInUse()) return;
    if (mainMenu != 0 && (!menusWanted || menusStale)) DestroyMenusNow();
    if (menusWanted && mainMenu == 0) CreateMenusNow();
    menusStale = false;
}

void Menu::CreateMenusNow() {
    if (level == nullptr) return;
    if (!palettesLoaded) {
        level->LoadFile(LevelLoader::kTextureListFile, ListKind::TextureList);
        level->LoadFile(LevelLoader::kModelListFile, ListKind::ModelList);
        palettesLoaded = true;
    }
    objectMenu = CreateMenuOf(OnObjectMenu, ObjectMenuEntries(*level));
    textureMenu = CreateMenuOf(OnTextureMenu, TextureMenuEntries(*level));
    addObjectMenu = CreateMenuOf(OnAddObjectMenu, AddObjectMenuEntries(*level));
    addTextureMenu = CreateMenuOf(OnAddTextureMenu, AddTextureMenuEntries(*level));

    mainMenu = glutCreateMenu(OnMainMenu);
    glutAddMenuEntry("EDITOR", 0);
    glutAddMenuEntry("", 0);
    glutAddSubMenu("Select an object", objectMenu);
    glutAddSubMenu("Select a texture", textureMenu);
    glutAddSubMenu("Add new object", addObjectMenu);
    glutAddSubMenu("Add new texture", addTextureMenu);
    glutAddMenuEntry("Delete selected object", 1);
    glutAddMenuEntry("Delete all", 4);
    glutAddMenuEntry("", 0);
    glutAddMenuEntry("Save map", 2);
    glutAddMenuEntry("Save as new map", 3);
    glutAddMenuEntry("Make selected the player", 5);
    glutAttachMenu(GLUT_RIGHT_BUTTON);
}

void Menu::DestroyMenusNow() {
    for (int* menu : {&mainMenu, &objectMenu, &textureMenu, &addObjectMenu, &addTextureMenu}) {
        if (*menu != 0) glutDestroyMenu(*menu);
        *menu = 0;
    }
    // Destroying the main menu let go of the button already; detaching needs a current menu.
    if (glutGetMenu() != 0) glutDetachMenu(GLUT_RIGHT_BUTTON);
}

void Menu::OnObjectMenu(int value) {
    RunChoice(inMenuCallback, [value](GameMenu& game) { game.SelectObject(value); });
}

void Menu::OnTextureMenu(int value) {
    RunChoice(inMenuCallback, [value](GameMenu& game) { game.SetSelectedTexture(value); });
}

void Menu::OnAddObjectMenu(int value) {
    RunChoice(inMenuCallback, [value](GameMenu& game) { game.AddObject(value); });
}

void Menu::OnAddTextureMenu(int value) {
    RunChoice(inMenuCallback, [value](GameMenu& game) { game.AddTexture(value); });
}

void Menu::OnMainMenu(int value) {
    RunChoice(inMenuCallback, [value](GameMenu& game) {
        switch (value) {
            case 1: game.RequestDeleteSelectedObject(); break;
            case 2: game.SaveMap(); break;
            case 3: game.SaveNewMap(); break;
            case 4: game.DeleteAllObjects(); break;
            case 5: game.MakeSelectedThePlayer(); break;
            default: break;
        }
    });
}
