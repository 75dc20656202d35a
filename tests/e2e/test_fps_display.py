# SPDX-License-Identifier: GPL-3.0-or-later
"""F2 draws the white frame-rate text at the top right of the window, over the menu, and the
run's performance report "Performance.txt" appears; F2 again takes the text away."""

import os
import sys
import time

import harness

# The text ends 60 pixels from the right edge with its baseline 60 pixels below the top.
TEXT_BOX = (640 - 60 - 120, 60 - 18, 640 - 60, 60 + 4)
RIGHT_MARGIN = (640 - 60 + 1, 60 - 18, 640, 60 + 4)
LEFT_BOX = (60, 60 - 18, 60 + 120, 60 + 4)


def white(pixel):
    return min(pixel) >= 250


def new_white(before, after, box):
    """Pixels of the box that are white in `after` but were not in `before`."""
    x0, y0, x1, y1 = box
    return sum(1 for y in range(y0, y1) for x in range(x0, x1)
               if white(after.pixel(x, y)) and not white(before.pixel(x, y)))


def test(game):
    game.wait_for_output("Ready for OpenGL 2.0")
    game.wait_for_window()
    time.sleep(1.0)
    before = game.screenshot("before")
    assert not os.path.exists(game.file("Performance.txt")), "report written before F2"
    box_pixels = (TEXT_BOX[2] - TEXT_BOX[0]) * (TEXT_BOX[3] - TEXT_BOX[1])
    assert before.count(white, TEXT_BOX) < box_pixels, \
        "the top right of the menu is plain white: white text cannot show there"

    game.key("F2")
    time.sleep(1.0)
    shown = game.screenshot("fps")
    text_pixels = new_white(before, shown, TEXT_BOX)
    assert text_pixels >= 30, f"no FPS text at the top right ({text_pixels} new white pixels)"
    assert new_white(before, shown, RIGHT_MARGIN) == 0, "text runs into the right margin"
    assert new_white(before, shown, LEFT_BOX) == 0, "text on the left: not right-aligned"

    report = game.file("Performance.txt")
    game.wait_for(lambda: os.path.exists(report) and "Average fps: " in open(report).read(),
                  timeout=20.0, what="Performance.txt")
    with open(report) as text:
        lines = text.read()
    assert "Game resolution: 640 * 480" in lines, lines

    game.key("F2")
    time.sleep(1.0)
    hidden = new_white(before, game.screenshot("after"), TEXT_BOX)
    assert hidden == 0, f"FPS text still drawn after the second F2 ({hidden} pixels)"

    game.key("Escape")
    assert game.wait_for_exit() == 0


if __name__ == "__main__":
    sys.exit(harness.run(test, sys.argv[1], sys.argv[2]))
