"""The human of the living room as a player meets it: the mosquito starts on the floor behind
the human, takes off and is noticed, and the human starts to turn round; in ZozudezeTime the
mosquito glides forward into the human's bite zone, and the human freezes (the picture of it
stays still, where a turning human would change it); when ZozudezeTime ends it moves again,
turns round and runs at the mosquito (the picture changes)."""

import os
import re
import sys
import time

import harness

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


# The picture away from the mosquito (centre) and the message lines (top): the human.
MOSQUITO = (200, 190, 440, 400)
MESSAGES_BELOW = 110


def changed(a, b):
    """Sampled pixels outside the mosquito and the messages that differ between two shots."""
    count = 0
    for y in range(MESSAGES_BELOW, a.height, 2):
        for x in range(0, a.width, 2):
            inside = MOSQUITO[0] <= x < MOSQUITO[2] and MOSQUITO[1] <= y < MOSQUITO[3]
            if not inside and a.pixel(x, y) != b.pixel(x, y):
                count += 1
    return count


def wait_for_shot(game, condition, what, timeout=30.0):
    deadline = time.time() + timeout
    while True:
        shot = game.screenshot("wait")
        if condition(shot):
            return shot
        if time.time() > deadline:
            raise AssertionError(f"never saw {what}")
        time.sleep(0.05)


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
    game.key("Return")
    wait_for_shot(game, lambda s: s.count(lambda p: p == HIGHLIGHT, PROMPT) == 0,
                  "the level without the briefing", timeout=10.0)
    time.sleep(0.5)  # walking: down on the floor
    # Flying, the mosquito is noticed and the human turns round; in ZozudezeTime it turns
    # slowly, and the mosquito glides into the bite zone from behind before it is seen.
    game.key("space", delay_ms=0)
    game.key("b", delay_ms=0)
    game.hold("w", 0.4)  # throttle up to 0.32, then the glide: about 0.8 units in all
    # Frozen: while ZozudezeTime lasts nothing of the human moves, not even slowly.
    time.sleep(1.5)
    first = game.screenshot("frozen1")
    time.sleep(1.5)
    later = game.screenshot("frozen2")
    assert changed(first, later) <= 20, \
        f"the human moved in ZozudezeTime inside its bite zone: {changed(first, later)} pixels"

    # ZozudezeTime ends: the human moves again, turns round and runs at the mosquito.
    game.key("b", delay_ms=0)
    time.sleep(0.3)
    awake = game.screenshot("awake1")
    time.sleep(1.0)
    turned = game.screenshot("awake2")
    assert changed(awake, turned) > 1000, \
        f"the human did not move after ZozudezeTime: {changed(awake, turned)} pixels"
    game.key("Escape")
    assert game.wait_for_exit() == 0


if __name__ == "__main__":
    sys.exit(harness.run(test, sys.argv[1], sys.argv[2], prepare=prepare))
