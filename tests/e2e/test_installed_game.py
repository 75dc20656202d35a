# SPDX-License-Identifier: GPL-3.0-or-later
"""The installed game: `cmake --install` into a scratch prefix, started from an empty folder
with a scratch XDG_DATA_HOME. It prepares its per-user game directory from the installed
content, opens its window and quits with status 0 on Esc; a second start after an update keeps
the player's saved level and unlocked mission. Its options work without a display, and its menu
entry starts the installed program."""

import os
import subprocess
import sys
import tempfile

import harness


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def play_until_menu_and_quit(binary, empty_folder):
    game = harness.Game(binary, empty_folder)  # no Data/ to copy: the folder stays empty
    try:
        game.wait_for_output("Ready for OpenGL 2.0", timeout=60)
        game.wait_for_window(timeout=60)
        assert not os.path.exists(os.path.join(game.directory, "Data")), "Data/ made in the start folder"
        game.key("Escape")
        status = game.wait_for_exit()
        assert status == 0, f"exit status {status}"
    finally:
        game.close()


def check_options(binary, game_dir, folder):
    no_display = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    run = lambda *args: subprocess.run([binary, *args], cwd=folder, env=no_display,
                                       capture_output=True, text=True, timeout=60)
    version = run("--version")
    assert version.returncode == 0 and version.stdout.startswith("zumbrel "), version
    help_ = run("--help")
    assert help_.returncode == 0, help_
    assert f"Game directory: {game_dir}\n" in help_.stdout, help_.stdout
    assert "F1" in help_.stdout, help_.stdout
    bad = run("--no-such-option")
    assert bad.returncode == 2, bad
    assert "Usage:" in bad.stderr and bad.stdout == "", bad


def test(build_dir, root):
    prefix = os.path.join(root, "prefix")
    subprocess.run(["cmake", "--install", build_dir, "--prefix", prefix],
                   check=True, stdout=subprocess.DEVNULL)
    binary = os.path.join(prefix, "games", "zumbrel")
    shipped = os.path.join(prefix, "share", "games", "zumbrel", "Data")
    with open(os.path.join(prefix, "share", "applications", "zumbrel.desktop")) as entry:
        exec_lines = [line for line in entry.read().splitlines() if line.startswith("Exec=")]
    assert exec_lines == [f"Exec={binary}"], exec_lines
    os.environ["XDG_DATA_HOME"] = os.path.join(root, "xdg")
    game_dir = os.path.join(root, "xdg", "zumbrel")
    game_data = os.path.join(game_dir, "Data")
    empty = os.path.join(root, "empty")
    os.makedirs(empty)

    check_options(binary, game_dir, empty)
    assert not os.path.exists(game_dir), "--help or --version prepared the game directory"

    play_until_menu_and_quit(binary, empty)
    for folder, _, files in os.walk(shipped):
        for name in files:
            relative = os.path.relpath(os.path.join(folder, name), shipped)
            copy = os.path.join(game_data, relative)
            assert os.path.isfile(copy), f"{relative} missing from the game directory"
            assert read(copy) == read(os.path.join(folder, name)), f"{relative} differs"

    # The player saves a level in the editor and unlocks the kitchen.
    saved_level = read(os.path.join(game_data, "Level", "livingroom.txt")) + b"\n"
    write(os.path.join(game_data, "Level", "livingroom.txt"), saved_level)
    mission = read(os.path.join(game_data, "Mission", "kitchen.txt"))
    assert b"UNLOCKED" not in mission
    unlocked = mission.replace(b"CAMPAIGN=ZUMBREL\n", b"CAMPAIGN=ZUMBREL\nUNLOCKED\n")
    write(os.path.join(game_data, "Mission", "kitchen.txt"), unlocked)

    # An update ships new versions of those files, changes one the player never touched and
    # adds one.
    for relative in ("Level/livingroom.txt", "Mission/kitchen.txt"):
        path = os.path.join(shipped, relative)
        write(path, read(path).replace(b"BRIEFING=", b"BRIEFING=Updated. ") + b"\n\n")
    bedroom = read(os.path.join(shipped, "Level", "bedroom.txt")) + b"\n"
    write(os.path.join(shipped, "Level", "bedroom.txt"), bedroom)
    write(os.path.join(shipped, "Level", "update.txt"), b"new in this update\n")

    play_until_menu_and_quit(binary, empty)
    assert read(os.path.join(game_data, "Level", "livingroom.txt")) == saved_level, "saved level overwritten"
    assert read(os.path.join(game_data, "Mission", "kitchen.txt")) == unlocked, "unlocked mission overwritten"
    assert read(os.path.join(game_data, "Level", "bedroom.txt")) == bedroom, "untouched file not updated"
    assert read(os.path.join(game_data, "Level", "update.txt")) == b"new in this update\n"


def main():
    build_dir = sys.argv[2]
    with tempfile.TemporaryDirectory(prefix="zumbrel-install-") as root:
        try:
            test(build_dir, root)
        except (AssertionError, subprocess.CalledProcessError) as failure:
            print(f"FAIL: {failure}")
            return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
