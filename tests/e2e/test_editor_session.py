# SPDX-License-Identifier: GPL-3.0-or-later
"""An editing session as a level designer runs it, with the real mouse on GLUT's pop-up menus:
the level opens from the editor list; right button, "Add new object", a chair; Ctrl+Z takes
it away and Ctrl+Y brings it back; the keys move it; "Select a texture" gives it another one;
"Select an object" makes the mosquito the player again; "Save map". The level reopened in the
editor holds the chair where it was put, with its texture (saving it again writes the same
bytes), and it plays. "Save as new map" adds "NEW MAP 2", which appears in the load list and
plays.

The game runs on a mission list of its own (one mission on the living room) and short
palettes, so that every submenu fits on the screen, and without the menu backdrop, so that
the list lines stand on plain white."""

import os
import subprocess
import sys
import time

import harness
from harness import wait_for_shot

WHITE = (255, 255, 255)
HIGHLIGHT = (153, 0, 0)
MODELS = ["Objects/egg", "Furniture/chair", "Objects/fan"]
TEXTURES = ["wood.jpg", "tiles.jpg", "grey.png"]
LEVEL = "Data/Level/livingroom.txt"

# Entries of a GLUT pop-up menu, by their index from the top; each is 25 pixels high.
ENTRY = 25
MAIN_ENTRIES = {"Select an object": 2, "Select a texture": 3, "Add new object": 4,
                "Delete selected object": 6, "Delete all": 7, "Save map": 9,
                "Save as new map": 10}
CLICK = (100, 100)


def prepare(directory):
    data = os.path.join(directory, "Data")
    for backdrop in ("Textures/bg.jpg", "Models/Static/bg.md2"):
        path = os.path.join(data, backdrop)
        if os.path.exists(path):
            os.remove(path)
    with open(os.path.join(data, "Models", "md2list.txt"), "w") as out:
        for model in MODELS:
            out.write(f"START\nMODEL=Data/Models/{model}.md2\nEND\n\n")
    with open(os.path.join(data, "Textures", "texlist.txt"), "w") as out:
        for texture in TEXTURES:
            out.write(f"START\nTEXTURE=Data/Textures/{texture}\nEND\n\n")
    with open(os.path.join(data, "Mission", "e2e_edit.txt"), "w") as out:
        out.write(f"START\nNAME=EDIT ME\nMAP={LEVEL}\nCAMPAIGN=ZUMBREL\nUNLOCKED\nEND\n")
    with open(os.path.join(data, "Mission", "mislist.txt"), "w") as out:
        out.write("Data/Mission/e2e_edit.txt")


def move(game, x, y):
    """Screen coordinates: the game's window sits at the top left corner of the screen."""
    game.xdotool("mousemove", str(x), str(y))


def visible_menus(game):
    """Screen rectangles (x, y, width, height) of the pop-up menus now open: each is a window
    of its own named "freeglut menu"."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^freeglut menu$"],
                           capture_output=True, text=True).stdout.split()
    menus = []
    for window in found:
        shell = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window],
                               capture_output=True, text=True).stdout
        values = dict(line.split("=") for line in shell.split() if "=" in line)
        menus.append(tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT")))
    return menus


def wait_for_menus(game, count, what):
    found = []

    def opened():
        found[:] = visible_menus(game)
        return len(found) >= count
    game.wait_for(opened, 10.0, what)
    return found


def entry_centre(menu, index):
    x, y, width, _ = menu
    return x + width // 3, y + 12 + ENTRY * index


def open_main_menu(game):
    """A right click opens the menu at the pointer; it stays open, with no entry chosen, until
    an entry is clicked."""
    move(game, *CLICK)
    time.sleep(0.3)
    game.xdotool("click", "3")
    (menu,) = wait_for_menus(game, 1, "the editor's pop-up menu")
    move(game, *entry_centre(menu, 0))  # a menu draws its entries once the pointer is on it
    return menu


def click_on(game, x, y):
    move(game, x, y)
    time.sleep(0.3)
    game.xdotool("click", "1")
    game.wait_for(lambda: not visible_menus(game), 10.0, "the menu to close")
    time.sleep(0.2)


def choose(game, entry):
    menu = open_main_menu(game)
    click_on(game, *entry_centre(menu, MAIN_ENTRIES[entry]))


def choose_in_submenu(game, entry, index):
    menu = open_main_menu(game)
    move(game, *entry_centre(menu, MAIN_ENTRIES[entry]))
    menus = wait_for_menus(game, 2, f"the {entry!r} submenu")
    submenu = next(m for m in menus if m != menu)
    # Into the submenu along the parent's row, then down to the entry.
    parent_y = entry_centre(menu, MAIN_ENTRIES[entry])[1]
    move(game, submenu[0] + 10, parent_y)
    time.sleep(0.2)
    click_on(game, *entry_centre(submenu, index))


def read(game, name):
    with open(game.file(name)) as f:
        return f.read()


def blocks(text):
    return ["START\n" + part for part in text.split("START\n")[1:]]


def saved(game, name, condition, what):
    """Waits for the file to be written and to satisfy `condition`; returns its text."""
    result = {}

    def check():
        if not os.path.exists(game.file(name)):
            return False
        result["text"] = read(game, name)
        return condition(result["text"])
    game.wait_for(check, 15.0, what)
    return result["text"]



def status_shown(shot):
    """The editor's status lines: white text at the top left over the level."""
    return shot.count(lambda p: p == WHITE, (60, 45, 250, 62)) > 20 and shot.pixel(4, 4) != WHITE


