# SPDX-License-Identifier: GPL-3.0-or-later
"""The real binary heard through OpenAL Soft's wave backend: flying the first mission to its key
location plays the victory jingle. The jingle is told from the mosquito's buzz (600 Hz and its
harmonics) by its own notes, E and G above the buzz (659 and 784 Hz)."""

import math
import sys
import time

import mission_play
from recording import run_recorded

JINGLE_NOTES = (659.25, 783.99)
RATE = 44100


def window(recording, frames=8192, settle=2048):
    """The next `frames` frames mixed from now on, both channels added."""
    left, right = recording.upcoming(frames, settle)
    return [(l + r) / 65536.0 for l, r in zip(left, right)]


def strength(mixed, frequency):
    """How strongly one frequency sounds in `mixed` (Goertzel)."""
    coefficient = 2 * math.cos(2 * math.pi * frequency / RATE)
    previous = before = 0.0
    for sample in mixed:
        previous, before = sample + coefficient * previous - before, previous
    power = previous * previous + before * before - coefficient * previous * before
    return math.sqrt(max(power, 0.0)) / len(mixed)


def notes(recording):
    mixed = window(recording)
    return sum(strength(mixed, f) for f in JINGLE_NOTES)


def test(game, recording):
    game.wait_for(lambda: recording.frames() > 0, what="the wave backend's recording")
    mission_play.start_first_mission(game)
    mission_play.take_off(game)
    game.wait_for_output("buzz 0")
    flying = notes(recording)

    # The first key location reached plays the jingle at once, in the frame that finishes the
    # level and unlocks the next: listen as soon as that shows, the jingle lasts 1.5 seconds.
    reached = lambda: "unlocked map" in game.lines()
    for _ in range(25):
        game.hold("w", 0.3)
        deadline = time.time() + 0.5
        while time.time() < deadline and not reached():
            time.sleep(0.01)
        if reached():
            break
    assert reached(), "never reached the windows"
    jingle = notes(recording)
    print(f"jingle notes while flying {flying:.5f}, after reaching the windows {jingle:.5f}")
    assert jingle > 0.002, f"no jingle heard: {jingle}"
    assert jingle > 5 * flying, f"the jingle's notes {jingle} against {flying} while flying"

    game.key("Escape")
    status = game.wait_for_exit()
    assert status == 0, f"exit status {status}"


if __name__ == "__main__":
    sys.exit(run_recorded(test, sys.argv[1], sys.argv[2],
                         prepare=mission_play.without_backdrop))
