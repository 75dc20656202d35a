# SPDX-License-Identifier: GPL-3.0-or-later
"""Steps the mission tests share: the first campaign mission from the main menu to free
flight, taps of the forward key, and waiting for a picture."""

import os
import time

from harness import wait_for_shot

HIGHLIGHT = (153, 0, 0)            # menu cursor, briefing prompt, START NEXT LEVEL
PROMPT = (0, 262, 640, 286)        # "PRESS ENTER TO CONTINUE" under a three-line briefing


def line_band(y):
    """Rows that a line of capital text with its baseline y pixels below the top covers."""
    return (0, y - 18, 640, y + 5)


def without_backdrop(directory):
    """The menus then stand on plain white, so that text colours can be compared exactly."""
    for backdrop in ("Data/Textures/bg.jpg", "Data/Models/Static/bg.md2"):
        path = os.path.join(directory, backdrop)
        if os.path.exists(path):
            os.remove(path)



def prompt_shown(shot):
    return shot.count(lambda p: p == HIGHLIGHT, PROMPT) > 100


def start_first_mission(game):
    """From the start of the program to the first campaign mission's briefing."""
    game.wait_for_output("Ready for OpenGL 2.0")
    game.wait_for_window()
    wait_for_shot(game, lambda s: s.count(lambda p: p == HIGHLIGHT, line_band(240)) > 0,
                  "the main menu with START GAME under the cursor")
    game.key("Return")  # START GAME
    time.sleep(0.3)
    game.key("Return")  # the first mission of the campaign
    wait_for_shot(game, prompt_shown, "the briefing", timeout=60.0)


def take_off(game):
    """Closes the briefing, then the left mouse button takes off and climbs a little, above
    the furniture and below the top of a standing human."""
    game.key("Return")
    wait_for_shot(game, lambda s: not prompt_shown(s), "the level without the briefing")
    game.focus()
    game.xdotool("mousedown", "1")
    time.sleep(0.1)
    game.xdotool("mouseup", "1")
    time.sleep(0.2)


def fly_until(game, done, what, taps=25):
    """Short taps of the forward key, each a glide of well under a unit, until `done`."""
    for _ in range(taps):
        game.hold("w", 0.3)
        time.sleep(0.5)
        if done():
            return
    raise AssertionError(f"flew {taps} taps without {what}")
