# SPDX-License-Identifier: GPL-3.0-or-later
"""Collision in the real game, measured on the screen: the first mission's level is replaced by a
floor and a green board standing on it 3 units ahead of the mosquito (see board.py). The mosquito
walks onto the floor and into the board: its height must be the 0.15 of its radius and the board
one radius away. Then it backs off, flies into the board at full throttle and glides on against
it: again one radius away, however fast it came."""

import sys
import time

import board
import harness


def prepare(directory):
    board.install(directory, [("Creatures/mosquito.md2", "0,1,0"),
                              ("Rooms/livingroom_floor.md2", "0,0,0"),
                              ("Test/board.md2", "0,0,-3")])


def settle(game, seconds):
    time.sleep(seconds)
    return game.screenshot("settled")


def test(game):
    game.wait_for_output("Ready for OpenGL 2.0")
    game.wait_for_window()
    time.sleep(1.0)
    board.wait_for_level(game)
    game.key("Return")  # close the briefing: walking

    # Walking: down onto the floor, then on into the board.
    game.hold("w", 4.0)
    shot = settle(game, 1.5)
    distance, height, _ = board.measure(shot)
    assert abs(height - board.RADIUS) < 0.02, f"walking at height {height:.3f}"
    assert abs(distance - board.FOLLOW - board.RADIUS) < 0.025, \
        f"walked to {distance - board.FOLLOW:.3f} from the board"

    # Flying: back off, then full throttle into the board and glide on against it.
    near = shot.count(board.is_board)
    game.key("space")
    game.hold("s", 0.8)
    backed = settle(game, 0.5).count(board.is_board)
    assert backed < near / 2, f"backing off did not move away: {backed} board pixels of {near}"
    game.hold("w", 2.0)
    distance, height, _ = board.measure(settle(game, 2.0))  # the glide ends, the view is 45 again
    assert abs(distance - board.FOLLOW - board.RADIUS) < 0.025, \
        f"flew to {distance - board.FOLLOW:.3f} from the board"
    assert abs(height - board.RADIUS) < 0.02, f"flying at height {height:.3f}"

    game.key("Escape")
    assert game.wait_for_exit() == 0


if __name__ == "__main__":
    sys.exit(harness.run(test, sys.argv[1], sys.argv[2], prepare=prepare))
