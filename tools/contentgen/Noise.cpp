// SPDX-License-Identifier: GPL-3.0-or-later
// Hash and value noise.
#include "Noise.h"

#include <cmath>

namespace contentgen {

std::uint32_t Hash(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    // Multiplication binds tighter than ^, so the three scaled inputs are XORed together. Unsigned
    // overflow wraps, so the result is the same on every platform.
    std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

double HashUnit(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    // Keeps the top 24 bits, which a double holds exactly. The largest result is (2^24 - 1) /
    // 2^24, just below 1.
    return (Hash(a, b, c) >> 8) / 16777216.0;
}

namespace {
// % truncates towards zero, so -1 % 4 is -1, which becomes 3. period must be positive.
int Wrap(int value, int period) {
    int m = value % period;
    return m < 0 ? m + period : m;
}
// The curve is 6t^5 - 15t^4 + 10t^3: it maps 0 to 0 and 1 to 1, with flat slope and curvature at
// both ends, so cell borders show no creases.
double Smooth(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }
}  // namespace

double TiledNoise(double x, double y, int periodX, int periodY, std::uint32_t seed) {
    double fx = std::floor(x), fy = std::floor(y);
    // floor rather than a cast, so negatives round down. Example: x = -0.5 gives x0 = -1 and a
    // fraction of 0.5.
    int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    double tx = Smooth(x - fx), ty = Smooth(y - fy);
    auto at = [&](int ix, int iy) {
        return HashUnit(static_cast<std::uint32_t>(Wrap(ix, periodX)),
                        static_cast<std::uint32_t>(Wrap(iy, periodY)), seed);
    };
    double a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
    // Bilinear blend of the four wrapped corners, first along x and then along y, so the result
    // stays within the corner values.
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

double TiledFractal(double x, double y, int periodX, int periodY, int octaves, std::uint32_t seed) {
    double sum = 0.0, weight = 1.0, total = 0.0;
    // octaves must be at least 1; otherwise total stays 0. Example: 3 octaves weigh 1, 0.5 and
    // 0.25, total 1.75. The periods double with the coordinates, so every layer repeats at the
    // same extent.
    for (int o = 0; o < octaves; ++o) {
        sum += TiledNoise(x, y, periodX, periodY, seed + 101u * o) * weight;
        total += weight;
        x *= 2;
        y *= 2;
        periodX *= 2;
        periodY *= 2;
        weight *= 0.5;
    }
    return sum / total;
}

double PictureNoise(double px, double py, int width, int height, int cellsX, int cellsY, int octaves,
                    std::uint32_t seed) {
    // Pixel width maps to lattice coordinate cellsX, which wraps to 0, so the right edge meets the
    // left. Example: width 256 with 8 cells puts pixel 32 on lattice point 1.
    return TiledFractal(px * cellsX / width, py * cellsY / height, cellsX, cellsY, octaves, seed);
}

}  // namespace contentgen
