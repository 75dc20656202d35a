# SPDX-License-Identifier: GPL-3.0-or-later
"""Outside the rooms the level stands under a cloudy sky on grass: the first mission's level,
the free camera (key 2) lifted above the room with r, looking out level."""

import sys
import time

import harness
from harness import wait_for_shot

HIGHLIGHT = (153, 0, 0)
PROMPT = (0, 262, 640, 286)  # "PRESS ENTER TO CONTINUE" of the briefing


def sky(pixel):
    r, g, b = pixel
    return b >= r and b >= g and b > 150


def grass(pixel):
    r, g, b = pixel
    return g > r + 20 and g > b + 20



def test(game):
    game.wait_for_output("Ready for OpenGL 2.0")
    game.wait_for_window()
    wait_for_shot(game, lambda s: s.count(lambda p: p == HIGHLIGHT, (0, 220, 640, 245)) > 0,
                  "the main menu", timeout=60.0)
    game.key("Return")  # START GAME
    time.sleep(0.3)
    game.key("Return")  # the first mission
    wait_for_shot(game, lambda s: s.count(lambda p: p == HIGHLIGHT, PROMPT) > 100,
                  "the briefing over the level", timeout=60.0)
    game.key("Return")
    wait_for_shot(game, lambda s: s.count(lambda p: p == HIGHLIGHT, PROMPT) == 0,
                  "the level without the briefing", timeout=10.0)

    game.key("2")  # free camera
    game.hold("r", 1.0)  # up through the ceiling
    outside = wait_for_shot(
        game, lambda s: s.count(sky, (0, 0, 640, 160)) > 0.9 * 640 * 160,
        "sky over the upper third", timeout=10.0)
    lower = outside.count(grass, (0, 320, 640, 480))
    assert lower > 0.9 * 640 * 160, f"only {lower} grass pixels in the lower third"

    game.key("Escape")
    assert game.wait_for_exit() == 0


if __name__ == "__main__":
    sys.exit(harness.run(test, sys.argv[1], sys.argv[2]))
