# SPDX-License-Identifier: GPL-3.0-or-later
"""A green board to measure the game's camera by, for the end-to-end tests: its model, texture and
model-info file, and the eye's distance from it, height and sideways offset, found from where the
board's edges fall on the screen. The camera follows 1 unit behind the mosquito with a 45-degree
view, looking level along -z at the board, which stands on the floor facing the mosquito, its
centre at x = 0."""

import math
import os
import struct
import subprocess
import time

FOCAL = 240 / math.tan(math.radians(22.5))  # pixels per unit at distance 1, both axes
WIDTH, BOTTOM, TOP = 1.2, 0.05, 0.45
FOLLOW = 1.0   # the camera's distance behind the mosquito
RADIUS = 0.15  # the mosquito's


def quad_md2():
    """One frame of the board, its bottom centre at the origin, in MD2 axes (MD2 x, y, z are
    world z, x, y)."""
    frame_size = 40 + 4 * 4
    ofs_st, ofs_tris = 68, 68 + 4 * 4
    ofs_frames = ofs_tris + 2 * 12
    ofs_gl = ofs_frames + frame_size
    header = struct.pack("<4s16i", b"IDP2", 8, 16, 16, frame_size, 0, 4, 4, 2, 1, 1,
                         ofs_st, ofs_st, ofs_tris, ofs_frames, ofs_gl, ofs_gl + 4)
    st = struct.pack("<8h", 0, 0, 16, 0, 16, 16, 0, 16)
    tris = struct.pack("<12H", 0, 1, 2, 0, 1, 2, 0, 2, 3, 0, 2, 3)
    frame = struct.pack("<3f3f16s", 1.0, WIDTH / 255, (TOP - BOTTOM) / 255,
                        0.0, -WIDTH / 2, BOTTOM, b"board001")
    for y, z in ((0, 0), (255, 0), (255, 255), (0, 255)):
        frame += struct.pack("<4B", 0, y, z, 0)
    return header + st + tris + frame + struct.pack("<i", 0)


def install(directory, blocks):
    """The board's files, and the first mission's level made of `blocks` (model, position)."""
    data = os.path.join(directory, "Data")
    os.makedirs(os.path.join(data, "Models", "Test"), exist_ok=True)
    with open(os.path.join(data, "Models", "Test", "board.md2"), "wb") as out:
        out.write(quad_md2())
    subprocess.run(["convert", "-size", "16x16", "xc:#00ff00",
                    os.path.join(data, "Textures", "board.png")], check=True)
    with open(os.path.join(data, "Models", "Test", "board.md2.ini"), "w") as out:
        out.write("NAME=BOARD\nTYPE=SO\nMODEL=Data/Models/Test/board.md2\n"
                  "TEXTURE=Data/Textures/board.png\nSCALE=1\nISWORLD\nNOBFC\nL_EMI=0,1,0,1\n")
    with open(os.path.join(data, "Level", "livingroom.txt"), "w") as out:
        for model, position in blocks:
            player = "ISPLAYER\n" if model.endswith("mosquito.md2") else ""
            out.write(f"START\nMODEL=Data/Models/{model}\n{player}POSITION={position}\nEND\n\n")


def is_board(p):
    # The board is pure green, also when an overlay darkens it; the grass of the ground plane
    # is a yellower green.
    r, g, b = p
    return g > 60 and g > 2 * r + 20 and g > 2 * b + 20


def edges(shot):
    """The board's outer columns on a row through its middle, and its top and bottom rows on a
    column near its left end, away from the mosquito in the middle of the picture."""
    points = [(x, y) for y in range(0, shot.height, 3) for x in range(0, shot.width, 3)
              if is_board(shot.pixel(x, y))]
    if not points:
        raise AssertionError("the board is not on the screen")
    column = min(x for x, _ in points) + 4
    rows = [y for y in range(shot.height) if is_board(shot.pixel(column, y))]
    middle = (rows[0] + rows[-1]) // 2
    columns = [x for x in range(shot.width) if is_board(shot.pixel(x, middle))]
    return columns[0], columns[-1] + 1, rows[0], rows[-1] + 1


def measure(shot):
    """Distance of the eye from the board, the eye's height and its x."""
    left, right, top, bottom = edges(shot)
    from_width = WIDTH * FOCAL / (right - left)
    from_height = (TOP - BOTTOM) * FOCAL / (bottom - top)
    distance = (from_width + from_height) / 2
    # The eye looks level: row 240 is at its height and column 320 at its x.
    height = TOP - (240 - top) * distance / FOCAL
    x = -((left + right) / 2 - 320) * distance / FOCAL
    print(f"board at columns {left}..{right}, rows {top}..{bottom}: eye {distance:.3f} from it, "
          f"at height {height:.3f}, x {x:.3f}")
    return distance, height, x


def wait_for_level(game, timeout=60.0):
    """START GAME, the first mission, and its level up behind the briefing."""
    game.key("Return")
    time.sleep(0.3)
    game.key("Return")
    deadline = time.time() + timeout
    while game.screenshot("briefing").count(is_board) < 100:
        if time.time() > deadline:
            raise AssertionError("the level never came up")
        time.sleep(0.2)
    time.sleep(0.5)
