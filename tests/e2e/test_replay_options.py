# SPDX-License-Identifier: GPL-3.0-or-later
"""A replay plays with the options and the focus pauses it was recorded with: a run flown with
forward rebound to z, then paused by the pointer leaving the window while z is held again,
replays to the recorded closing line with another options file and with none. The same file
with the shipped options written into it, or without its focus-lost event, ends elsewhere: the
options and the pause it holds are what make it end alike."""

import hashlib
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time

import harness
from mission_play import HIGHLIGHT, start_first_mission, take_off

FOCUS_LOST = 9
SHIPPED = "FORWARD=w\n"
OTHER = "FORWARD=e\nLEFT=z\nMOUSE_SENSITIVITY=4\nINVERT_MOUSE_Y=ON\nVOLUME=0\n"


def overlay_pixels(shot):
    return shot.count(lambda p: p == HIGHLIGHT, (0, 0, 640, 480))


def write_options(config, text):
    os.makedirs(os.path.join(config, "zumbrel"), exist_ok=True)
    with open(os.path.join(config, "zumbrel", "options.txt"), "w") as f:
        f.write(text)


def record(binary, build_dir, config, recording):
    game = harness.Game(binary, build_dir, config_home=config, args=["--record", recording])
    try:
        start_first_mission(game)
        take_off(game)
        game.hold("z", 0.6)
        game.xdotool("mousemove", "900", "700")  # out of the window: the game pauses
        harness.wait_for_shot(game, lambda s: overlay_pixels(s) > 100, "the pause overlay")
        game.hold("z", 0.6)  # paused: the mosquito stays
        game.key("Escape")
        assert game.wait_for_exit() == 0
        return [l for l in game.lines() if l.startswith("record:")]
    finally:
        game.close()


def replay(binary, build_dir, recording, config):
    directory = tempfile.mkdtemp(prefix="zumbrel-replayopts-")
    try:
        shutil.copytree(os.path.join(build_dir, "Data"), os.path.join(directory, "Data"))
        environment = dict(os.environ, XDG_CONFIG_HOME=config)
        result = subprocess.run([binary, "--replay", recording], cwd=directory, env=environment,
                                capture_output=True, text=True, timeout=600)
        assert result.returncode == 0, f"exit status {result.returncode}: {result.stderr}"
        lines = [l for l in result.stdout.splitlines() if l.startswith("replay:")]
        assert len(lines) == 1, f"closing lines: {lines}"
        return lines[0]
    finally:
        shutil.rmtree(directory, ignore_errors=True)


def parse(data):
    """Header, options text, frames [ticks, [event bytes]] and the rest before the closing."""
    at = 20
    at += 2 + struct.unpack_from("<H", data, at)[0] + 64
    header = data[:at]
    length = struct.unpack_from("<H", data, at)[0]
    options = data[at + 2:at + 2 + length]
    at += 2 + length
    frames = []
    while data[at] == ord("F"):
        ticks, count = struct.unpack_from("<qI", data, at + 1)
        at += 13
        frames.append([ticks, [data[at + 18 * i:at + 18 * (i + 1)] for i in range(count)]])
        at += 18 * count
    return header, options, frames, data[at:-81]


def encode(header, options, frames, rest):
    out = bytearray(header) + struct.pack("<H", len(options)) + options
    for ticks, events in frames:
        out += b"F" + struct.pack("<qI", ticks, len(events)) + b"".join(events)
    out += rest + b"E" + struct.pack("<QQ", len(frames), sum(len(e) for _, e in frames))
    return bytes(out + hashlib.sha256(bytes(out)).hexdigest().encode())


def changed(recording, folder, name, change):
    with open(recording, "rb") as f:
        header, options, frames, rest = parse(f.read())
    path = os.path.join(folder, name)
    with open(path, "wb") as f:
        f.write(encode(*change(header, options, frames, rest)))
    return path


def test(binary, build_dir):
    folder = tempfile.mkdtemp(prefix="zumbrel-replayopts-")
    try:
        recorder, other, none = (os.path.join(folder, n) for n in ("recorder", "other", "none"))
        write_options(recorder, "FORWARD=z\n")
        write_options(other, OTHER)
        os.makedirs(none)
        recording = os.path.join(folder, "flight.zrp")
        recorded = record(binary, build_dir, recorder, recording)
        assert len(recorded) == 1, f"the recording's closing line: {recorded}"
        expected = "replay:" + recorded[0][len("record:"):]
        for config in (other, none):
            line = replay(binary, build_dir, recording, config)
            assert line == expected, f"with {os.path.basename(config)}: {line} != {expected}"

        shipped = changed(recording, folder, "shipped.zrp", lambda h, o, f, r: (
            h, o.replace(b"FORWARD=z\n", SHIPPED.encode()), f, r))
        unpaused = changed(recording, folder, "unpaused.zrp", lambda h, o, f, r: (
            h, o, [[t, [e for e in es if e[0] != FOCUS_LOST]] for t, es in f], r))
        with open(unpaused, "rb") as f, open(recording, "rb") as g:
            assert len(f.read()) < len(g.read()), "the recording holds no focus-lost event"
        for name, path in (("shipped options", shipped), ("no focus loss", unpaused)):
            line = replay(binary, build_dir, path, none)
            assert line != expected, f"with {name} the replay still ends on {line}"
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
