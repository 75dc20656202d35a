# SPDX-License-Identifier: GPL-3.0-or-later
"""Keys pressed while the editor's pop-up menu is open, with the real mouse on GLUT's pop-up
windows: freeglut ends the program when a menu is created or destroyed while one is open, yet
it still delivers keys then. Ctrl+Z on an added object (the menus must follow the level),
Delete that leaves the editor (its menus must go) and Esc all happen while the menu is up: the
game runs on, each key does what it does, and every unsaved edit is still the designer's.
With unsaved changes Esc, like Delete, only warns the first time and quits the second."""

import sys
import time

import harness
from harness import wait_for_shot
from test_editor_session import (LEVEL, MODELS, blocks, choose, choose_in_submenu, main_menu_shown,
                                 open_in_editor, open_main_menu, prepare, read, saved,
                                 visible_menus)

# Well away from the menu, which opens at (100, 100): keyboard focus follows the pointer.
AWAY = (560, 440)


def press_with_menu_open(game, key):
    assert visible_menus(game), "the menu closed before the key"
    game.xdotool("mousemove", str(AWAY[0]), str(AWAY[1]))
    time.sleep(0.2)
    game.xdotool("key", key)
    time.sleep(0.6)
    assert game.process.poll() is None, f"{key} with the menu open ended the game"


def close_menu(game):
    """A click outside an open menu closes it without choosing anything."""
    game.xdotool("mousemove", str(AWAY[0]), str(AWAY[1]))
    time.sleep(0.2)
    game.xdotool("click", "1")
    game.wait_for(lambda: not visible_menus(game), 10.0, "the menu to close")
    time.sleep(0.3)


def test(game):
    game.wait_for_output("Ready for OpenGL 2.0")
    game.wait_for_window()
    wait_for_shot(game, main_menu_shown, "the main menu")
    original = blocks(read(game, LEVEL))

    # An added chair, taken back by Ctrl+Z while the menu is open: the object menu must be
    # rebuilt then, and waits until the menu has closed.
    open_in_editor(game)
    choose_in_submenu(game, "Add new object", MODELS.index("Furniture/chair"))
    open_main_menu(game)
    press_with_menu_open(game, "ctrl+z")
    close_menu(game)
    choose(game, "Save map")
    text = saved(game, LEVEL, lambda t: "SCALE=" in t, "the level saved after the undo")
    assert len(blocks(text)) == len(original), "Ctrl+Z in the open menu did not undo the add"

    # An unsaved edit; Delete with the menu open warns, the second Delete leaves the editor
    # while the menu is still up. Its menus go once it has closed.
    game.hold("r", 0.4)
    time.sleep(0.5)
    open_main_menu(game)
    press_with_menu_open(game, "Delete")
    press_with_menu_open(game, "Delete")
    close_menu(game)
    wait_for_shot(game, main_menu_shown, "the main menu after leaving the editor", timeout=10.0)
    # Its entries act on no level now: the editor list opens a fresh one as usual.
    open_in_editor(game)

    # Esc with unsaved changes warns first, also with the menu open; the second Esc quits.
    game.hold("r", 0.4)
    time.sleep(0.5)
    open_main_menu(game)
    press_with_menu_open(game, "Escape")
    close_menu(game)
    game.key("Escape")
    assert game.wait_for_exit() == 0
    assert not any("Menu manipulation" in line for line in game.lines())
    assert read(game, LEVEL) == text, "a level nobody saved was written"


if __name__ == "__main__":
    sys.exit(harness.run(test, sys.argv[1], sys.argv[2], prepare=prepare))