def main_menu_shown(shot):
    return shot.pixel(4, 4) == WHITE and \
        shot.count(lambda p: p == HIGHLIGHT, (0, 220, 640, 245)) > 0


def open_in_editor(game):
    game.key("Down", "Down", "Return")  # EDITOR
    time.sleep(0.3)
    game.key("Return")  # the only mission
    wait_for_shot(game, status_shown, "the level in the editor")


def leave(game):
    before = game.lines().count("Garbage Collector at work ;-)")
    game.key("Delete")
    game.wait_for(lambda: game.lines().count("Garbage Collector at work ;-)") > before,
                  what="leaving the editor")
    wait_for_shot(game, main_menu_shown, "the main menu", timeout=10.0)


def load_list_lines(shot):
    """Baselines of the text lines drawn on the load list (white screen)."""
    lines = [240 + 40 * i for i in range(6)]
    return [y for y in lines if shot.count(lambda p: p != WHITE, (0, y - 18, 640, y + 5)) > 0]


def play_from_load_list(game, entry):
    game.key("Down", "Return")  # LOAD GAME
    time.sleep(0.3)
    shot = wait_for_shot(game, lambda s: s.pixel(4, 4) == WHITE and load_list_lines(s),
                         "the load list")
    for _ in range(entry - 1):
        game.key("s")
    game.key("Return")
    # Without briefing lines the level runs at once: a picture of its own, no white.
    wait_for_shot(game, lambda s: s.count(lambda p: p == WHITE, (0, 0, 640, 100)) < 50
                  and len({s.pixel(x, y) for y in range(0, 480, 32)
                           for x in range(0, 640, 32)}) > 20, "the level playing")
    leave(game)
    return shot


def test(game):
    game.wait_for_output("Ready for OpenGL 2.0")
    game.wait_for_window()
    wait_for_shot(game, main_menu_shown, "the main menu")
    original = blocks(read(game, LEVEL))

    open_in_editor(game)
    choose_in_submenu(game, "Add new object", MODELS.index("Furniture/chair"))
    # Undo takes the chair away again, redo brings it back: "Save map" shows each.
    game.key("ctrl+z")
    choose(game, "Save map")
    # Written by the game (SCALE= lines), the objects of the file, the mosquito selected again.
    text = saved(game, LEVEL, lambda t: "SCALE=" in t and len(blocks(t)) == len(original),
                 "the level saved without the chair")
    assert "ISPLAYER" in blocks(text)[0] and text.count("ISPLAYER") == 1, text
    game.key("ctrl+y")
    choose(game, "Save map")
    text = saved(game, LEVEL, lambda t: len(blocks(t)) == len(original) + 1,
                 "the level saved with the chair")
    assert "MODEL=Data/Models/Furniture/chair.md2" in blocks(text)[-1], blocks(text)[-1]

    # Move it: onto the origin, then up; then the tiles from "Select a texture".
    game.key("g")
    game.hold("r", 0.4)
    time.sleep(0.3)
    # The level's textures in load order; the chair's wood is among them, the tiles are not.
    choose_in_submenu(game, "Select a texture", 0)
    # The mosquito, first in "Select an object", is selected again so that it is the player.
    choose_in_submenu(game, "Select an object", 0)
    choose(game, "Save map")
    text = saved(game, LEVEL, lambda t: "chair.md2" in blocks(t)[-1]
                 and "TEXTURE=Data/Textures/wood.jpg" not in blocks(t)[-1]
                 and "ISPLAYER" in blocks(t)[0], "the textured chair")
    chair = blocks(text)[-1]
    assert "ISPLAYER" not in chair, chair
    position = next(line for line in chair.splitlines() if line.startswith("POSITION="))
    x, y, z = (float(v) for v in position[len("POSITION="):].split(","))
    assert y > 1.0 and abs(x) < 1.5 and abs(z) < 1.5, position
    assert text.count("ISPLAYER") == 1
    texture = next(line for line in chair.splitlines() if line.startswith("TEXTURE="))

    leave(game)
    open_in_editor(game)
    # The file is emptied behind the game's back, so that only a save can bring it back.
    with open(game.file(LEVEL), "w"):
        pass
    choose(game, "Save map")
    again = saved(game, LEVEL, lambda t: t != "", "the reopened level saved again")
    assert again == text, "the reopened level saved differently:\n" + again
    assert texture in blocks(again)[-1]

    # Save as new map: mission 2 of the list, its level and mission files.
    choose(game, "Save as new map")
    saved(game, "Data/Mission/mislist.txt", lambda t: "newmap_2.txt" in t, "the new mission")
    assert read(game, "Data/Level/newmap_2.txt") == text
    assert "NAME=NEW MAP 2" in read(game, "Data/Mission/newmap_2.txt")
    leave(game)

    # The load list shows the new map first (last listed, shown first) and it plays; so does
    # the edited level.
    listed = play_from_load_list(game, 1)
    assert len(load_list_lines(listed)) == 3, load_list_lines(listed)  # 2 maps, MAIN MENU
    play_from_load_list(game, 2)
    assert not any("Unknown cmd" in line for line in game.lines())

    game.key("Escape")
    assert game.wait_for_exit() == 0


if __name__ == "__main__":
    sys.exit(harness.run(test, sys.argv[1], sys.argv[2], prepare=prepare))
