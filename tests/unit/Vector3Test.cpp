// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Vector3.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(Vector3, ArithmeticAndProducts) {
    const Vector3 zero;
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.y, 0.0f);
    EXPECT_EQ(zero.z, 0.0f);

    // The cross product expectations are the written-out determinant terms: (2·6 − 3·(−5), 3·4 −
    // 1·6, 1·(−5) − 2·4) = (27, 6, −13), and the dot product is 4 − 10 + 18 = 12.
    const Vector3 a(1, 2, 3), b(4, -5, 6);
    const Vector3 sum = a + b, difference = a - b, scaled = a * 2.0f, cross = Cross(a, b);
    EXPECT_EQ(sum.x, 5);
    EXPECT_EQ(sum.y, -3);
    EXPECT_EQ(sum.z, 9);
    EXPECT_EQ(difference.x, -3);
    EXPECT_EQ(difference.y, 7);
    EXPECT_EQ(difference.z, -3);
    EXPECT_EQ(scaled.z, 6);
    EXPECT_EQ(cross.x, 2 * 6 - 3 * -5);
    EXPECT_EQ(cross.y, 3 * 4 - 1 * 6);
    EXPECT_EQ(cross.z, 1 * -5 - 2 * 4);
    EXPECT_DOUBLE_EQ(a.Dot(b), 4 - 10 + 18);
    EXPECT_FLOAT_EQ(Vector3(3, 4, 0).Length(), 5.0f);
}

TEST(Vector3, NormalizeGivesUnitLengthAndLeavesZeroAlone) {
    Vector3 v(0, 3, 4);
    v.Normalize();
    EXPECT_FLOAT_EQ(v.y, 0.6f);
    EXPECT_FLOAT_EQ(v.z, 0.8f);

    // A zero vector has no direction, so Normalize must leave all three components at exactly zero
    // rather than producing non-finite values.
    Vector3 zero;
    zero.Normalize();
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.y, 0.0f);
    EXPECT_EQ(zero.z, 0.0f);
}

TEST(Vector3, AngleToIsFiniteForEqualUnitVectors) {
    // This direction's dot product with itself rounds to just above 1.
    Vector3 d(0.1f, 0.7f, 0.3f);
    d.Normalize();
    // Only finiteness and a bound under 10 degrees are required here, not an exact 0; the two
    // checks below pin the perpendicular and opposite cases at 90 and 180.
    EXPECT_TRUE(std::isfinite(d.AngleTo(d)));
    EXPECT_LT(d.AngleTo(d), 10.0f);
    EXPECT_NEAR(Vector3(1, 0, 0).AngleTo(Vector3(0, 0, 1)), 90.0f, 1e-4);
    EXPECT_NEAR(Vector3(1, 0, 0).AngleTo(Vector3(-1, 0, 0)), 180.0f, 1e-4);
}

TEST(Vector3, YawAngleMeasuresTurnAboutVertical) {
    struct Case {
        Vector3 a, b;
        float expected;
    };
    // Angles are in degrees within 0 to 360: turning from +z to +x reads 270 and from +z to −x
    // reads 90, so the direction of turn matters.
    const Case cases[] = {
        {{0, 0, 1}, {0, 0, 1}, 0.0f},
        {{0, 0, 1}, {1, 0, 0}, 270.0f},
        {{0, 0, 1}, {-1, 0, 0}, 90.0f},
        {{0, 0, 1}, {0, 0, -1}, 180.0f},
        // Vertical components are ignored.
        {{0, 5, 1}, {1, -3, 0}, 270.0f},
        {{2, 0, 0}, {2, 9, 0}, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(YawAngle(c.a, c.b, 0), c.expected, 1e-3)
            << "a=(" << c.a.x << "," << c.a.y << "," << c.a.z << ") b=(" << c.b.x << ","
            << c.b.y << "," << c.b.z << ")";
    }
}

TEST(Vector3, SignAndSignedPlaneDistance) {
    EXPECT_EQ(Sign(2.5f), 1);
    EXPECT_EQ(Sign(-0.1f), -1);
    // Zero maps to 0, not to either sign.
    EXPECT_EQ(Sign(0.0f), 0);

    // The expectations agree with (object − point) · view: from the origin, (0,0,−10)·(0,0,−1) =
    // 10. A point two units beyond the object along view gives −2, and a point level with the
    // object gives 0 whatever its x and y.
    const Vector3 object(0, 0, -10), view(0, 0, -1);
    EXPECT_FLOAT_EQ(SignedPlaneDistance(object, view, Vector3(0, 0, 0)), 10.0f);
    EXPECT_FLOAT_EQ(SignedPlaneDistance(object, view, Vector3(3, 1, -10)), 0.0f);
    EXPECT_FLOAT_EQ(SignedPlaneDistance(object, view, Vector3(0, 0, -12)), -2.0f);
}
