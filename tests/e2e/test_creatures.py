# SPDX-License-Identifier: GPL-3.0-or-later
"""The human of the living room as a player meets it: the mosquito starts on the floor behind
the human, takes off and is noticed, and the human starts to turn round; in ZozudezeTime the
mosquito glides forward into the human's bite zone, and the human freezes (the picture of it
stays still, where a turning human would change it) while the mosquito sucks (the blood gauge
grows); the mosquito flies back out of the bite zone (the gauge stops growing) before
ZozudezeTime ends, so that the waking human does not swat it at once; then the human moves
again, turns round, runs at the mosquito and swats it (game over)."""

import os
import re
import sys
import time

import harness
from harness import wait_for_shot

HIGHLIGHT = (153, 0, 0)
PROMPT = (0, 262, 640, 286)
# Behind the human, which stands at 2.6, 0, 0.2 looking along -z: on the floor a little more
# than a unit from it (a walking mosquito is noticed within one unit) and 0.3 units behind its
# force box, which reaches 0.63 behind it.
START = "3.0,1.2,1.13"


def prepare(directory):
    level = os.path.join(directory, "Data", "Level", "livingroom.txt")
    with open(level) as source:
        text = source.read()
    text = re.sub(r"(ISPLAYER\nPOSITION=)[^\n]*", r"\g<1>" + START, text, count=1)
    with open(level, "w") as out:
        out.write(text)


# The picture away from the mosquito (centre, with its antennae) and the message lines (top):
# the human.
MOSQUITO = (200, 150, 440, 400)
MESSAGES_BELOW = 110
# The human is dark (jeans, shoes) in a bright room. The sky seen through the windows is bright
# too, and its clouds drift even in ZozudezeTime, and the motion blur's trail still shifts
# shades a little: only a pixel turning from dark to bright or back is the human moving.
DARK, BRIGHT = 70, 130


def changed(a, b):
    """Sampled pixels outside the mosquito and the messages that are dark in one shot and
    bright in the other: how much of the human's picture moved between two shots."""
    count = 0
    for y in range(MESSAGES_BELOW, a.height, 2):
        for x in range(0, a.width, 2):
            if MOSQUITO[0] <= x < MOSQUITO[2] and MOSQUITO[1] <= y < MOSQUITO[3]:
                continue
            lighter, darker = sorted((max(a.pixel(x, y)), max(b.pixel(x, y))), reverse=True)
            if darker < DARK and lighter > BRIGHT:
                count += 1
    return count


# The blood gauge: a bar 160 pixels wide from 60 pixels left, rows 40 to 54, filled 1.6
# pixels per unit of blood by a redder layer over a faint frame.
GAUGE_LEFT, GAUGE_WIDTH, GAUGE_ROW = 60, 160, 47


def redness(pixel):
    return pixel[0] - (pixel[1] + pixel[2]) / 2


def blood_grown(before, after):
    """Gauge columns that turned markedly redder between two shots: where the blood bar grew.
    The scene behind the gauge may change a little (the clouds), never by turning red."""
    return [x for x in range(GAUGE_LEFT, GAUGE_LEFT + GAUGE_WIDTH)
            if redness(after.pixel(x, GAUGE_ROW)) - redness(before.pixel(x, GAUGE_ROW)) > 20]


def game_over(shot):
    """The red game-over overlay lies over the green floor."""
    r, g, _ = shot.pixel(320, 440)
    return r > g + 60



def test(game):
    game.wait_for_output("Ready for OpenGL 2.0")
    game.wait_for_window()
    wait_for_shot(game, lambda s: s.count(lambda p: p == HIGHLIGHT, (0, 220, 640, 245)) > 0,
                  "the main menu")
    game.key("Return")  # START GAME
    time.sleep(0.3)
    game.key("Return")  # the living room
    wait_for_shot(game, lambda s: s.count(lambda p: p == HIGHLIGHT, PROMPT) > 100,
                  "the briefing", timeout=60.0)
    game.key("5")  # no banking
    game.key("6")  # a fixed view: flying forward moves only while the key is held, no glide
    game.key("Return")
    wait_for_shot(game, lambda s: s.count(lambda p: p == HIGHLIGHT, PROMPT) == 0,
                  "the level without the briefing", timeout=10.0)
    time.sleep(0.5)  # walking: down on the floor
    # Flying, the mosquito is noticed and the human turns round; in ZozudezeTime it turns
    # slowly, and the mosquito glides into the bite zone from behind before it is seen.
    game.key("space", delay_ms=0)
    game.key("b", delay_ms=0)
    before = game.screenshot("slowed", quick=True)
    # Short pushes forward until the gauge shows the mosquito sucking: how far one push goes
    # depends on the frame rate the machine gives, so the test watches rather than times it.
    sucking = None
    for push in range(12):
        game.hold("w", 0.05)
        time.sleep(0.3)
        shot = game.screenshot(f"push{push}", quick=True)
        if len(blood_grown(before, shot)) >= 1:
            sucking = shot
            break
    assert sucking is not None, "the mosquito never sucked in the bite zone"
    # Frozen: while ZozudezeTime lasts nothing of the human moves, not even slowly, and the
    # mosquito sucks: the blood bar grows by 1.6 pixels per unit, two units a second. The
    # ZozudezeTime budget is short: quick shots, taken first and compared afterwards.
    # The frozen human finishes the step to its rest frame, which in ZozudezeTime takes a second
    # or two: from then on nothing of it may move.
    first = game.screenshot("resting", quick=True)
    for attempt in range(6):
        time.sleep(0.5)
        shot = game.screenshot(f"resting{attempt}", quick=True)
        at_rest = changed(first, shot) <= 20
        first = shot
        if at_rest:
            break
    time.sleep(1.0)
    later = game.screenshot("frozen2", quick=True)
    # Back out of the bite zone before ZozudezeTime ends: the waking human would swat a
    # mosquito in its bite zone at once. Out of it the sucking stops; the blood bar would grow
    # by a column or two between shots 0.6 seconds apart. The motion blur's trail of the move
    # may still change the picture behind the gauge at first.
    game.hold("s", 0.3)
    previous = game.screenshot("out", quick=True)
    settled = None
    for attempt in range(4):
        time.sleep(0.6)
        shot = game.screenshot(f"out{attempt}", quick=True)
        grown = blood_grown(previous, shot)
        if not grown:
            settled = shot
            break
        previous = shot
    assert settled is not None, f"the mosquito sucked outside the bite zone: columns {grown}"
    assert not game_over(settled), "swatted in ZozudezeTime"
    # ZozudezeTime ends: the human moves again, turns round, runs at the mosquito and swats it.
    game.key("b", delay_ms=0)

    assert changed(first, later) <= 20, \
        f"the human moved in ZozudezeTime inside its bite zone: {changed(first, later)} pixels"
    grown = blood_grown(first, later)
    assert len(grown) >= 2 and grown == list(range(grown[0], grown[0] + len(grown))), \
        f"the blood gauge did not grow while sucking: columns {grown}"
    wait_for_shot(game, game_over, "the waking human swatting the mosquito")
    game.key("Escape")
    assert game.wait_for_exit() == 0


if __name__ == "__main__":
    sys.exit(harness.run(test, sys.argv[1], sys.argv[2], prepare=prepare))
