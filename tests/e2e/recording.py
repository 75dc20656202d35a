# SPDX-License-Identifier: GPL-3.0-or-later
"""What OpenAL Soft's wave backend has written so far: 16-bit stereo frames after the data
chunk's header (its size fields are only filled in when the device closes)."""

import math
import os
import struct
import tempfile
import time

import harness


class Recording:
    def __init__(self, path):
        self.path = path

    def _data_offset(self):
        try:
            with open(self.path, "rb") as f:
                head = f.read(12)
                if len(head) < 12 or head[:4] != b"RIFF":
                    return None
                at = 12
                while True:
                    f.seek(at)
                    chunk = f.read(8)
                    if len(chunk) < 8:
                        return None
                    if chunk[:4] == b"data":
                        return at + 8
                    at += 8 + struct.unpack("<I", chunk[4:])[0]
        except FileNotFoundError:
            return None

    def frames(self):
        offset = self._data_offset()
        if offset is None:
            return -1
        return max(0, (os.path.getsize(self.path) - offset) // 4)

    def upcoming(self, frames, settle, timeout=60.0):
        """The left and right samples of `frames` frames mixed from now on, after `settle`
        frames of the mixer's lag, waiting until they are written."""
        start = self.frames() + settle
        deadline = time.time() + timeout
        while self.frames() < start + frames:
            if time.time() > deadline:
                raise AssertionError("the recording stopped growing")
            time.sleep(0.02)
        with open(self.path, "rb") as f:
            f.seek(self._data_offset() + 4 * start)
            raw = f.read(4 * frames)
        samples = struct.unpack(f"<{len(raw) // 2}h", raw)
        return samples[0::2], samples[1::2]

    def listen(self, frames=8192, settle=8192, timeout=60.0):
        """RMS of the left and right channel over `frames` frames mixed from now on, after
        `settle` frames of the mixer's lag."""
        left, right = self.upcoming(frames, settle, timeout)

        def rms(channel):
            return math.sqrt(sum((s / 32768.0) ** 2 for s in channel) / len(channel))

        return rms(left), rms(right)


def run_recorded(test, binary, build_dir, prepare=None):
    """Runs test(game, recording) with OpenAL Soft writing what it mixes to a scratch wave
    file; returns a process exit status for CTest."""
    here = os.path.dirname(os.path.abspath(__file__))
    scratch = tempfile.mkdtemp(prefix="zumbrel-wave-")
    out = os.path.join(scratch, "game.wav")
    os.environ["ALSOFT_DRIVERS"] = "wave"
    os.environ["ALSOFT_CONF"] = os.path.join(here, "..", "support", "wave-backend.conf")
    os.environ["ALSOFT_WAVE_OUT"] = out
    try:
        return harness.run(lambda game: test(game, Recording(out)), binary, build_dir, prepare)
    finally:
        if os.path.exists(out):
            os.remove(out)
        os.rmdir(scratch)
