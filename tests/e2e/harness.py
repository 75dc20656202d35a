# SPDX-License-Identifier: GPL-3.0-or-later
"""Drives the real zumbrel binary the way a player does: real X events through xdotool,
screenshots through ImageMagick. Each Game runs in a fresh game directory that holds a copy
of the built Data/ tree."""

import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time


class Screenshot:
    """An RGB picture of the game window."""

    def __init__(self, path):
        raw = subprocess.run(["convert", path, "-depth", "8", "ppm:-"],
                             check=True, capture_output=True).stdout
        fields, offset = [], 0
        while len(fields) < 4:  # magic, width, height, maximum value
            while raw[offset:offset + 1].isspace():
                offset += 1
            end = offset
            while not raw[end:end + 1].isspace():
                end += 1
            fields.append(raw[offset:end])
            offset = end
        self.width, self.height = int(fields[1]), int(fields[2])
        self.pixels = raw[offset + 1:]
        self.path = path

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.pixels[i:i + 3])

    def count(self, predicate, box=None):
        x0, y0, x1, y1 = box or (0, 0, self.width, self.height)
        return sum(1 for y in range(y0, y1) for x in range(x0, x1)
                   if predicate(self.pixel(x, y)))


class Game:
    def __init__(self, binary, build_dir, prepare=None, args=(), config_home=None):
        """`config_home` is the XDG_CONFIG_HOME the game keeps its options in: by default a
        folder of this game's own, never the player's."""
        self.directory = tempfile.mkdtemp(prefix="zumbrel-e2e-")
        self.config_home = config_home or os.path.join(self.directory, "config")
        data = os.path.join(build_dir, "Data")
        if os.path.isdir(data):
            shutil.copytree(data, os.path.join(self.directory, "Data"))
        if prepare:
            prepare(self.directory)
        self.output = []
        self._lock = threading.Lock()
        environment = dict(os.environ, XDG_CONFIG_HOME=self.config_home)
        self.process = subprocess.Popen([binary, *args], cwd=self.directory, stdout=subprocess.PIPE,
                                        stderr=subprocess.STDOUT, text=True, bufsize=1,
                                        env=environment)
        self._reader = threading.Thread(target=self._read_output, daemon=True)
        self._reader.start()
        self.window = None

    def _read_output(self):
        for line in self.process.stdout:
            with self._lock:
                self.output.append(line.rstrip("\n"))
            sys.stdout.write("game: " + line)

    def lines(self):
        with self._lock:
            return list(self.output)

    def wait_for(self, condition, timeout=30.0, what="condition"):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if condition():
                return
            if self.process.poll() is not None and not condition():
                raise AssertionError(f"game exited ({self.process.returncode}) "
                                     f"while waiting for {what}")
            time.sleep(0.05)
        raise AssertionError(f"timed out waiting for {what}")

    def wait_for_output(self, text, timeout=30.0):
        self.wait_for(lambda: text in self.lines(), timeout, repr(text))

    def wait_for_window(self, title="Zumbrel", timeout=30.0):
        def found():
            result = subprocess.run(["xdotool", "search", "--name", f"^{title}$"],
                                    capture_output=True, text=True)
            ids = result.stdout.split()
            if ids:
                self.window = ids[-1]
            return bool(ids)
        self.wait_for(found, timeout, f"window {title!r}")
        # Without a window manager the window sits at (-1, -1), one pixel off screen.
        self.xdotool("windowmove", "--sync", self.window, "0", "0")
        self.focus()
        return self.window

    def focus(self):
        """Without a window manager, keyboard focus follows the pointer."""
        self.xdotool("mousemove", "--window", self.window, "320", "240")

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], check=True)

    def key(self, *keys, delay_ms=120):
        for k in keys:
            self.focus()
            self.xdotool("key", k)
            time.sleep(delay_ms / 1000.0)

    def hold(self, key, seconds):
        self.focus()
        self.xdotool("keydown", key)
        time.sleep(seconds)
        self.xdotool("keyup", key)

    def click(self, x, y, button=1):
        self.xdotool("mousemove", "--window", self.window, str(x), str(y))
        self.xdotool("click", str(button))

    def screenshot(self, name="shot", quick=False):
        # A quick shot is a PPM: compressing a PNG takes the better part of a second while the
        # game keeps the cores busy, too slow for several shots within one ZozudezeTime.
        path = os.path.join(self.directory, f"{name}.{'ppm' if quick else 'png'}")
        subprocess.run(["import", "-window", self.window, path], check=True)
        return Screenshot(path)

    def wait_for_exit(self, timeout=15.0):
        try:
            status = self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError("game did not exit")
        # The reader may still hold the last lines: it is done at the end of the output.
        self._reader.join(timeout=5)
        return status

    def file(self, name):
        return os.path.join(self.directory, name)

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self._reader.join(timeout=5)
        shutil.rmtree(self.directory, ignore_errors=True)


def wait_for_shot(game, condition, what, timeout=30.0, name="wait"):
    """Screenshots until one meets `condition`; fails naming the last picture after `timeout`."""
    deadline = time.time() + timeout
    while True:
        shot = game.screenshot(name)
        if condition(shot):
            return shot
        if time.time() > deadline:
            raise AssertionError(f"never saw {what} (last picture: {shot.path})")
        time.sleep(0.05)


def run(test, binary, build_dir, prepare=None):
    """Runs test(game) and returns a process exit status for CTest."""
    game = Game(binary, build_dir, prepare)
    try:
        test(game)
        print("PASS")
        return 0
    except (AssertionError, subprocess.CalledProcessError) as failure:
        print(f"FAIL: {failure}")
        return 1
    finally:
        game.close()


def wait_for_main_menu(game, timeout=30.0):
    """Waits until the main menu is drawn with START GAME under the cursor: keys sent earlier
    may reach a window that does not take them yet."""
    deadline = time.time() + timeout
    while game.screenshot("menu").count(lambda p: p == (153, 0, 0), (0, 220, 640, 245)) == 0:
        if time.time() > deadline:
            raise AssertionError("never saw the main menu")
        time.sleep(0.1)
