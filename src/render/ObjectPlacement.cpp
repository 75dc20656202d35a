// SPDX-License-Identifier: GPL-3.0-or-later
// The object placement matrix, built the way the GL matrix stack builds it.
#include "render/ObjectPlacement.h"

#include <cmath>

#include "assets/MD2Loader.h"
#include "world/SceneObject.h"

namespace {

// Column-major, like GL's; Then(m) multiplies on the right, as glTranslatef and glRotatef do.
struct Matrix {
    double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    void Then(const double r[16]) {
        double out[16];
        for (int column = 0; column < 4; ++column) {
            for (int row = 0; row < 4; ++row) {
                double sum = 0.0;
                for (int k = 0; k < 4; ++k) sum += m[k * 4 + row] * r[column * 4 + k];
                out[column * 4 + row] = sum;
            }
        }
        for (int i = 0; i < 16; ++i) m[i] = out[i];
    }
    void Translate(double x, double y, double z) {
        const double t[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
        Then(t);
    }
    // About a unit axis, in degrees, with glRotatef's sense.
    void Rotate(double degrees, double x, double y, double z) {
        const double a = degrees * kRadiansPerDegree;
        const double c = std::cos(a), s = std::sin(a), k = 1.0 - c;
        const double r[16] = {x * x * k + c,     y * x * k + z * s, x * z * k - y * s, 0,
                              x * y * k - z * s, y * y * k + c,     y * z * k + x * s, 0,
                              x * z * k + y * s, y * z * k - x * s, z * z * k + c,     0,
                              0,                 0,                 0,                 1};
        Then(r);
    }
};

}  // namespace

void PlacementMatrix(const SceneObject& object, float matrix[16]) {
    Matrix placement;
    placement.Translate(object.position.x, object.position.y, object.position.z);
    // The angles pass through float, as they do on their way to glRotatef.
    placement.Rotate(static_cast<float>(object.angles[1]), 0, 1, 0);
    placement.Rotate(static_cast<float>(object.angles[2]), 0, 0, 1);
    placement.Rotate(static_cast<float>(object.angles[0]), 1, 0, 0);
    if (object.model != nullptr && object.model->modelRotation) {
        placement.Rotate(object.model->modelRotationAngle, 0, 1, 0);
    }
    if (object.yawOnceSet) placement.Rotate(object.yawOnce, 0, 1, 0);
    placement.Rotate(-90.0, 1, 0, 0);
    placement.Rotate(-90.0, 0, 0, 1);
    for (int i = 0; i < 16; ++i) matrix[i] = static_cast<float>(placement.m[i]);
}
