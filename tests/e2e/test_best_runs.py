# SPDX-License-Identifier: GPL-3.0-or-later
"""Best runs through the real binary: a win in play keeps the mission's best run in the game
folder (best/<mission>.zrp, an ordinary replay with the path and time of the run), a slower win
leaves it, a faster one replaces it, a loss and a replay write nothing; the campaign list shows
the best time beside the mission's name, and its watch key plays the best run and comes back
to the list, writing nothing."""

import hashlib
import os
import shutil
import struct
import subprocess
import sys
import time

import campaign
import harness
from test_replay import closing_line, files_of

ENVIRONMENT = dict(os.environ, ALSOFT_DRIVERS="null")
HIGHLIGHT = (153, 0, 0)


def path_offset(data):
    """Where the best run's path record starts in a replay file, or None without one."""
    at = 20
    (length,) = struct.unpack_from("<H", data, at)
    at += 2 + length + 64
    (length,) = struct.unpack_from("<H", data, at)  # the options
    at += 2 + length
    while data[at] == ord("F"):
        (count,) = struct.unpack_from("<I", data, at + 9)
        at += 13 + 18 * count
    return at if data[at] == ord("P") else None


def best_seconds(path):
    with open(path, "rb") as f:
        data = f.read()
    at = path_offset(data)
    assert at is not None, f"{path} has no path"
    return struct.unpack_from("<d", data, at + 1)[0]


def set_best_seconds(path, seconds):
    """Rewrites the kept time, with a checksum that fits, as a run of that time would be."""
    with open(path, "rb") as f:
        data = bytearray(f.read())
    struct.pack_into("<d", data, path_offset(data) + 1, seconds)
    body = bytes(data[:-64])
    with open(path, "wb") as f:
        f.write(body + hashlib.sha256(body).hexdigest().encode())


def autoplay(build_dir, directory, lose=False):
    result = subprocess.run(
        [os.path.join(build_dir, "tests", "zumbrel_autoplay"), "--mission", "1",
         "--record", os.path.join(directory, "play.zrp")] + (["--lose"] if lose else []),
        cwd=directory, capture_output=True, text=True, env=ENVIRONMENT, timeout=600)
    assert result.returncode == 0, f"autoplay: {result.returncode}\n{result.stderr[-2000:]}"
    return [l for l in result.stdout.splitlines() if l.startswith("best run:")]


def check_keeping(build_dir, mission):
    directory = campaign.scratch_with_unlocked(build_dir, 0)
    best = os.path.join(directory, "best", campaign.stem(mission) + ".zrp")
    try:
        assert autoplay(build_dir, directory, lose=True) == []
        assert not os.path.exists(os.path.join(directory, "best")), "a loss kept a best run"

        kept = autoplay(build_dir, directory)
        assert len(kept) == 1 and kept[0].startswith(f"best run: mission={mission} time="), kept
        first = best_seconds(best)
        assert 0.0 < first < 600.0, first

        # A best run faster than the player's: the next win is slower and changes nothing.
        set_best_seconds(best, first / 4)
        with open(best, "rb") as f:
            faster = f.read()
        assert autoplay(build_dir, directory) == []
        with open(best, "rb") as f:
            assert f.read() == faster, "a slower win replaced the best run"

        # A slower best run is replaced by the next win.
        set_best_seconds(best, first + 100.0)
        assert len(autoplay(build_dir, directory)) == 1
        assert best_seconds(best) == first

        # The best run is an ordinary replay: it wins its mission and writes nothing.
        before = files_of(directory)
        result = subprocess.run([os.path.join(build_dir, "zumbrel"), "--replay", best],
                                cwd=directory, capture_output=True, text=True,
                                env=ENVIRONMENT, timeout=600)
        assert result.returncode == 0, result.stderr
        line = closing_line(result.stdout.splitlines())
        assert line.startswith(f"replay: mission={mission} verdict=accomplished "), line
        assert files_of(directory) == before, "the replay of the best run changed files"
        return directory
    except BaseException:
        shutil.rmtree(directory, ignore_errors=True)
        raise


def game_files(directory):
    """The game folder's files without the screenshots this test takes there."""
    return {k: v for k, v in files_of(directory).items() if not k.endswith(".png")}


def first_entry_ink(binary, build_dir, best_from):
    """Highlighted pixels on the campaign list's first line, with the best runs of `best_from`
    (or none); with them, also watches the best run and checks the way back to the list."""
    def prepare(directory):
        if best_from is not None:
            shutil.copytree(os.path.join(best_from, "best"), os.path.join(directory, "best"))

    game = harness.Game(binary, build_dir, prepare)
    try:
        game.wait_for_output("Ready for OpenGL 2.0")
        game.wait_for_window()
        harness.wait_for_main_menu(game)
        game.key("Return")  # START GAME
        band = (0, 222, 640, 246)
        harness.wait_for_shot(game, lambda s: s.count(lambda p: p == HIGHLIGHT, band) > 0,
                              "the campaign list")
        time.sleep(0.3)
        ink = game.screenshot("list").count(lambda p: p == HIGHLIGHT, band)
        if best_from is not None:
            before = game_files(game.directory)
            game.key("v")
            harness.wait_for_shot(game, lambda s: s.count(lambda p: p == HIGHLIGHT, band) == 0,
                                  "the best run playing", timeout=30.0)
            harness.wait_for_shot(game, lambda s: s.count(lambda p: p == HIGHLIGHT, band) == ink,
                                  "the list again after the best run", timeout=120.0)
            after = game_files(game.directory)
            changed = sorted(k for k in set(before) | set(after) if before.get(k) != after.get(k))
            assert not changed, f"watching the best run changed {changed}"
        game.key("Escape")
        assert game.wait_for_exit() == 0
        return ink
    finally:
        game.close()


def test(binary, build_dir):
    mission = campaign.mission_files(build_dir)[0]
    directory = check_keeping(build_dir, mission)
    try:
        plain = first_entry_ink(binary, build_dir, None)
        with_time = first_entry_ink(binary, build_dir, directory)
        assert with_time > plain + 20, f"no best time beside the name: {plain} vs {with_time}"
    finally:
        shutil.rmtree(directory, ignore_errors=True)


if __name__ == "__main__":
    try:
        test(os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]))
        print("PASS")
        sys.exit(0)
    except (AssertionError, subprocess.CalledProcessError, subprocess.TimeoutExpired) as failure:
        print(f"FAIL: {failure}")
        sys.exit(1)
