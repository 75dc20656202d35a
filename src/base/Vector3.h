// SPDX-License-Identifier: GPL-3.0-or-later
// The one vector type of the game: positions, directions, velocities, scales and spin rates.
#pragma once

#include <cstdint>

constexpr double kDegreesPerRadian = 57.295779513082320876798;
constexpr double kRadiansPerDegree = 0.017453292519943295;

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    // Not part of the vector; bulk stores may keep their own 32 bits here (the MD2 vertex store
    // keeps each vertex's normal index). The vector operations never read it.
    std::int32_t extra = 0;

    Vector3() = default;
    Vector3(float xValue, float yValue, float zValue) : x(xValue), y(yValue), z(zValue) {}

    void Set(float xValue, float yValue, float zValue) {
        x = xValue;
        y = yValue;
        z = zValue;
    }
    double Dot(const Vector3& other) const {
        return static_cast<double>(x) * other.x + static_cast<double>(y) * other.y +
               static_cast<double>(z) * other.z;
    }
    float Length() const;
    // Divides by the length. A zero vector stays zero: a non-finite component would poison the
    // camera or an object position for the rest of the run.
    void Normalize();
    // Angle in degrees between two unit vectors; the caller normalises. The dot product is
    // clamped to [-1, 1] so that rounding never turns equal directions into a non-number.
    float AngleTo(const Vector3& other) const;
};

inline Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vector3 operator*(Vector3 v, float s) { return {v.x * s, v.y * s, v.z * s}; }

Vector3 Cross(Vector3 p, Vector3 q);

// Turn about the vertical axis from heading a to direction b, in degrees in [0, 360). Only
// axis 0 (y) is used by the game; 1 and 2 measure about x and z in the same way.
float YawAngle(Vector3 a, Vector3 b, int axis);

// +1, -1 or 0.
int Sign(float f);

// Distance of point p from the plane through q with normal n: positive on the side opposite to
// n. With q an object, p the camera and n the view direction, this is the object's depth.
float SignedPlaneDistance(Vector3 q, Vector3 n, Vector3 p);
