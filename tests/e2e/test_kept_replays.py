"""The playthroughs kept in tests/replays/ still end as they were recorded: the living room won,
with the kitchen unlocked on disk, and lost. Re-record them with tools/record_replays.py when
content or movement changed on purpose; this test only reads them."""

import os
import shutil
import subprocess
import sys

from test_replay import closing_line, replay

KEPT = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "replays")


def check_kept(binary, build_dir, file_name, verdict, kitchen_unlocked):
    """A kept playthrough replays to `verdict`; winning the living room unlocks the kitchen in
    the scratch copy of the mission files, losing it does not."""
    status, out, errors, directory = replay(binary, build_dir, os.path.join(KEPT, file_name))
    try:
        assert status == 0, f"{file_name}: exit status {status}: {errors}"
        line = closing_line(out)
        assert line.startswith(
            f"replay: mission=Data/Mission/livingroom.txt verdict={verdict} "), line
        with open(os.path.join(directory, "Data/Mission/kitchen.txt")) as mission:
            unlocked = "\nUNLOCKED\n" in mission.read()
        assert unlocked == kitchen_unlocked, f"{file_name}: kitchen unlocked is {unlocked}"
    finally:
        shutil.rmtree(directory, ignore_errors=True)


if __name__ == "__main__":
    try:
        check_kept(sys.argv[1], sys.argv[2], "win_livingroom.zrp", "accomplished", True)
        check_kept(sys.argv[1], sys.argv[2], "lose_livingroom.zrp", "lost", False)
        print("PASS")
        sys.exit(0)
    except (AssertionError, subprocess.CalledProcessError, subprocess.TimeoutExpired) as failure:
        print(f"FAIL: {failure}")
        sys.exit(1)
