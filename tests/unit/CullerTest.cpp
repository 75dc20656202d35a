// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/Culler.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "world/ForceObject.h"
#include "world/LevelLoader.h"

namespace {
// A level whose lists are filled by hand; the camera stands at the origin looking down -z.
class CullerTest : public ::testing::Test {
protected:
    // Builds one object at (0, 0, z) and keeps it alive in `owned`, while the level's lists get
    // only the raw pointer: every object goes into allObjects, then into either transparentObjects
    // or opaqueObjects. `force` picks a ForceObject instead of a plain SceneObject, which the
    // culler treats differently behind the camera.
    SceneObject* Add(float z, bool transparent, bool force = false) {
        std::unique_ptr<SceneObject> object =
            force ? std::make_unique<ForceObject>() : std::make_unique<SceneObject>();
        object->position = Vector3(0.0f, 0.0f, z);
        // Ids count from 1 in creation order, so the first Add gets id 1 and the numbers in the
        // tests' comments match what Ids returns.
        object->id = static_cast<int>(owned.size()) + 1;
        SceneObject* raw = object.get();
        owned.push_back(std::move(object));
        level.allObjects.push_back(raw);
        (transparent ? level.transparentObjects : level.opaqueObjects).push_back(raw);
        return raw;
    }
    std::vector<int> Ids(const std::vector<SceneObject*>& list) const {
        std::vector<int> ids;
        for (const SceneObject* object : list) ids.push_back(object->id);
        return ids;
    }
    // Both visible lists are emptied before each cull, so the expected ids reflect only what this
    // call added.
    void Cull(int method) {
        level.visibleOpaque.clear();
        level.visibleTransparent.clear();
        culler.Cull(method, view);
    }

    LevelLoader level;
    Culler culler;
    // Both positions start at the origin, looking down -z. An object's depth is then its distance
    // along -z: z = -5 gives 5, z = 3 gives -3.
    CullView view{Vector3(0, 0, 0), Vector3(0, 0, 0), Vector3(0, 0, -1)};
    std::vector<std::unique_ptr<SceneObject>> owned;

    // The culler reads from and writes into this level, so it is bound before any test adds
    // objects.
    void SetUp() override { culler.Bind(&level); }
    void TearDown() override {
        // The objects belong to this fixture, not to the level.
        level.allObjects.clear();
        level.opaqueObjects.clear();
        level.transparentObjects.clear();
        level.visibleOpaque.clear();
        level.visibleTransparent.clear();
    }
};
}  // namespace

// Behind the camera (negative depth), opaque static objects stay and force objects go. Transparent
// objects stay down to depth 0 exactly, so 0.001 behind is dropped. Kept objects stay in level
// order.
TEST_F(CullerTest, CameraPlaneKeepsWhatIsInFrontAndStaticObjectsBehind) {
    Add(-5.0f, false);        // 1: opaque in front
    Add(3.0f, false);         // 2: opaque static behind: kept
    Add(3.0f, false, true);   // 3: opaque force object behind: dropped
    Add(-2.0f, false, true);  // 4: force object in front
    Add(0.0f, true);          // 5: transparent in the camera plane: kept
    Add(0.001f, true);        // 6: transparent just behind: dropped
    Add(-1.0f, true);         // 7: transparent in front
    Cull(1);
    EXPECT_EQ(Ids(level.visibleOpaque), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(Ids(level.visibleTransparent), (std::vector<int>{5, 7}));
    EXPECT_FLOAT_EQ(level.allObjects[0]->depth, 5.0f);
    EXPECT_FLOAT_EQ(level.allObjects[1]->depth, -3.0f);
}

TEST_F(CullerTest, CameraPlaneMeasuresFromTheEyeBehindThePlayer) {
    Add(0.5f, true);
    view.eyePosition = Vector3(0, 0, 1);  // following one unit behind
    Cull(1);
    EXPECT_EQ(Ids(level.visibleTransparent), (std::vector<int>{1}));
    EXPECT_FLOAT_EQ(level.allObjects[0]->depth, 0.5f);
}

// Every method other than 1 in this set culls nothing. Opaque depths are left alone (123 stays),
// but transparent depths are still computed: z = 9 gives -9.
TEST_F(CullerTest, NoCullingKeepsEverythingAndDepthsOnlyTransparent) {
    for (int method : {-1, 2, 7}) {
        // This reset makes the ids start at 1 again on each pass.
        owned.clear();
        TearDown();
        Add(4.0f, false, true);
        Add(9.0f, true);
        level.allObjects[0]->depth = 123.0f;
        Cull(method);
        EXPECT_EQ(Ids(level.visibleOpaque), (std::vector<int>{1})) << method;
        EXPECT_EQ(Ids(level.visibleTransparent), (std::vector<int>{2})) << method;
        EXPECT_FLOAT_EQ(level.allObjects[0]->depth, 123.0f) << method;
        EXPECT_FLOAT_EQ(level.allObjects[1]->depth, -9.0f) << method;
    }
}

// The transparent depths are 1, 6, 3, 6, 3, so farthest first gives ids 2, 4, 3, 5, 1, and ties
// keep their earlier order. effectList holds ids 5, 1, 3 with depths 3, 1, 3. It sorts to 5, 3, 1:
// the tie keeps this list's own order, not the level's.
TEST_F(CullerTest, SortPutsFarthestFirstAndKeepsLevelOrderOnTies) {
    Add(-1.0f, true);  // 1
    Add(-6.0f, true);  // 2
    Add(-3.0f, true);  // 3
    Add(-6.0f, true);  // 4: same depth as 2, later in the level
    Add(-3.0f, true);  // 5
    Cull(1);
    level.effectList = {level.allObjects[4], level.allObjects[0], level.allObjects[2]};
    culler.SortVisible();
    EXPECT_EQ(Ids(level.visibleTransparent), (std::vector<int>{2, 4, 3, 5, 1}));
    EXPECT_EQ(Ids(level.effectList), (std::vector<int>{5, 3, 1}));
    // TearDown does not clear effectList, so it is emptied here.
    level.effectList.clear();
}
