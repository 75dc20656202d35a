// SPDX-License-Identifier: GPL-3.0-or-later
// A time on the mission clock as the screens show it: minutes, seconds and tenths.
#pragma once

#include <string>

// "m:ss.s", tenths cut off (1:05.3 for 65.39 seconds); negative or not finite gives "-:--.-".
std::string FormatRunTime(double seconds);
