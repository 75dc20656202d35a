"""The playthroughs kept in tests/replays/ still end as they were recorded: every campaign
mission won by its own replay, which unlocks the next mission in a scratch copy of the mission
files, and the first mission lost, which unlocks nothing. Each replay starts from a copy of the
content in which the missions before it are unlocked, as the automated player recorded it.
Re-record them with tools/record_replays.py when content or movement changed on purpose; this
test only reads them."""

import os
import shutil
import subprocess
import sys

import campaign
from test_replay import closing_line

KEPT = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "replays")


def check_kept(binary, build_dir, number, file_name, verdict):
    """Replays `file_name` on mission `number` (from 1) and checks the verdict, and that the
    next mission is unlocked afterwards exactly when the mission was won."""
    missions = campaign.mission_files(build_dir)
    mission = missions[number - 1]
    directory = campaign.scratch_with_unlocked(build_dir, number)
    try:
        following = missions[number] if number < len(missions) else None
        if following is not None:
            assert not campaign.is_unlocked(directory, following)
        result = subprocess.run([binary, "--replay", os.path.join(KEPT, file_name)],
                                cwd=directory, capture_output=True, text=True, timeout=600)
        assert result.returncode == 0, f"{file_name}: exit status {result.returncode}: {result.stderr}"
        line = closing_line(result.stdout.splitlines())
        assert line.startswith(f"replay: mission={mission} verdict={verdict} "), line
        if following is not None:
            unlocked = campaign.is_unlocked(directory, following)
            assert unlocked == (verdict == "accomplished"), \
                f"{file_name}: {following} unlocked is {unlocked}"
        print(f"{file_name}: {line}")
    finally:
        shutil.rmtree(directory, ignore_errors=True)


if __name__ == "__main__":
    binary, build_dir = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    try:
        missions = campaign.mission_files(build_dir)
        for number, mission in enumerate(missions, start=1):
            check_kept(binary, build_dir, number, f"win_{campaign.stem(mission)}.zrp", "accomplished")
        check_kept(binary, build_dir, 1, "lose_livingroom.zrp", "lost")
        print("PASS")
        sys.exit(0)
    except (AssertionError, subprocess.CalledProcessError, subprocess.TimeoutExpired,
            FileNotFoundError) as failure:
        print(f"FAIL: {failure}")
        sys.exit(1)
