#!/usr/bin/env python3
"""Records the kept playthroughs of tests/replays/ again, by playing them as the end-to-end
tests do (real X events into `zumbrel --record`). Run it when content or movement changed on
purpose and a kept replay no longer ends as it should:

    xvfb-run -a -s "-screen 0 1024x768x24" python3 tools/record_replays.py build/zumbrel build [win] [lose]

Each recording is kept only if the game itself reported the wanted verdict on leaving;
otherwise the old file stays and the script fails. The tests only ever read these files."""

import os
import shutil
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

import harness  # noqa: E402
import mission_play  # noqa: E402
import test_lose_mission  # noqa: E402


def win(game):
    """The first mission won: forward taps to the windows."""
    mission_play.start_first_mission(game)
    mission_play.take_off(game)
    mission_play.fly_until(game, lambda: "unlocked map" in game.lines(), "reaching the windows")
    time.sleep(1.0)


def lose(game):
    """The first mission lost: into the awake human, steering by its shirt."""
    mission_play.start_first_mission(game)
    mission_play.take_off(game)
    test_lose_mission.turn(game, "Right", 40.0 / 35.0)
    for _ in range(60):
        shot = game.screenshot("flight")
        if test_lose_mission.game_over(shot):
            break
        centre = test_lose_mission.shirt_centre(shot)
        if centre is None:
            test_lose_mission.turn(game, "Right", 0.1)
        elif abs(centre - 320) > 25:
            test_lose_mission.turn(game, "Right" if centre > 320 else "Left",
                                   min(0.2, abs(centre - 320) / 400))
        else:
            game.hold("w", 0.3)
        time.sleep(0.4)
    else:
        raise AssertionError("never flew into the human")
    time.sleep(1.0)


PLAYTHROUGHS = {
    "win": ("win_livingroom.zrp", win, "verdict=accomplished"),
    "lose": ("lose_livingroom.zrp", lose, "verdict=lost"),
}


def record(binary, build_dir, name):
    file_name, play, verdict = PLAYTHROUGHS[name]
    folder = tempfile.mkdtemp(prefix="zumbrel-record-")
    recording = os.path.join(folder, file_name)
    game = harness.Game(binary, build_dir, args=["--record", recording])
    try:
        play(game)
        game.key("Escape")
        assert game.wait_for_exit() == 0, "the game did not leave cleanly"
        line = [l for l in game.lines() if l.startswith("record:")]
        assert line and verdict in line[0], f"{name}: the recording ended with {line}"
        shutil.copyfile(recording, os.path.join(ROOT, "tests", "replays", file_name))
        print(f"kept {file_name}: {line[0]}")
    finally:
        game.close()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    names = sys.argv[3:] or list(PLAYTHROUGHS)
    for name in names:
        record(os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]), name)
