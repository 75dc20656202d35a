# SPDX-License-Identifier: GPL-3.0-or-later
"""Record and replay through the real binary: a run recorded on the second mission by driving
the game with real X events replays to the very state the recording ended in, twice, in a copy
where only the first mission is unlocked, and leaves every file of the game folder as it was;
a damaged, cut, older or foreign file is refused before anything is played, and so is a
replay whose mission is missing or whose level changed."""

import hashlib
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time

import campaign
import harness
import mission_play

LINE = re.compile(r"^replay: mission=(\S+) verdict=(accomplished|lost|running) "
                  r"blood=-?\d+\.\d\d position=(-?\d+\.\d+,){2}-?\d+\.\d+ frames=\d+$")


def is_log(name):
    """Logs the game writes on every run, beside its models and in its folder."""
    return name.endswith(".md2.txt") or name in ("error.txt", "Performance.txt")


def files_of(directory):
    """Every file of a game folder but its logs, with the SHA-256 of its contents."""
    found = {}
    for folder, _, names in os.walk(directory):
        for name in names:
            if is_log(name):
                continue
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                found[os.path.relpath(path, directory)] = hashlib.sha256(f.read()).hexdigest()
    return found


def scratch_game(build_dir):
    directory = tempfile.mkdtemp(prefix="zumbrel-replay-")
    shutil.copytree(os.path.join(build_dir, "Data"), os.path.join(directory, "Data"))
    return directory


def replay(binary, build_dir, replay_file, change=None):
    """Replays in a fresh copy of the content, first changed by change(folder) if given;
    returns (status, stdout lines, stderr, folder). Asserts that no file changed."""
    directory = scratch_game(build_dir)
    if change is not None:
        change(directory)
    before = files_of(directory)
    result = subprocess.run([binary, "--replay", replay_file], cwd=directory,
                            capture_output=True, text=True, timeout=600)
    assert files_of(directory) == before, "the replay changed the game's files"
    return result.returncode, result.stdout.splitlines(), result.stderr, directory


def closing_line(lines):
    found = [line for line in lines if line.startswith("replay:")]
    assert len(found) == 1, f"expected one closing line, got {found}"
    assert LINE.match(found[0]), f"malformed closing line {found[0]!r}"
    return found[0]


def rehashed(data):
    body = data[:-64]
    return body + hashlib.sha256(body).hexdigest().encode()


def check_refusals(binary, build_dir, whole):
    cases = [
        ("missing", None, "cannot read it"),
        ("empty", b"", "not a Zumbrel replay file"),
        ("cut short", whole[: len(whole) // 2], "truncated"),
        ("one byte changed", whole[:100] + bytes([whole[100] ^ 1]) + whole[101:], "damaged"),
        ("next version", whole[:8] + struct.pack("<I", 3) + whole[12:],
         "format version 3 is unknown to this build, which reads version 2"),
        ("older version", whole[:8] + struct.pack("<I", 1) + whole[12:],
         "format version 1 is older than this build reads (version 2)"),
        ("foreign clock", rehashed(whole[:12] + struct.pack("<q", 10**12) + whole[20:]),
         "recorded on a clock of 1000000000000 ticks per second"),
    ]
    folder = tempfile.mkdtemp(prefix="zumbrel-refused-")
    try:
        for name, data, message in cases:
            path = os.path.join(folder, name.replace(" ", "_") + ".zrp")
            if data is not None:
                with open(path, "wb") as f:
                    f.write(data)
            status, lines, errors, directory = replay(binary, build_dir, path)
            shutil.rmtree(directory, ignore_errors=True)
            assert status != 0, f"{name}: exit status 0"
            assert f"zumbrel: cannot replay {path}: " in errors, f"{name}: {errors!r}"
            assert message in errors, f"{name}: {errors!r}"
            assert not any(l.startswith("replay:") or "Ready for OpenGL" in l for l in lines), \
                f"{name}: played ({lines})"
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def check_mission_refusals(binary, build_dir, recording, mission):
    """The mission the replay names, missing or with its level changed, refuses it."""
    def drop_mission(directory):
        listing = os.path.join(directory, "Data", "Mission", "mislist.txt")
        with open(listing) as f:
            kept = [line for line in f.read().split("\n") if line.strip() != mission]
        with open(listing, "w") as f:
            f.write("\n".join(kept))

    def change_level(directory):
        with open(os.path.join(directory, mission)) as f:
            level = next(l[4:].strip() for l in f.read().split("\n") if l.startswith("MAP="))
        with open(os.path.join(directory, level), "a") as f:
            f.write("\n")

    for name, change, message in [
            ("missing", drop_mission, f"the mission {mission} is missing"),
            ("changed level", change_level, f"the mission {mission} or its level "),
    ]:
        status, lines, errors, directory = replay(binary, build_dir, recording, change)
        shutil.rmtree(directory, ignore_errors=True)
        assert status == 1, f"{name}: exit status {status}"
        assert f"zumbrel: cannot replay {recording}: {message}" in errors, f"{name}: {errors!r}"
        assert not any(l.startswith("replay:") for l in lines), f"{name}: played ({lines})"


def unlock_second(directory):
    campaign.unlock(directory, campaign.mission_files(directory)[1])


def record_flight(binary, build_dir, recording):
    """Starts the second mission, takes off, flies a little, turns, and leaves with Esc."""
    game = harness.Game(binary, build_dir, prepare=unlock_second, args=["--record", recording])
    try:
        game.wait_for_output("Ready for OpenGL 2.0")
        game.wait_for_window()
        harness.wait_for_main_menu(game)
        game.key("Return")  # START GAME
        time.sleep(0.3)
        game.key("Down")
        time.sleep(0.2)
        game.key("Return")  # the second mission
        harness.wait_for_shot(game, mission_play.prompt_shown, "the briefing", timeout=60.0)
        mission_play.take_off(game)
        game.hold("w", 0.3)
        game.hold("Right", 0.3)
        game.hold("w", 0.2)
        game.key("Escape")
        assert game.wait_for_exit() == 0
        return [l for l in game.lines() if l.startswith("record:")]
    finally:
        game.close()


def test(binary, build_dir):
    folder = tempfile.mkdtemp(prefix="zumbrel-recorded-")
    try:
        recording = os.path.join(folder, "flight.zrp")
        recorded = record_flight(binary, build_dir, recording)
        assert len(recorded) == 1, f"the recording's closing line: {recorded}"
        second = campaign.mission_files(build_dir)[1]
        assert recorded[0].startswith(f"record: mission={second} "), recorded[0]
        assert not os.path.exists(recording + ".part")
        expected = "replay:" + recorded[0][len("record:"):]
        for run in range(2):
            status, out, errors, directory = replay(binary, build_dir, recording)
            shutil.rmtree(directory, ignore_errors=True)
            assert status == 0, f"exit status {status}: {errors}"
            assert closing_line(out) == expected, f"run {run}: {closing_line(out)} != {expected}"
        with open(recording, "rb") as f:
            whole = f.read()
        check_refusals(binary, build_dir, whole)
        check_mission_refusals(binary, build_dir, recording, second)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    try:
        test(sys.argv[1], sys.argv[2])
        print("PASS")
        sys.exit(0)
    except (AssertionError, subprocess.CalledProcessError, subprocess.TimeoutExpired) as failure:
        print(f"FAIL: {failure}")
        sys.exit(1)
