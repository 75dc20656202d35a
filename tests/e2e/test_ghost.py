# SPDX-License-Identifier: GPL-3.0-or-later
"""The ghost of a mission's best run through the real binary: with a best run kept, the
mission shows a see-through mosquito where the run flew (here a path moved to hover just above
the mosquito's start), key 8 takes it away and brings it back, and the player is not moved by
it. See-through: where the ghost is drawn the picture changes by no more than its share of
the colour (0.4 of the ghost's, the rest the scene behind it)."""

import hashlib
import os
import shutil
import struct
import subprocess
import sys
import time

import campaign
import harness
import mission_play
from test_best_runs import autoplay, path_offset

SHARE = 0.4


def hover_path(path, lift):
    """Every point of the best run's path moved to where the mosquito stood before taking
    off (its lowest point), `lift` higher and to the side."""
    with open(path, "rb") as f:
        data = bytearray(f.read())
    at = path_offset(data)
    (count,) = struct.unpack_from("<I", data, at + 9)
    points = [struct.unpack_from("<ffff", data, at + 13 + 16 * i) for i in range(count)]
    _, x, y, z = min(points, key=lambda p: p[2])
    for i in range(count):
        seconds = struct.unpack_from("<f", data, at + 13 + 16 * i)[0]
        struct.pack_into("<ffff", data, at + 13 + 16 * i, seconds, x + lift, y + lift, z)
    body = bytes(data[:-64])
    with open(path, "wb") as f:
        f.write(body + hashlib.sha256(body).hexdigest().encode())


# Right of the mosquito, below the message line: where the ghost stands and the mosquito's own
# wings do not reach.
GHOST_SIDE = (400, 80, 640, 480)


def differing(a, b):
    x0, y0, x1, y1 = GHOST_SIDE
    return [(x, y) for y in range(y0, y1) for x in range(x0, x1) if a.pixel(x, y) != b.pixel(x, y)]


def test(binary, build_dir):
    mission = campaign.mission_files(build_dir)[0]
    kept = campaign.scratch_with_unlocked(build_dir, 0)
    try:
        assert len(autoplay(build_dir, kept)) == 1
        # Lifted and moved right, as the camera behind the mosquito sees it.
        hover_path(os.path.join(kept, "best", campaign.stem(mission) + ".zrp"), 0.15)

        def prepare(directory):
            shutil.copytree(os.path.join(kept, "best"), os.path.join(directory, "best"))

        game = harness.Game(binary, build_dir, prepare)
        try:
            mission_play.start_first_mission(game)
            game.key("Return")
            harness.wait_for_shot(game, lambda s: not mission_play.prompt_shown(s),
                                  "the level without the briefing")
            time.sleep(1.0)
            shown = game.screenshot("shown")
            game.key("8")
            time.sleep(0.5)
            hidden = game.screenshot("hidden")
            hidden_again = game.screenshot("hidden_again")
            game.key("8")
            time.sleep(0.5)
            shown_again = game.screenshot("shown_again")

            noise = len(differing(hidden, hidden_again))
            ghost = differing(shown, hidden)
            back = differing(shown_again, hidden)
            assert noise < 30, f"the scene beside the mosquito moves by itself: {noise} pixels"
            assert len(ghost) > 300, f"no ghost: {len(ghost)} pixels changed"
            assert len(back) > 300, f"the ghost did not come back: {len(back)} pixels changed"
            # Opaque, the ghost's own colours would replace the scene's; see-through, each
            # changed pixel keeps most of what was behind it.
            bound = 255 * SHARE + 8
            steep = [p for p in ghost if max(abs(a - b) for a, b in
                                             zip(shown.pixel(*p), hidden.pixel(*p))) > bound]
            assert len(steep) <= noise, f"{len(steep)} pixels changed beyond a see-through share"
            game.key("Escape")
            assert game.wait_for_exit() == 0
        finally:
            game.close()
    finally:
        shutil.rmtree(kept, ignore_errors=True)


if __name__ == "__main__":
    try:
        test(os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]))
        print("PASS")
        sys.exit(0)
    except (AssertionError, subprocess.CalledProcessError, subprocess.TimeoutExpired) as failure:
        print(f"FAIL: {failure}")
        sys.exit(1)
