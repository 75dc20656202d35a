# SPDX-License-Identifier: GPL-3.0-or-later
"""The real binary heard through OpenAL Soft's wave backend: in the first mission the
mosquito's buzz starts on take-off and stops on landing. Creatures may call now and then, so
the buzz is told from the rest by how much louder the mix is while it plays."""

import sys
import time

import harness
from recording import run_recorded

HEARD = 0.01


def test(game, recording):
    game.wait_for_output("OpenAL context initialized")
    assert not any("couldn't" in line for line in game.lines()), game.lines()
    game.wait_for_window()
    game.wait_for(lambda: recording.frames() > 0, what="the wave backend's recording")

    harness.wait_for_main_menu(game)
    game.key("Return")  # START GAME
    time.sleep(0.3)
    game.key("Return")  # the first mission
    # The status jingles are the last thing the level start loads.
    game.wait_for_output("sound loaded: Data/Sounds/status/dying_stereo_nnnn.wav", timeout=60)
    time.sleep(0.3)
    game.key("Return")  # close the briefing
    time.sleep(0.3)
    walking = sum(recording.listen())

    game.key("space")
    game.wait_for_output("buzz 0")
    left, right = recording.listen()
    assert left > HEARD and right > HEARD, f"no buzz after take-off: ({left}, {right})"
    assert left + right > 4 * walking, f"flying {left + right} against walking {walking}"

    game.key("space")  # land
    time.sleep(0.2)
    landed = sum(recording.listen())
    assert 4 * landed < left + right, f"still heard {landed} after landing"
    print(f"loudness walking {walking:.4f}, flying {left + right:.4f}, landed {landed:.4f}")

    game.key("Escape")
    status = game.wait_for_exit()
    assert status == 0, f"exit status {status}"


if __name__ == "__main__":
    sys.exit(run_recorded(test, sys.argv[1], sys.argv[2]))
