# SPDX-License-Identifier: GPL-3.0-or-later
"""A mission played as a player plays it: START GAME, the first mission of the campaign, the
loading bar, the level behind its briefing, Enter, walking and flying with the keys, Delete
back to the main menu (the level is unloaded) and Esc. The first mission's level gets two
thousand extra eggs far below its floor, so that loading lasts long enough to be watched
whatever else the machine is doing."""

import os
import sys
import time

import harness
from harness import wait_for_shot

HIGHLIGHT = (153, 0, 0)    # menu cursor and loading bar
BAR_START = (225, 322, 250, 335)  # the part of the loading bar that is there from the start
EXTRA_OBJECTS = 2000


def prepare(directory):
    level = os.path.join(directory, "Data", "Level", "livingroom.txt")
    with open(level, "a") as out:
        for i in range(EXTRA_OBJECTS):
            out.write(f"\nSTART\nMODEL=Data/Models/Objects/egg.md2\n"
                      f"POSITION={i % 20},-50,{i // 20}\nEND\n")


def differing(a, b):
    """Fraction of sampled pixels that differ between two screenshots."""
    step = 8
    same = total = 0
    for y in range(0, a.height, step):
        for x in range(0, a.width, step):
            total += 1
            same += a.pixel(x, y) == b.pixel(x, y)
    return 1 - same / total


def is_bar(p):
    return p == HIGHLIGHT



def test(game):
    game.wait_for_output("Ready for OpenGL 2.0")
    game.wait_for_window()
    menu = wait_for_shot(game, lambda s: s.count(lambda p: p == HIGHLIGHT, (0, 220, 640, 245)) > 0,
                         "the main menu with START GAME under the cursor")

    game.key("Return")  # START GAME
    time.sleep(0.3)
    game.key("Return")  # the first mission of the campaign
    bar_area = (BAR_START[2] - BAR_START[0]) * (BAR_START[3] - BAR_START[1])
    loading = wait_for_shot(game, lambda s: s.count(is_bar, BAR_START) == bar_area,
                            "the loading bar")
    first_width = loading.count(is_bar, (0, 328, 640, 329))
    assert first_width >= 25, first_width

    # The level comes up behind the briefing: a picture of its own, no white left.
    level = wait_for_shot(game, lambda s: s.count(is_bar, BAR_START) < bar_area // 2
                          and differing(s, menu) > 0.8, "the level behind the briefing")
    assert level.count(lambda p: p == (255, 255, 255), (0, 0, 640, 100)) < 50
    colours = {level.pixel(x, y) for y in range(0, 480, 16) for x in range(0, 640, 16)}
    assert len(colours) > 40, f"only {len(colours)} colours: not a drawn level"

    # The briefing's last line, "PRESS ENTER TO CONTINUE", in the highlight colour.
    prompt = (0, 262, 640, 286)
    assert level.count(lambda p: p == HIGHLIGHT, prompt) > 100
    game.key("Return")  # close the briefing
    playing = wait_for_shot(game, lambda s: s.count(lambda p: p == HIGHLIGHT, prompt) == 0,
                            "the level without the briefing", timeout=10.0)

    game.hold("w", 0.6)  # walk
    time.sleep(0.2)
    walked = game.screenshot("walked")
    assert differing(walked, playing) > 0.2, "walking did not move the view"
    game.key("space")   # take off
    game.hold("w", 0.5)  # fly
    time.sleep(0.3)
    flown = game.screenshot("flown")
    assert differing(flown, walked) > 0.2, "flying did not move the view"

    before = game.lines().count("Garbage Collector at work ;-)")
    game.key("Delete")
    game.wait_for(lambda: game.lines().count("Garbage Collector at work ;-)") > before,
                  what="the level unload")
    back = wait_for_shot(game, lambda s: differing(s, menu) < 0.05, "the main menu again",
                         timeout=10.0)
    assert back.count(lambda p: p == HIGHLIGHT, (0, 220, 640, 245)) > 0

    game.key("Escape")
    status = game.wait_for_exit()
    assert status == 0, f"exit status {status}"


if __name__ == "__main__":
    sys.exit(harness.run(test, sys.argv[1], sys.argv[2], prepare=prepare))
