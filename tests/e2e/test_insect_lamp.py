# SPDX-License-Identifier: GPL-3.0-or-later
"""The insect lamp in the real game. The lamp hangs at (1.5, 1, 0) and the mosquito starts at
the origin, inside the lamp's force box, and touches no key. Walking, it sinks faster than the
lamp lifts it, so the lamp drags it across the floor to below itself; hovering, it is pulled up
until it rests against the lamp. Its movement is measured on the screen by the green board ahead
of it (see board.py)."""

import sys
import time

import board
import harness


def prepare(directory):
    board.install(directory, [("Creatures/mosquito.md2", "0,1,0"),
                              ("Rooms/livingroom_floor.md2", "0,0,0"),
                              ("Objects/zapper.md2", "1.5,1,0"),
                              ("Test/board.md2", "0,0,-3")])


def settled(game, name, done, timeout=15.0):
    """The mosquito's height and x once `done(height, x)` holds, or the last ones measured."""
    deadline = time.time() + timeout
    while True:
        _, height, x = board.measure(game.screenshot(name))
        if done(height, x) or time.time() > deadline:
            return height, x
        time.sleep(0.2)


def test(game):
    game.wait_for_output("Ready for OpenGL 2.0")
    game.wait_for_window()
    time.sleep(1.0)
    board.wait_for_level(game)
    game.key("Return")  # close the briefing: walking
    # How fast the drag goes depends on the frame rate the machine gives: watch until the
    # mosquito has settled rather than for a fixed time.
    height, x = settled(game, "walking", lambda h, x: abs(h - board.RADIUS) < 0.02
                        and abs(x - 1.5) < 0.1)
    assert abs(height - board.RADIUS) < 0.02, f"walking at height {height:.3f}"
    assert abs(x - 1.5) < 0.1, f"dragged only to x = {x:.3f}, not below the lamp"

    game.key("space")  # hovering: nothing but the lamp moves it now
    # Resting against the lamp costs blood as any collision with a world force object does, so
    # look as soon as it is up rather than after it has been against the lamp for long.
    height, x = settled(game, "hovering", lambda h, x: h > 0.5)
    # Drawn up towards the lamp, and held off it by the lamp's own shape.
    assert height > 0.5, f"only up to {height:.3f} towards the lamp at height 1"
    assert height < 1.0 - board.RADIUS + 0.02, f"at height {height:.3f}: inside the lamp"
    assert abs(x - 1.5) < 0.1, f"pulled aside to x = {x:.3f}"

    game.key("Escape")
    assert game.wait_for_exit() == 0


if __name__ == "__main__":
    sys.exit(harness.run(test, sys.argv[1], sys.argv[2], prepare=prepare))
