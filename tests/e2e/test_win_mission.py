# SPDX-License-Identifier: GPL-3.0-or-later
"""The first campaign mission won as a player wins it: take off with the mouse, fly straight
ahead with the forward key to the key location before the windows, see the level-finished
overlay, and find the next mission unlocked in the mission file on disk and in the campaign
list, where the cursor now reaches it."""

import sys
import time

import harness
import mission_play
from harness import wait_for_shot
from mission_play import HIGHLIGHT, line_band

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
GREY = (102, 102, 102)  # a locked campaign mission


def count(shot, colour, y):
    return shot.count(lambda p: p == colour, line_band(y))


def test(game):
    mission_play.start_first_mission(game)
    mission_play.take_off(game)
    mission_play.fly_until(game, lambda: "unlocked map" in game.lines(),
                           "reaching the windows")

    # "*WELL DONE! STILL THIRSTY?*" and "START NEXT LEVEL" under the cursor.
    done = wait_for_shot(game, lambda s: count(s, HIGHLIGHT, 280) > 50,
                         "the level-finished overlay", timeout=10.0)
    assert count(done, WHITE, 240) > 50
    with open(game.file("Data/Mission/kitchen.txt")) as mission:
        assert "\nUNLOCKED\n" in mission.read(), "the kitchen was not unlocked on disk"

    game.key("s")       # MAIN MENU
    game.key("Return")
    wait_for_shot(game, lambda s: s.pixel(4, 4) == WHITE and count(s, HIGHLIGHT, 240) > 0,
                  "the main menu")
    game.key("Return")  # START GAME: the campaign list
    listing = wait_for_shot(game, lambda s: count(s, HIGHLIGHT, 240) > 0 and
                            count(s, BLACK, 280) > 50, "the campaign list")
    assert count(listing, GREY, 280) == 0, "the kitchen is still drawn locked"
    assert count(listing, GREY, 320) > 50, "the bedroom should still be locked"
    game.key("s")
    wait_for_shot(game, lambda s: count(s, HIGHLIGHT, 280) > 50,
                  "the cursor on the unlocked kitchen", timeout=10.0)

    game.key("Escape")
    status = game.wait_for_exit()
    assert status == 0, f"exit status {status}"


if __name__ == "__main__":
    sys.exit(harness.run(test, sys.argv[1], sys.argv[2],
                         prepare=mission_play.without_backdrop))
