// SPDX-License-Identifier: GPL-3.0-or-later
// The force box as a bite zone and force field: an open box around the object's position.
#include <gtest/gtest.h>

#include "world/ForceObject.h"

TEST(ForceBox, StrictlyInsideOnEveryAxisAndNothingInAnInvertedBox) {
    ForceObject object;
    object.position = Vector3(10.0f, 0.0f, -2.0f);
    object.boxMin = Vector3(-1.0f, 0.0f, -0.5f);
    object.boxMax = Vector3(1.0f, 2.0f, 0.5f);
    struct Case {
        Vector3 point;
        bool inside;
    };
    const Case cases[] = {
        {{10.0f, 1.0f, -2.0f}, true},
        {{10.99f, 1.99f, -1.51f}, true},
        {{11.0f, 1.0f, -2.0f}, false},   // on the face: the box is open
        {{10.0f, 0.0f, -2.0f}, false},   // on the floor face
        {{10.0f, 1.0f, -2.6f}, false},
        {{0.0f, 1.0f, -2.0f}, false},    // the offsets are relative to the position
    };
    for (const Case& c : cases) {
        EXPECT_EQ(object.BoxContains(c.point), c.inside)
            << c.point.x << ", " << c.point.y << ", " << c.point.z;
    }
    object.boxMin.y = 3.0f;  // lower above upper: contains nothing
    EXPECT_FALSE(object.BoxContains({10.0f, 1.0f, -2.0f}));
    EXPECT_FALSE(object.BoxContains({10.0f, 2.5f, -2.0f}));
}
