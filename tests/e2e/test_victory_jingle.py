"""The real binary heard through OpenAL Soft's wave backend: flying the first mission to its key
location plays the victory jingle. The jingle is told from the mosquito's buzz (600 Hz and its
harmonics) by its own notes, E and G above the buzz (659 and 784 Hz)."""

import math
import os
import struct
import sys
import tempfile
import time

import harness
import mission_play
from recording import Recording

JINGLE_NOTES = (659.25, 783.99)
RATE = 44100


def window(recording, frames=8192, settle=2048):
    """The next `frames` frames mixed from now on, both channels added."""
    start = recording.frames() + settle
    deadline = time.time() + 60.0
    while recording.frames() < start + frames:
        if time.time() > deadline:
            raise AssertionError("the recording stopped growing")
        time.sleep(0.02)
    with open(recording.path, "rb") as f:
        f.seek(recording._data_offset() + 4 * start)
        raw = f.read(4 * frames)
    samples = struct.unpack(f"<{len(raw) // 2}h", raw)
    return [(samples[i] + samples[i + 1]) / 65536.0 for i in range(0, len(samples) - 1, 2)]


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
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(tempfile.mkdtemp(prefix="zumbrel-wave-"), "game.wav")
    os.environ["ALSOFT_DRIVERS"] = "wave"
    os.environ["ALSOFT_CONF"] = os.path.join(here, "..", "support", "wave-backend.conf")
    os.environ["ALSOFT_WAVE_OUT"] = out
    try:
        status = harness.run(lambda game: test(game, Recording(out)), sys.argv[1], sys.argv[2],
                             prepare=mission_play.without_backdrop)
    finally:
        if os.path.exists(out):
            os.remove(out)
        os.rmdir(os.path.dirname(out))
    sys.exit(status)
