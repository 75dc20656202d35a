# SPDX-License-Identifier: GPL-3.0-or-later
"""The game opens its window, reports OpenGL 2.0, clears a stale error log, and Esc quits
with status 0, closing its sound device on the way out."""

import os
import sys

import harness


def leave_stale_error_log(directory):
    with open(os.path.join(directory, "error.txt"), "w") as stale:
        stale.write("ERROR1(LevelLoader): from an earlier run\n")


def test(game):
    game.wait_for_output("Ready for OpenGL 2.0")
    game.wait_for_window()
    shot = game.screenshot("start")
    assert (shot.width, shot.height) == (640, 480), (shot.width, shot.height)
    assert not os.path.exists(game.file("error.txt")), "stale error.txt survived the start"
    game.key("Escape")
    status = game.wait_for_exit()
    assert status == 0, f"exit status {status}"
    unclosed = [line for line in game.lines() if "device not closed" in line]
    assert not unclosed, unclosed


if __name__ == "__main__":
    sys.exit(harness.run(test, sys.argv[1], sys.argv[2], prepare=leave_stale_error_log))
