# SPDX-License-Identifier: GPL-3.0-or-later
"""The playthroughs kept in tests/replays/ still end as they were recorded: every campaign
mission won by its own replay and the first mission lost. Each is replayed in a fresh copy of
the content as shipped, where only the first mission is unlocked: a replay starts the mission
it names, whatever is unlocked, and leaves every file as it was.
Re-record them with tools/record_replays.py when content or movement changed on purpose; this
test only reads them."""

import os
import shutil
import subprocess
import sys

import campaign
from test_replay import closing_line, files_of

KEPT = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "replays")


def check_kept(binary, build_dir, mission, file_name, verdict):
    """Replays `file_name` and checks the mission it played, the verdict, and that no file of
    the game folder changed."""
    directory = campaign.scratch_with_unlocked(build_dir, 0)
    try:
        before = files_of(directory)
        result = subprocess.run([binary, "--replay", os.path.join(KEPT, file_name)],
                                cwd=directory, capture_output=True, text=True, timeout=600)
        assert result.returncode == 0, f"{file_name}: exit status {result.returncode}: {result.stderr}"
        line = closing_line(result.stdout.splitlines())
        assert line.startswith(f"replay: mission={mission} verdict={verdict} "), line
        assert files_of(directory) == before, f"{file_name}: the replay changed the game's files"
        print(f"{file_name}: {line}")
    finally:
        shutil.rmtree(directory, ignore_errors=True)


if __name__ == "__main__":
    binary, build_dir = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    try:
        missions = campaign.mission_files(build_dir)
        for mission in missions:
            check_kept(binary, build_dir, mission, f"win_{campaign.stem(mission)}.zrp", "accomplished")
        check_kept(binary, build_dir, missions[0], "lose_livingroom.zrp", "lost")
        print("PASS")
        sys.exit(0)
    except (AssertionError, subprocess.CalledProcessError, subprocess.TimeoutExpired,
            FileNotFoundError) as failure:
        print(f"FAIL: {failure}")
        sys.exit(1)
