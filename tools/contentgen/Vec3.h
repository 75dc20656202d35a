// SPDX-License-Identifier: GPL-3.0-or-later
// Double-precision vectors and rotations for building content; the game never sees them.
#pragma once

#include <cmath>

namespace contentgen {

constexpr double kPi = 3.14159265358979323846;

inline double Radians(double degrees) { return degrees * kPi / 180.0; }

struct Vec3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    Vec3() = default;
    Vec3(double xValue, double yValue, double zValue) : x(xValue), y(yValue), z(zValue) {}

    Vec3& operator+=(const Vec3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
};

inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
inline Vec3 operator*(Vec3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline Vec3 operator*(double s, Vec3 a) { return a * s; }
// Component-wise product, used for non-uniform scaling.
inline Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline double Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double Length(Vec3 a) { return std::sqrt(Dot(a, a)); }
// A zero vector stays zero.
inline Vec3 Normalized(Vec3 a) {
    double length = Length(a);
    return length > 0.0 ? a * (1.0 / length) : a;
}

// Row-major 3 x 3 rotation (or any linear map).
struct Mat3 {
    double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

    Vec3 operator*(Vec3 v) const {
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
                m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
    }
    Mat3 operator*(const Mat3& o) const {
        Mat3 r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
        return r;
    }
};

// Right-handed turns by `degrees` about the world axes (y up).
inline Mat3 RotationX(double degrees) {
    double c = std::cos(Radians(degrees)), s = std::sin(Radians(degrees));
    Mat3 r;
    r.m[1][1] = c;
    r.m[1][2] = -s;
    r.m[2][1] = s;
    r.m[2][2] = c;
    return r;
}
inline Mat3 RotationY(double degrees) {
    double c = std::cos(Radians(degrees)), s = std::sin(Radians(degrees));
    Mat3 r;
    r.m[0][0] = c;
    r.m[0][2] = s;
    r.m[2][0] = -s;
    r.m[2][2] = c;
    return r;
}
inline Mat3 RotationZ(double degrees) {
    double c = std::cos(Radians(degrees)), s = std::sin(Radians(degrees));
    Mat3 r;
    r.m[0][0] = c;
    r.m[0][1] = -s;
    r.m[1][0] = s;
    r.m[1][1] = c;
    return r;
}
// Pitch about x, then yaw about y, then roll about z, applied to a vector in that order.
inline Mat3 RotationXYZ(Vec3 degrees) {
    return RotationZ(degrees.z) * RotationY(degrees.y) * RotationX(degrees.x);
}

// A rigid placement: rotate, then move.
struct Transform {
    Mat3 rotation;
    Vec3 offset;

    Vec3 Apply(Vec3 p) const { return rotation * p + offset; }
    Vec3 ApplyToDirection(Vec3 d) const { return rotation * d; }
    Transform operator*(const Transform& inner) const {
        return {rotation * inner.rotation, rotation * inner.offset + offset};
    }
};

inline Transform Translation(Vec3 offset) { return {Mat3{}, offset}; }
inline Transform Rotation(const Mat3& rotation) { return {rotation, Vec3{}}; }

}  // namespace contentgen
