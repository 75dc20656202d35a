// SPDX-License-Identifier: GPL-3.0-or-later
// What a replay checks before it plays: that the mission and its level file are still the
// ones it was recorded on.
#pragma once

#include <string>

#include "world/MissionRecord.h"

// SHA-256 (lowercase hex) of the mission as the game reads it (its block as the writers write
// it) with its unlock state left out, since that is the player's progress, and of its level
// file: each as 8 little-endian bytes of length, then its bytes. Empty, with `error` naming
// the level file, when that cannot be read.
std::string MissionContentDigest(const MissionRecord& mission, std::string& error);
