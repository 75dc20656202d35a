// SPDX-License-Identifier: GPL-3.0-or-later
// The control modes; the numbers are shown by the HUD and stored nowhere else.
#pragma once

enum ControlMode { FREE = 0, WALK = 1, FLY = 2, MENU = 3, EDITOR = 4 };
