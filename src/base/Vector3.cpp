// SPDX-License-Identifier: GPL-3.0-or-later
// Vector helpers that are more than one line.
#include "base/Vector3.h"

#include <algorithm>
#include <cmath>

float Vector3::Length() const { return static_cast<float>(std::sqrt(Dot(*this))); }

void Vector3::Normalize() {
    const float length = Length();
    // A non-finite length leaves the vector as it is. An exact zero length happens only when every
    // component is zero, and Set then turns any -0.0 into +0.0.
    if (length == 0.0f || !std::isfinite(length)) {
        if (length == 0.0f) Set(0.0f, 0.0f, 0.0f);
        return;
    }
    x /= length;
    y /= length;
    z /= length;
}

float Vector3::AngleTo(const Vector3& other) const {
    // Rounding can push the dot of two unit vectors slightly past 1, for example to 1.0000001;
    // acos would then give NaN.
    const double cosine = std::clamp(Dot(other), -1.0, 1.0);
    return static_cast<float>(std::acos(cosine) * kDegreesPerRadian);
}

Vector3 Cross(Vector3 p, Vector3 q) {
    return {p.y * q.z - p.z * q.y, p.z * q.x - p.x * q.z, p.x * q.y - p.y * q.x};
}

namespace {
// Picks the two components that span the plane perpendicular to the chosen axis.
void Flatten(Vector3& v, int axis) {
    if (axis == 1) v.x = 0.0f;
    else if (axis == 2) v.z = 0.0f;
    else v.y = 0.0f;
}

Vector3 SideOf(Vector3 a, int axis) {
    // The result is perpendicular to a in the flattened plane: for axis 0, a=(1,0,0) gives
    // (0,0,-1).
    if (axis == 1) return {0.0f, a.z, -a.y};
    if (axis == 2) return {a.y, -a.x, 0.0f};
    return {a.z, 0.0f, -a.x};
}
}  // namespace

float YawAngle(Vector3 a, Vector3 b, int axis) {
    Flatten(a, axis);
    a.Normalize();
    Flatten(b, axis);
    b.Normalize();
    const float theta = a.AngleTo(b);
    // With a=(1,0,0) and b=(0,0,-1), theta is 90 and the side vector equals b, so the result is
    // 270. A theta of 0 stays 0, which keeps the result below 360.
    if (SideOf(a, axis).AngleTo(b) < 90.0f) return theta == 0.0f ? 0.0f : 360.0f - theta;
    return theta;
}

int Sign(float f) {
    if (f > 0.0f) return 1;
    if (f < 0.0f) return -1;
    return 0;
}

float SignedPlaneDistance(Vector3 q, Vector3 n, Vector3 p) {
    // t is n·(q−p) in double; n*t has length |t|·|n|, which is |t| for a unit n. The sign is taken
    // from t.
    const double t = n.Dot(q) - n.Dot(p);
    const float length = (n * static_cast<float>(t)).Length();
    return t < 0.0 ? -length : length;
}
