# SPDX-License-Identifier: GPL-3.0-or-later
"""Losing focus pauses: in flight, the pointer leaves the window (without a window manager
the keyboard goes with it) and the pause overlay comes up; it stays when the pointer comes
back, and Enter on CONTINUE resumes."""

import sys
import time

import harness
from harness import wait_for_shot
from mission_play import HIGHLIGHT, start_first_mission, take_off


def cursor_pixels(shot):
    return shot.count(lambda p: p == HIGHLIGHT, (0, 0, 640, 480))


def test(game):
    start_first_mission(game)
    take_off(game)
    wait_for_shot(game, lambda s: cursor_pixels(s) < 20, "the level without an overlay")
    game.xdotool("mousemove", "900", "700")  # out of the 640 x 480 window at the top left
    wait_for_shot(game, lambda s: cursor_pixels(s) > 100, "the pause overlay")
    game.focus()
    time.sleep(1.0)
    assert cursor_pixels(game.screenshot("back")) > 100, "the pause ended by itself"
    game.key("Return")  # CONTINUE
    wait_for_shot(game, lambda s: cursor_pixels(s) < 20, "the level running again")
    game.key("Escape")
    assert game.wait_for_exit() == 0


if __name__ == "__main__":
    sys.exit(harness.run(test, sys.argv[1], sys.argv[2]))
