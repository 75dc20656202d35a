# SPDX-License-Identifier: GPL-3.0-or-later
"""Rebinding through the options screen, kept between runs: forward moves from w to z on the
options screen, the game quits, and in the next runs (recorded, so that each ends by printing
where the mosquito is) holding w in flight leaves it where it hovers and holding z flies it."""

import math
import os
import re
import shutil
import sys
import tempfile
import time

import harness
from mission_play import start_first_mission, take_off

POSITION = re.compile(r"position=(-?[\d.]+),(-?[\d.]+),(-?[\d.]+)")


def rebind_forward(binary, build_dir, config):
    game = harness.Game(binary, build_dir, config_home=config)
    try:
        game.wait_for_window()
        harness.wait_for_main_menu(game)
        game.key("s", "s", "s", "s", "Return")  # OPTIONS
        time.sleep(0.3)
        game.key("Return")  # FORWARD: waits for a key
        time.sleep(0.3)
        game.key("z")
        options = os.path.join(config, "zumbrel", "options.txt")
        game.wait_for(lambda: os.path.exists(options) and "FORWARD=z\n" in open(options).read(),
                      what="FORWARD=z in the options file")
        game.key("Escape")
        assert game.wait_for_exit() == 0
    finally:
        game.close()


def fly_holding(binary, build_dir, config, key):
    """Where the mosquito ends after a take-off and `key` held for a second (None: no key)."""
    folder = tempfile.mkdtemp(prefix="zumbrel-keys-")
    game = harness.Game(binary, build_dir, config_home=config,
                        args=["--record", os.path.join(folder, "flight.zrp")])
    try:
        start_first_mission(game)
        take_off(game)
        if key:
            game.hold(key, 1.0)
        else:
            time.sleep(1.0)
        game.key("Escape")
        assert game.wait_for_exit() == 0
        line = [l for l in game.lines() if l.startswith("record:")][-1]
        return tuple(float(v) for v in POSITION.search(line).groups())
    finally:
        game.close()
        shutil.rmtree(folder, ignore_errors=True)


def main(binary, build_dir):
    config = tempfile.mkdtemp(prefix="zumbrel-config-")
    try:
        rebind_forward(binary, build_dir, config)
        hover = fly_holding(binary, build_dir, config, None)
        old = fly_holding(binary, build_dir, config, "w")
        new = fly_holding(binary, build_dir, config, "z")
        flat = lambda a, b: math.hypot(a[0] - b[0], a[2] - b[2])
        print(f"hover {hover}, w {old}, z {new}")
        assert flat(old, hover) < 1.0, f"w still moves the mosquito: {old} against {hover}"
        assert flat(new, hover) > 3.0, f"z does not fly forward: {new} against {hover}"
        print("PASS")
        return 0
    except AssertionError as failure:
        print(f"FAIL: {failure}")
        return 1
    finally:
        shutil.rmtree(config, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
