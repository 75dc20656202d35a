"""The play command's game directory: seeded from the built content, refreshed with new
shipped files, and never overwriting a file the game has written since."""

import os
import subprocess
import sys
import tempfile

SCRIPT = os.path.join(os.path.dirname(__file__), "..", "..", "tools", "install_game_dir.sh")


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def read(path):
    with open(path) as f:
        return f.read()


def main():
    with tempfile.TemporaryDirectory() as root:
        os.chdir(root)  # relative arguments must work too
        write("built/Data/Level/level.txt", "shipped 1")
        write("built/Data/Mission/mission.txt", "locked")
        install = lambda: subprocess.run(["bash", SCRIPT, "built/Data", "game"], check=True)

        install()
        assert read("game/Data/Level/level.txt") == "shipped 1"
        assert read("game/Data/Mission/mission.txt") == "locked"

        write("game/Data/Mission/mission.txt", "unlocked by the player")
        write("built/Data/Level/level.txt", "shipped 2")
        write("built/Data/Mission/mission.txt", "locked, reworded")
        write("built/Data/Level/new.txt", "new level")
        install()
        assert read("game/Data/Level/level.txt") == "shipped 2", "unchanged file not refreshed"
        assert read("game/Data/Level/new.txt") == "new level", "new file not copied"
        assert read("game/Data/Mission/mission.txt") == "unlocked by the player"

        # The player's file stays theirs through later updates as well.
        write("built/Data/Mission/mission.txt", "locked, reworded again")
        install()
        assert read("game/Data/Mission/mission.txt") == "unlocked by the player"
    print("PASS")


if __name__ == "__main__":
    sys.exit(main())
