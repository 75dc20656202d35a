// SPDX-License-Identifier: GPL-3.0-or-later
// Formatting mission clock times.
#include "game/RunTime.h"

#include <cmath>
#include <cstdio>

std::string FormatRunTime(double seconds) {
    // Beyond a week the clock stops counting: no replay lasts longer.
    if (!std::isfinite(seconds) || seconds < 0.0 || seconds > 7.0 * 24 * 3600) return "-:--.-";
    const auto tenths = static_cast<long long>(std::floor(seconds * 10.0));
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld.%lld", tenths / 600, tenths / 10 % 60,
                  tenths % 10);
    return text;
}
