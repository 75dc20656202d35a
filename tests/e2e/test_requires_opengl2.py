# SPDX-License-Identifier: GPL-3.0-or-later
"""Without OpenGL 2.0 the game says so and ends with status 1 instead of running on."""

import os
import sys

import harness


def test(game):
    status = game.wait_for_exit()
    assert status == 1, f"exit status {status}"
    assert "OpenGL 2.0 not supported" in game.lines(), game.lines()
    assert "Ready for OpenGL 2.0" not in game.lines()


if __name__ == "__main__":
    # Mesa reports whatever version it is told to; 1.5 lacks everything the game draws with.
    os.environ["MESA_GL_VERSION_OVERRIDE"] = "1.5"
    sys.exit(harness.run(test, sys.argv[1], sys.argv[2]))
