# SPDX-License-Identifier: GPL-3.0-or-later
"""Without any sound device the game says so once and runs on silently: a mission is played,
the mosquito takes off and lands, the level is left and the game quits with status 0."""

import os
import sys
import time

import harness


def test(game):
    game.wait_for_output("Ready for OpenGL 2.0")
    lines = game.lines()
    assert any(line.startswith("OpenAL error: couldn't open device") for line in lines), lines
    assert "OpenAL context initialized" not in lines, lines
    game.wait_for_window()

    harness.wait_for_main_menu(game)
    game.key("Return")  # START GAME
    time.sleep(0.3)
    game.key("Return")  # the first mission
    # Without a device the jingles cannot be loaded; the level starts all the same.
    failed = "alut couldn't open file: Data/Sounds/status/dying_stereo_nnnn.wav"
    game.wait_for(lambda: any(line.startswith(failed) for line in game.lines()), timeout=60,
                  what="the level start")
    time.sleep(0.3)
    game.key("Return")  # close the briefing
    game.key("space", "space")  # take off and land
    game.wait_for_output("buzz 0")

    game.key("Delete")
    game.wait_for_output("Garbage Collector at work ;-)")
    game.key("Escape")
    status = game.wait_for_exit()
    assert status == 0, f"exit status {status}"


if __name__ == "__main__":
    os.environ["ALSOFT_DRIVERS"] = "no-such-backend"
    sys.exit(harness.run(test, sys.argv[1], sys.argv[2]))
