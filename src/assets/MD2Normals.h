// SPDX-License-Identifier: GPL-3.0-or-later
// The normal table of the MD2 format, shared by every model.
#pragma once

#include "base/Vector3.h"

constexpr int kMD2NormalCount = 162;

extern const Vector3 kMD2Normals[kMD2NormalCount];

// Unit normal number `index` (0-161); an index outside the table gives entry 0. Models from
// some tools carry indices above 161, which loading accepts: this is where they become entry 0.
// Inline: posing a mesh looks up two normals per vertex.
inline const Vector3& MD2Normal(int index) {
    return kMD2Normals[static_cast<unsigned>(index) < static_cast<unsigned>(kMD2NormalCount) ? index : 0];
}
