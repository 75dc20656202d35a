// SPDX-License-Identifier: GPL-3.0-or-later
// The level's collision step on small made-up levels: walls that stop the mosquito at any
// speed, the floor, creatures that are obstacles only once frozen, animated objects put back
// when they run into something, the frame-model groups and the view-blocking marks.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "assets/MD2Loader.h"
#include "input/Camera.h"
#include "input/CollisionWorld.h"
#include "support/MD2TestModels.h"
#include "world/LevelLoader.h"
#include "world/SceneObject.h"

namespace {

// An axis-aligned box from `low` to `high` in world axes (y up; a zero extent makes a double
// quad), as MD2 bytes: world x, y, z are MD2 y, z, x. Frame f is shifted by f * `step` along
// world x; the frames form sets as named.
std::string BoxModel(Vector3 low, Vector3 high, const std::vector<std::string>& frameNames,
                     float step = 0.0f) {
    MD2Description model;
    model.texCoords = {{0, 0}};
    const int faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                             {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    for (const auto& face : faces) {
        for (int half = 0; half < 2; ++half) {
            MD2Triangle triangle;
            triangle.vertex[0] = static_cast<std::uint16_t>(face[0]);
            triangle.vertex[1] = static_cast<std::uint16_t>(face[1 + half]);
            triangle.vertex[2] = static_cast<std::uint16_t>(face[2 + half]);
            model.triangles.push_back(triangle);
        }
    }
    for (std::size_t f = 0; f < frameNames.size(); ++f) {
        MD2Description::Frame frame;
        frame.name = frameNames[f];
        const float shift = step * static_cast<float>(f);
        // MD2 axis k holds world axis {z, x, y}[k].
        const float lows[3] = {low.z, low.x + shift, low.y};
        const float highs[3] = {high.z, high.x + shift, high.y};
        for (int k = 0; k < 3; ++k) {
            frame.translate[k] = lows[k];
            frame.scale[k] = (highs[k] - lows[k]) / 255.0f;
        }
        for (int corner = 0; corner < 8; ++corner) {
            const auto byte = [&](int bit) { return static_cast<std::uint8_t>((corner & bit) ? 255 : 0); };
            frame.vertices.push_back({byte(4), byte(1), byte(2), 0});  // MD2 x, y, z = world z, x, y
        }
        model.frames.push_back(frame);
    }
    model.glCommands = {0};
    return WriteMD2(model);
}

class CollisionWorldTest : public ::testing::Test {
protected:
    CollisionWorldTest() { level.Reset(&camera); }

    MD2Loader* Model(const std::string& bytes) {
        auto* model = new MD2Loader();
        model->SetDrawMode(0);
        std::string error;
        const bool loaded = model->LoadFromMemory(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                                  bytes.size(), error);
        EXPECT_TRUE(loaded) << error;
        model->ComputeBoundingBoxes(false);
        level.models.push_back(model);
        return model;
    }
    MD2Loader* Box(Vector3 low, Vector3 high, int frames = 1) {
        return Model(BoxModel(low, high, md2test::FrameNames({{"stand", frames}})));
    }

    SceneObject* Add(MD2Loader* model, Vector3 position, bool isWorld, float scale = 1.0f) {
        auto* object = new SceneObject();
        object->model = model;
        object->position = position;
        object->previousPosition = position;
        object->isWorld = isWorld;
        object->scale = scale;
        if (model != nullptr) object->animation.CopySets(model->AnimationSets());
        level.allObjects.push_back(object);
        return object;
    }
    SceneObject* AddPlayer(Vector3 position) {
        SceneObject* player = Add(Box(Vector3(-0.05f, -0.05f, -0.05f), Vector3(0.05f, 0.05f, 0.05f)),
                                  position, false);
        player->isPlayer = true;
        level.playerObjects.push_back(player);
        camera.SetPosition(position);
        return player;
    }
    // The mosquito moved (as the controls move it) from where it stands to `to`, then one step.
    void MovePlayerTo(SceneObject* player, Vector3 to) {
        player->previousPosition = player->position;
        player->position = to;
        camera.SetPosition(to);
        world.Step();
    }

    Camera camera;
    LevelLoader level;
    CollisionWorld world;
};

constexpr float kRadius = CollisionWorld::kPlayerRadius;

// A mosquito at rest against a surface is one radius from it; the last, partial sweep step may
// leave it a little farther, but never closer than the touch test's 0.14.
void ExpectRestingAt(float actual, float surface, float side) {
    const float gap = (actual - surface) * side;
    EXPECT_GE(gap, kRadius - 0.01f - 1e-5f) << actual;
    EXPECT_LE(gap, kRadius + 0.002f) << actual;
}

}  // namespace

TEST_F(CollisionWorldTest, WallsStopTheMosquitoOneRadiusInFrontAtAnySpeed) {
    struct Case {
        const char* what;
        float thickness;  // 0: a double quad
        float distance;   // moved in one frame, towards and past the wall
    };
    const Case cases[] = {
        {"slow, into a thick wall", 0.5f, 2.5f},
        {"one frame at 1000 units per second, into a thin wall", 0.05f, 100.0f},
        {"a wall without thickness", 0.0f, 100.0f},
        {"just reaching a thin wall", 0.05f, 1.9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        level.FreeContents();
        SceneObject* wall = Add(Box(Vector3(-5, -1, -2 - c.thickness), Vector3(5, 4, -2)),
                                Vector3(0, 0, 0), true);
        SceneObject* player = AddPlayer(Vector3(0.3f, 1, 0));
        world.Build(level, &camera);
        ASSERT_EQ(world.StaticModelCount(), 1);
        MovePlayerTo(player, Vector3(0.3f, 1, -c.distance));
        ExpectRestingAt(player->position.z, -2, 1);
        EXPECT_NEAR(player->position.x, 0.3f, 1e-4);
        EXPECT_NEAR(camera.GetPosition().z, player->position.z, 1e-6) << "the camera goes along";
        EXPECT_TRUE(player->collided);
        EXPECT_TRUE(wall->collided);
        // And again from there: it stays.
        MovePlayerTo(player, Vector3(0.3f, 1, -c.distance));
        ExpectRestingAt(player->position.z, -2, 1);
    }
}

TEST_F(CollisionWorldTest, TheFloorHoldsTheMosquitoAtItsRadius) {
    SceneObject* player = AddPlayer(Vector3(0, kRadius, 0));
    world.Build(level, &camera);
    // No geometry at all: still never below 0.15.
    MovePlayerTo(player, Vector3(0, -3, 0));
    EXPECT_FLOAT_EQ(player->position.y, kRadius);

    level.FreeContents();
    SceneObject* floor = Add(Box(Vector3(-5, 0, -5), Vector3(5, 0, 5)), Vector3(0, 0, 0), true);
    player = AddPlayer(Vector3(1, 1, 1));
    world.Build(level, &camera);
    // Sinking as a walking mosquito does, frame after frame.
    for (int frame = 0; frame < 20; ++frame) {
        MovePlayerTo(player, player->position - Vector3(0, 0.16f, 0));
        EXPECT_GE(player->position.y, kRadius - 1e-5) << frame;
    }
    ExpectRestingAt(player->position.y, 0, 1);
    EXPECT_TRUE(floor->collided);
    EXPECT_FLOAT_EQ(player->position.x, 1.0f);
}

TEST_F(CollisionWorldTest, ACreatureIsAnObstacleOnlyOnceFrozen) {
    MD2Loader* body = Box(Vector3(-0.3f, 0, -0.3f), Vector3(0.3f, 1.8f, 0.3f), 3);
    SceneObject* human = Add(body, Vector3(0, 0, -3), false);
    human->animation.StartSet(0, true);
    SceneObject* player = AddPlayer(Vector3(0, 1, 0));
    world.Build(level, &camera);
    ASSERT_EQ(world.AnimatedObjectCount(), 1);
    // Walking: the mosquito flies straight through.
    MovePlayerTo(player, Vector3(0, 1, -6));
    EXPECT_FLOAT_EQ(player->position.z, -6.0f);
    EXPECT_FALSE(player->collided);
    EXPECT_FALSE(human->collided);
    // Frozen: it stops in front of the body and both are marked.
    player->position = player->previousPosition = Vector3(0, 1, 0);
    human->animation.stopping = true;
    MovePlayerTo(player, Vector3(0, 1, -6));
    ExpectRestingAt(player->position.z, -3 + 0.3f, 1);
    EXPECT_TRUE(player->collided);
    EXPECT_TRUE(human->collided);
}

TEST_F(CollisionWorldTest, AnimatedObjectsGoBackToTheirLastFreePosition) {
    MD2Loader* birdModel = Box(Vector3(-0.2f, -0.2f, -0.2f), Vector3(0.2f, 0.2f, 0.2f), 2);
    SceneObject* left = Add(birdModel, Vector3(-1, 2, 0), false);
    SceneObject* right = Add(birdModel, Vector3(1, 2, 0), false);
    SceneObject* wanderer = Add(birdModel, Vector3(0, 2, 5), false);
    Add(Box(Vector3(-5, -1, -2.5f), Vector3(5, 4, -2)), Vector3(0, 0, 0), true);  // a wall
    const Vector3 waypoints[2] = {Vector3(0, 2, 0), Vector3(0, 2, 1)};
    for (SceneObject* bird : {left, right}) bird->SetPath(waypoints, 2, 5.0f, true);
    world.Build(level, &camera);
    ASSERT_EQ(world.AnimatedObjectCount(), 3);
    EXPECT_EQ(world.FrameModelGroupCount(), 1) << "one model at one scale: one group";

    // A free move is remembered as the last free position.
    left->position = Vector3(-0.8f, 2, 0);
    world.Step();
    EXPECT_FLOAT_EQ(left->position.x, -0.8f);
    EXPECT_FLOAT_EQ(left->lastFreePosition.x, -0.8f);
    // The two birds fly into each other: both return and drop their paths.
    left->position = Vector3(-0.1f, 2, 0);
    right->position = Vector3(0.1f, 2, 0);
    world.Step();
    EXPECT_FLOAT_EQ(left->position.x, -0.8f);
    EXPECT_FLOAT_EQ(right->position.x, 1.0f);
    EXPECT_FALSE(left->path.active);
    EXPECT_FALSE(right->path.active);
    // Into the wall: back, path or not.
    wanderer->position = Vector3(0, 2, -2.1f);
    world.Step();
    EXPECT_FLOAT_EQ(wanderer->position.z, 5.0f);
}

TEST_F(CollisionWorldTest, BuildGroupsFramesPerModelAndScaleAndSkipsWhatHasNoModel) {
    MD2Loader* walker = Model(BoxModel(Vector3(-0.3f, 0, -0.3f), Vector3(0.3f, 1.8f, 0.3f),
                                       md2test::FrameNames({{"walk", 3}, {"run", 2}}), 1.0f));
    Add(walker, Vector3(0, 0, -3), false);
    Add(walker, Vector3(2, 0, -3), false);
    SceneObject* big = Add(walker, Vector3(4, 0, -3), false, 2.0f);
    SceneObject* egg = Add(Box(Vector3(-0.1f, 0, -0.1f), Vector3(0.1f, 0.2f, 0.1f)), Vector3(0, 0, 1), true);
    egg->creatureKind = Egg;
    Add(nullptr, Vector3(0, 0, 2), true);  // a model that failed to load
    AddPlayer(Vector3(0, 1, 0));
    world.Build(level, &camera);
    EXPECT_EQ(world.StaticModelCount(), 0) << "eggs and objects without a model get none";
    EXPECT_EQ(world.AnimatedObjectCount(), 3);
    EXPECT_EQ(world.FrameModelGroupCount(), 2);

    // The frozen walker's own frame is the obstacle: frame 4 ("run", second frame) stands
    // 4 units along x from frame 0.
    SceneObject* player = level.playerObjects.front();
    big->animation.StartSet(1, false);
    big->animation.sets[1].current = 4;
    big->animation.stopping = true;
    player->position = player->previousPosition = Vector3(4 + 8, 1, 0);
    MovePlayerTo(player, Vector3(4 + 8, 1, -6));
    EXPECT_TRUE(big->collided) << "the model of frame 4 at scale 2 stands at x = 4 + 8";

    world.Clear();
    EXPECT_EQ(world.StaticModelCount(), 0);
    EXPECT_EQ(world.AnimatedObjectCount(), 0);
    EXPECT_EQ(world.FrameModelGroupCount(), 0);
    EXPECT_EQ(world.Player(), nullptr);
    world.Step();  // nothing left to touch
}

TEST_F(CollisionWorldTest, ModelsOfMoreThan200FramesAreNotRegistered) {
    MD2Loader* longOne = Box(Vector3(-0.3f, 0, -0.3f), Vector3(0.3f, 1.8f, 0.3f), 201);
    Add(longOne, Vector3(0, 0, -3), false);
    testing::internal::CaptureStdout();
    world.Build(level, &camera);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("200 frames"), std::string::npos);
    EXPECT_EQ(world.AnimatedObjectCount(), 0);
}

TEST_F(CollisionWorldTest, ViewBlockersAreTheWorldObjectsOnTheRayToTheMosquito) {
    SceneObject* nearWall = Add(Box(Vector3(-1, 0, -1), Vector3(1, 2, -1)), Vector3(0, 0, 0), true);
    SceneObject* farWall = Add(Box(Vector3(-1, 0, -5), Vector3(1, 2, -5)), Vector3(0, 0, 0), true);
    SceneObject* aside = Add(Box(Vector3(5, 0, -2), Vector3(6, 2, -2)), Vector3(0, 0, 0), true);
    world.Build(level, &camera);
    aside->viewBlocking = true;  // left over from an earlier frame
    world.MarkViewBlockers(Vector3(0, 1, 0), Vector3(0, 0, -1), 3.0f);
    EXPECT_TRUE(nearWall->viewBlocking);
    EXPECT_FALSE(farWall->viewBlocking) << "beyond the camera distance";
    EXPECT_FALSE(aside->viewBlocking);
}
