"""Record and replay through the real binary: a session recorded by driving the game with real
X events replays to the very state the recording ended in, twice; a damaged, cut or foreign
file is refused before anything is played."""

import hashlib
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

import harness
import mission_play

LINE = re.compile(r"^replay: mission=(\S+) verdict=(accomplished|lost|running) "
                  r"blood=-?\d+\.\d\d position=(-?\d+\.\d+,){2}-?\d+\.\d+ frames=\d+$")


def scratch_game(build_dir):
    directory = tempfile.mkdtemp(prefix="zumbrel-replay-")
    shutil.copytree(os.path.join(build_dir, "Data"), os.path.join(directory, "Data"))
    return directory


def replay(binary, build_dir, replay_file):
    """Replays in a fresh copy of the content; returns (status, stdout lines, stderr, folder)."""
    directory = scratch_game(build_dir)
    result = subprocess.run([binary, "--replay", replay_file], cwd=directory,
                            capture_output=True, text=True, timeout=600)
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
        ("next version", whole[:8] + struct.pack("<I", 2) + whole[12:],
         "format version 2 is unknown to this build, which reads version 1"),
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


def record_flight(binary, build_dir, recording):
    """Starts the first mission, takes off, flies a little, turns, and leaves with Esc."""
    game = harness.Game(binary, build_dir, args=["--record", recording])
    try:
        mission_play.start_first_mission(game)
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
