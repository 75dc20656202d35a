# SPDX-License-Identifier: GPL-3.0-or-later
"""The automated player wins every campaign mission from its objectives alone, on the content
as it is now (where the kept replays only hold for the content they were recorded on): in a
scratch copy of the content with the missions before it unlocked, it plays the mission to the
verdict accomplished, and the level-finished screen unlocks the next mission on disk."""

import os
import shutil
import subprocess
import sys

import campaign

ENVIRONMENT = dict(os.environ, ALSOFT_DRIVERS="null")


def check_mission(build_dir, number, missions):
    mission = missions[number - 1]
    directory = campaign.scratch_with_unlocked(build_dir, number)
    try:
        result = subprocess.run(
            [os.path.join(build_dir, "tests", "zumbrel_autoplay"), "--mission", str(number),
             "--record", os.path.join(directory, "play.zrp")],
            cwd=directory, capture_output=True, text=True, env=ENVIRONMENT, timeout=600)
        lines = [line for line in result.stdout.splitlines() if line.startswith("record:")]
        assert result.returncode == 0 and lines, \
            f"{mission}: status {result.returncode}, {lines}\n{result.stderr[-2000:]}"
        assert lines[0].startswith(f"record: mission={mission} verdict=accomplished "), lines[0]
        if number < len(missions):
            assert campaign.is_unlocked(directory, missions[number]), \
                f"{mission}: {missions[number]} was not unlocked"
        print(lines[0])
    finally:
        shutil.rmtree(directory, ignore_errors=True)


if __name__ == "__main__":
    build_dir = os.path.abspath(sys.argv[2])
    try:
        missions = campaign.mission_files(build_dir)
        for number in range(1, len(missions) + 1):
            check_mission(build_dir, number, missions)
        print("PASS")
        sys.exit(0)
    except (AssertionError, subprocess.TimeoutExpired, FileNotFoundError) as failure:
        print(f"FAIL: {failure}")
        sys.exit(1)
