// SPDX-License-Identifier: GPL-3.0-or-later
// Deterministic noise for procedural textures: an integer hash (no library random numbers,
// whose sequences differ between standard libraries) and tileable value noise.
#pragma once

#include <cstdint>

namespace contentgen {

std::uint32_t Hash(std::uint32_t a, std::uint32_t b = 0, std::uint32_t c = 0);
// A number in [0, 1) from the hash of the arguments.
double HashUnit(std::uint32_t a, std::uint32_t b = 0, std::uint32_t c = 0);

// Smooth value noise in [0, 1] on a lattice that repeats every periodX cells in x and periodY
// cells in y.
double TiledNoise(double x, double y, int periodX, int periodY, std::uint32_t seed);

// Sum of `octaves` layers of TiledNoise, each twice as fine and half as strong; in [0, 1].
// Tiles with the first layer's periods.
double TiledFractal(double x, double y, int periodX, int periodY, int octaves, std::uint32_t seed);

// Noise over a whole width x height picture that tiles at its edges: `cellsX` x `cellsY` cells
// across it for the first layer. (px, py) in pixels.
double PictureNoise(double px, double py, int width, int height, int cellsX, int cellsY, int octaves,
                    std::uint32_t seed);

}  // namespace contentgen
