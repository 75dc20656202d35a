# SPDX-License-Identifier: GPL-3.0-or-later
"""The first campaign mission lost as a player loses it: take off, turn towards the awake
human with the arrow keys, steering by the picture, and fly into it. The game-over overlay
comes up, and RESTART brings the level back behind its briefing."""

import sys
import time

import harness
import mission_play
from harness import wait_for_shot
from mission_play import line_band

CURSOR = (77, 0, 0)  # 0.3 red: the game-over overlay's cursor
RESTART = 320
MAIN_MENU = 360


def is_shirt(p):
    """The human's red shirt, however it is lit."""
    return p[0] > 60 and p[0] > 2 * p[1] + 25 and p[0] > 2 * p[2] + 25


def cursor_on(shot, y):
    near = lambda p: abs(p[0] - CURSOR[0]) <= 1 and p[1] == 0 and p[2] == 0
    return shot.count(near, line_band(y)) > 30


def game_over(shot):
    """RESTART (line 320) or MAIN MENU (line 360) under the cursor: a forward key that was
    still pressed when the overlay came up moves the cursor like any menu key."""
    return cursor_on(shot, RESTART) or cursor_on(shot, MAIN_MENU)


def shirt_centre(shot):
    """Mean column of the human's red shirt in the view (below the gauge), or None."""
    columns = [x for y in range(64, 480, 4) for x in range(0, 640, 4) if is_shirt(shot.pixel(x, y))]
    return sum(columns) / len(columns) if len(columns) >= 10 else None


def turn(game, key, seconds):
    game.focus()
    game.xdotool("keydown", key)
    time.sleep(seconds)
    game.xdotool("keyup", key)


def test(game):
    mission_play.start_first_mission(game)
    mission_play.take_off(game)
    # From the start the human stands about 58 degrees to the right of straight ahead; the
    # flight turns at 35 degrees per second. Turn most of the way, then steer by what the
    # screen shows: the shirt kept in the middle, forward taps until the overlay is up.
    turn(game, "Right", 40.0 / 35.0)
    for _ in range(60):
        shot = game.screenshot("flight")
        if game_over(shot):
            break
        centre = shirt_centre(shot)
        if centre is None:
            turn(game, "Right", 0.1)
        elif abs(centre - 320) > 25:
            turn(game, "Right" if centre > 320 else "Left", min(0.2, abs(centre - 320) / 400))
        else:
            game.hold("w", 0.3)
        time.sleep(0.4)
    else:
        raise AssertionError("never flew into the human")

    if not cursor_on(game.screenshot("over"), RESTART):
        game.key("w")
    wait_for_shot(game, lambda s: cursor_on(s, RESTART), "RESTART under the cursor",
                  timeout=10.0)
    before = game.lines().count("Garbage Collector at work ;-)")
    game.key("Return")  # RESTART
    game.wait_for_output("restart")
    game.wait_for_output("here")
    game.wait_for(lambda: game.lines().count("Garbage Collector at work ;-)") > before,
                  what="the level unload")
    shot = wait_for_shot(game, mission_play.prompt_shown, "the level again behind its briefing",
                         timeout=60.0)
    assert not game_over(shot)

    game.key("Escape")
    status = game.wait_for_exit()
    assert status == 0, f"exit status {status}"


if __name__ == "__main__":
    sys.exit(harness.run(test, sys.argv[1], sys.argv[2]))
