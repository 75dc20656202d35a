// The normal table of the MD2 format, shared by every model.
#pragma once

#include "render/Vector3.h"

constexpr int kMD2NormalCount = 162;

// Unit normal number `index` (0-161); an index outside the table gives entry 0.
const Vector3& MD2Normal(int index);
