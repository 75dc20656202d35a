#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Records the kept playthroughs of tests/replays/ again with the automated player
(build/tests/zumbrel_autoplay), which plays each campaign mission from its objectives: one
winning replay per mission, win_<mission>.zrp, and lose_livingroom.zrp, the first mission lost
by flying into the awake human. Run it when content or movement changed on purpose:

    xvfb-run -a -s "-screen 0 1024x768x24" python3 tools/record_replays.py build [MISSION ...] [lose]

MISSION is a mission file's name without .txt (livingroom, kitchen, ...); without names every
playthrough is recorded. A recording is kept only if the player reached the wanted verdict and
a replay of it in a fresh copy of the content (only the first mission unlocked, as shipped)
ends on the same line; otherwise the old file stays and the script fails. The tests only ever read these files."""

import os
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

import campaign  # noqa: E402

KEPT = os.path.join(ROOT, "tests", "replays")
ENVIRONMENT = dict(os.environ, ALSOFT_DRIVERS="null")


def closing(output, prefix):
    lines = [line for line in output.splitlines() if line.startswith(prefix + ":")]
    return lines[-1][len(prefix) + 1:] if lines else None


def record(build_dir, number, mission_file, lose):
    name = ("lose_" if lose else "win_") + campaign.stem(mission_file) + ".zrp"
    verdict = "verdict=lost" if lose else "verdict=accomplished"
    folder = campaign.scratch_with_unlocked(build_dir, number)
    recording = os.path.join(folder, name)
    try:
        command = [os.path.join(build_dir, "tests", "zumbrel_autoplay"), "--mission", str(number),
                   "--record", recording] + (["--lose"] if lose else [])
        played = subprocess.run(command, cwd=folder, capture_output=True, text=True,
                                env=ENVIRONMENT, timeout=900)
        recorded = closing(played.stdout, "record")
        if played.returncode != 0 or recorded is None or verdict not in recorded:
            raise SystemExit(f"{name}: the player did not get {verdict}: {recorded}\n{played.stderr}")
        again = campaign.scratch_with_unlocked(build_dir, 0)
        try:
            replayed = subprocess.run([os.path.join(build_dir, "zumbrel"), "--replay", recording],
                                      cwd=again, capture_output=True, text=True,
                                      env=ENVIRONMENT, timeout=900)
        finally:
            shutil.rmtree(again, ignore_errors=True)
        if closing(replayed.stdout, "replay") != recorded:
            raise SystemExit(f"{name}: recorded {recorded}, replayed "
                             f"{closing(replayed.stdout, 'replay')}")
        shutil.copyfile(recording, os.path.join(KEPT, name))
        print(f"kept {name}: {recorded}")
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    build = os.path.abspath(sys.argv[1])
    missions = campaign.mission_files(build)
    wanted = sys.argv[2:] or [campaign.stem(m) for m in missions] + ["lose"]
    for want in wanted:
        if want == "lose":
            record(build, 1, missions[0], True)
            continue
        number = [campaign.stem(m) for m in missions].index(want) + 1
        record(build, number, missions[number - 1], False)
