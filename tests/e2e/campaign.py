# SPDX-License-Identifier: GPL-3.0-or-later
"""The campaign as the kept playthroughs and the automated player meet it: the missions in
list order, and a scratch copy of the content in which the first N of them are unlocked, so
that item N of the campaign list is mission N."""

import os
import shutil
import tempfile


def mission_files(data_parent):
    """The mission files of Data/Mission/mislist.txt under `data_parent`, in list order."""
    with open(os.path.join(data_parent, "Data", "Mission", "mislist.txt")) as listing:
        return [line.strip() for line in listing.read().split("\n") if line.strip()]


def stem(mission_file):
    return os.path.splitext(os.path.basename(mission_file))[0]


def is_unlocked(directory, mission_file):
    with open(os.path.join(directory, mission_file)) as mission:
        return "UNLOCKED" in mission.read().split("\n")


def unlock(directory, mission_file):
    """Writes UNLOCKED where the game's own writer puts it: after the CAMPAIGN= line."""
    path = os.path.join(directory, mission_file)
    with open(path) as mission:
        lines = mission.read().split("\n")
    if "UNLOCKED" in lines:
        return
    at = next(i for i, line in enumerate(lines) if line.startswith("CAMPAIGN=")) + 1
    lines.insert(at, "UNLOCKED")
    with open(path, "w") as mission:
        mission.write("\n".join(lines))


def scratch_with_unlocked(build_dir, count):
    """A fresh copy of the built content with the first `count` missions unlocked and the
    rest as shipped; returns the folder."""
    directory = tempfile.mkdtemp(prefix="zumbrel-campaign-")
    shutil.copytree(os.path.join(build_dir, "Data"), os.path.join(directory, "Data"))
    for mission_file in mission_files(directory)[:count]:
        unlock(directory, mission_file)
    return directory
