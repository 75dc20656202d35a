# SPDX-License-Identifier: GPL-3.0-or-later
"""The menus driven as a player drives them: w/s move the cursor, Enter chooses. Opens the
credits, each mission list and the options, comes back from each, and quits through QUIT
with status 0.
The game runs on a mission list of its own, written into its Data/ before it starts, and
without the backdrop picture, so that every line of text stands on plain white."""

import os
import sys
import time

import harness

HIGHLIGHT = (153, 0, 0)  # the cursor colour, 0.6 red
GREY = (102, 102, 102)   # a locked campaign mission
WHITE = (255, 255, 255)
MIDDLE = 240             # half of the 480-pixel window height
LINES = [MIDDLE + 40 * i for i in range(6)]

MISSIONS = {
    "e2e_first.txt": "NAME=FIRST STEPS\nMAP=Data/Level/e2e_first.txt\nCAMPAIGN=ZUMBREL\nUNLOCKED\n",
    "e2e_second.txt": "NAME=SECOND BITE\nMAP=Data/Level/e2e_second.txt\nCAMPAIGN=ZUMBREL\n",
    "e2e_side.txt": "NAME=SIDE TRIP\nMAP=Data/Level/e2e_side.txt\nUNLOCKED\n",
}


def prepare(directory):
    for backdrop in ("Data/Textures/bg.jpg", "Data/Models/Static/bg.md2"):
        path = os.path.join(directory, backdrop)
        if os.path.exists(path):
            os.remove(path)
    folder = os.path.join(directory, "Data", "Mission")
    os.makedirs(folder, exist_ok=True)
    for name, body in MISSIONS.items():
        with open(os.path.join(folder, name), "w") as mission:
            mission.write("START\n" + body + "END\n")
    with open(os.path.join(folder, "mislist.txt"), "w") as listing:
        listing.write("\n".join("Data/Mission/" + name for name in MISSIONS))


def band(y):
    """Rows that a line of capital text with its baseline y pixels below the top covers."""
    return (0, y - 18, 640, y + 5)


def colour_lines(shot, colour):
    """Baselines of the text lines holding any pixel of `colour`."""
    return [y for y in LINES if shot.count(lambda p: p == colour, band(y)) > 0]


def text_lines(shot):
    return [y for y in LINES if shot.count(lambda p: p != WHITE, band(y)) > 0]


def wait_for_screen(game, condition, what, timeout=10.0):
    deadline = time.time() + timeout
    while True:
        shot = game.screenshot("menu")
        if shot.pixel(4, 4) == WHITE and condition(shot):
            return shot
        if time.time() > deadline:
            raise AssertionError(f"screen never showed {what}: highlight on "
                                 f"{colour_lines(shot, HIGHLIGHT)}, text on {text_lines(shot)}")
        time.sleep(0.1)


def cursor_on(game, y, what):
    return wait_for_screen(game, lambda s: colour_lines(s, HIGHLIGHT) == [y], what)


def back_to_main_menu(game, main_menu_line_of_list):
    """From a list: w moves the cursor from entry 1 up to "MAIN MENU", Enter leaves."""
    game.key("w")
    cursor_on(game, main_menu_line_of_list, "the cursor on MAIN MENU")
    before = game.lines().count("Garbage Collector at work ;-)")
    game.key("Return")
    cursor_on(game, LINES[0], "the main menu with START GAME under the cursor")
    game.wait_for(lambda: game.lines().count("Garbage Collector at work ;-)") > before,
                  what="the level unload on leaving the list")
    assert text_lines(game.screenshot("main")) == LINES[:6]


def test(game):
    game.wait_for_window()
    shot = cursor_on(game, LINES[0], "the main menu")
    assert text_lines(shot) == LINES[:6], text_lines(shot)

    # The cursor follows s and w item by item, through item 0 (nothing highlighted).
    for presses, expected in ((1, [LINES[1]]), (3, [LINES[4]]), (1, [LINES[5]]), (1, [])):
        game.key(*["s"] * presses)
        wait_for_screen(game, lambda s: colour_lines(s, HIGHLIGHT) == expected,
                        f"highlight on {expected}")
    game.key("s")
    cursor_on(game, LINES[0], "the cursor back on START GAME")
    game.key("w", "w")
    cursor_on(game, LINES[5], "the cursor on QUIT")
    game.key("s", "s")
    cursor_on(game, LINES[0], "the cursor on START GAME again")

    # Credits: two author lines and the highlighted way back.
    game.key("s", "s", "s", "Return")
    shot = cursor_on(game, LINES[2], "the credits")
    assert text_lines(shot) == LINES[:3], text_lines(shot)
    game.key("Return")
    cursor_on(game, LINES[0], "the main menu after the credits")

    # Campaign: the unlocked mission under the cursor, the locked one grey, then MAIN MENU.
    game.key("Return")
    shot = wait_for_screen(game, lambda s: colour_lines(s, GREY) == [LINES[1]],
                           "the campaign list")
    assert colour_lines(shot, HIGHLIGHT) == [LINES[0]]
    assert text_lines(shot) == LINES[:3], text_lines(shot)
    game.key("s")  # the locked mission is out of reach: s goes to MAIN MENU
    cursor_on(game, LINES[2], "the cursor on MAIN MENU below the campaign")
    game.key("s")
    cursor_on(game, LINES[0], "the cursor back on the unlocked mission")
    back_to_main_menu(game, LINES[2])

    # Load list: the two unlocked missions.
    game.key("s", "Return")
    shot = wait_for_screen(game, lambda s: text_lines(s) == LINES[:3], "the load list")
    back_to_main_menu(game, LINES[2])

    # Editor list: all three missions.
    game.key("s", "s", "Return")
    shot = wait_for_screen(game, lambda s: text_lines(s) == LINES[:4], "the editor list")
    back_to_main_menu(game, LINES[3])

    # OPTIONS: a screen of its own whose MAIN MENU leads back.
    game.key("s", "s", "s", "s", "Return")
    wait_for_screen(game, lambda s: colour_lines(s, HIGHLIGHT) == [], "the options screen")
    game.key("w")
    game.key("Return")
    cursor_on(game, LINES[0], "the main menu after the options")

    # QUIT ends the game with status 0.
    game.key("s", "s", "s", "s", "s")
    cursor_on(game, LINES[5], "the cursor on QUIT")
    game.key("Return")
    status = game.wait_for_exit()
    assert status == 0, f"exit status {status}"


if __name__ == "__main__":
    sys.exit(harness.run(test, sys.argv[1], sys.argv[2], prepare=prepare))
