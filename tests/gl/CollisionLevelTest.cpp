// SPDX-License-Identifier: GPL-3.0-or-later
// Forces and collision in the running game: the object placement the collision models take,
// the in-game frame's force and collision steps (an insect lamp pulling a hovering mosquito,
// the floor under a walking one, no forces in the free camera), and the shipped rooms, which
// no mosquito leaves at any speed the game can reach.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "assets/MD2Loader.h"
#include "input/CollisionWorld.h"
#include "render/ModelDrawing.h"
#include "render/ObjectPlacement.h"
#include "support/LevelTestBed.h"

namespace {

const std::string kMosquito = "Data/Models/Creatures/mosquito.md2";
const std::string kFloor = "Data/Models/Rooms/livingroom_floor.md2";
const std::string kLamp = "Data/Models/Objects/zapper.md2";  // attracts: strength 3, radius 1.5
// The lamp hangs at (1.5, 2.5, 0); its box reaches 2.5 down and 2.5 to each side.
const Vector3 kLampPosition(1.5f, 2.5f, 0.0f);

float Distance(Vector3 a, Vector3 b) { return (a - b).Length(); }

class CollisionLevel : public LevelTestBed {
protected:
    // The lamp level, running, its briefing closed, the controls in `mode`.
    void PlayLampLevel(ControlMode mode) {
        scratch.WriteFile("Data/Level/lamp.txt",
                          LevelBlock(kMosquito, "0,1.2,0", "ISPLAYER\n") + LevelBlock(kFloor, "0,0,0") +
                              LevelBlock(kLamp, "1.5,2.5,0"));
        StartWithLevels({"Data/Level/lamp.txt"});
        ChooseMission();
        ASSERT_TRUE(RunUntilLoaded());
        game.Select();  // the briefing
        Step();
        ASSERT_FALSE(game.BriefingActive());
        controls.EnterMode(mode);
    }
    // One idle pass and one display frame of `seconds`, as the game runs them.
    void GameFrame(double seconds = 0.02) {
        controls.Update(seconds);
        Step(seconds);
    }
    SceneObject& Player() { return *game.Level().playerObjects.front(); }
};

}  // namespace

TEST_F(CollisionLevel, PlacementIsTheMatrixTheDrawReadsBack) {
    MD2Loader model;
    model.modelRotation = true;
    model.modelRotationAngle = 30.0f;
    SceneObject object;
    object.model = &model;
    const double angles[][3] = {{0, 0, 0}, {10, 20, 30}, {-45, 270, 5}, {359, 181, -90}};
    for (const auto& turn : angles) {
        object.position = Vector3(1.5f, -2.0f, 7.25f);
        for (int k = 0; k < 3; ++k) object.angles[k] = turn[k];
        object.yawOnceSet = turn[0] != 0.0;
        object.yawOnce = 33.0f;
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        float expected[16], actual[16];
        std::copy_n(ObjectMatrix(object), 16, expected);
        PlacementMatrix(object, actual);
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual[i], expected[i], 2e-6) << turn[1] << " element " << i;
    }
}

TEST_F(CollisionLevel, TheLampPullsAHoveringMosquitoIn) {
    PlayLampLevel(FLY);
    EXPECT_TRUE(game.CollisionEnabled());
    EXPECT_EQ(game.Behaviour().ForceObjects().size(), 1u);
    EXPECT_EQ(game.Behaviour().Player(), &Player());
    Vector3 before = Player().position;
    GameFrame();
    // Distance 1.98 from the lamp: 3 / (1.98 / 1.5)^2 units per second towards it.
    const float distance = Distance(before, kLampPosition);
    const float expected = 3.0f / ((distance / 1.5f) * (distance / 1.5f)) * 0.02f;
    EXPECT_NEAR(distance - Distance(Player().position, kLampPosition), expected, 1e-4);
    EXPECT_NEAR(camera.GetPosition().x, Player().position.x, 1e-6) << "the mosquito follows the camera";
    for (int frame = 0; frame < 150; ++frame) GameFrame();
    // Drawn in until it rests against the lamp itself, a collision object like any world one.
    EXPECT_LT(Distance(Player().position, kLampPosition), 0.6f);
    EXPECT_GT(Distance(Player().position, kLampPosition), 0.1f);
    // The touch is reported: the mission logic charges it as a collision with a world force
    // object (and clears the flags it read).
    EXPECT_LT(Player().blood, 30.0f);
}

TEST_F(CollisionLevel, NoForceActsInTheFreeCamera) {
    PlayLampLevel(FLY);
    controls.KeyPressed('2', 320, 240);  // free camera
    ASSERT_EQ(controls.GetMode(), FREE);
    const Vector3 before = camera.GetPosition();
    for (int frame = 0; frame < 10; ++frame) GameFrame();
    EXPECT_FLOAT_EQ(camera.GetPosition().x, before.x);
    EXPECT_FLOAT_EQ(camera.GetPosition().y, before.y);
}

TEST_F(CollisionLevel, AWalkingMosquitoSinksOntoTheFloorAndStaysAtItsRadius) {
    PlayLampLevel(WALK);
    for (int frame = 0; frame < 60; ++frame) GameFrame();
    EXPECT_NEAR(Player().position.y, CollisionWorld::kPlayerRadius, 0.011f);
    EXPECT_GE(Player().position.y, CollisionWorld::kPlayerRadius - 1e-5f);
    // Unloading clears the models and lets go of the level.
    testing::internal::CaptureStdout();
    game.SetState(GameMenu::kMainMenuState);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(game.Collision().StaticModelCount(), 0);
    EXPECT_EQ(game.Collision().Player(), nullptr);
    EXPECT_TRUE(game.Behaviour().ForceObjects().empty());
}

TEST_F(CollisionLevel, NoMosquitoLeavesAShippedRoomAtAnySpeed) {
    std::filesystem::copy(BuildDirectory() / "Data/Level", "Data/Level");
    // The rooms' inner faces, and their openings: a mosquito may stand in an opening's recess up
    // to the door leaf or window pane, which lie at most 0.12 beyond the wall's face.
    struct Opening {
        int wallAxis;  // 0: a wall of constant x, 2: of constant z
        float side;    // +1 or -1: which of the two walls
        float from, to, bottom, top;  // along the wall, and in height
    };
    struct Room {
        const char* file;
        float halfWidth, halfDepth, height;
        std::vector<Opening> openings;
    };
    const Room rooms[] = {
        {"Data/Level/bedroom.txt", 4, 3.5f, 3, {{0, -1, -1.2f, 0.2f, 0.9f, 2.2f}, {2, 1, 1.5f, 2.5f, 0, 2.1f}}},
        {"Data/Level/kitchen.txt", 4, 3, 3, {{2, -1, -0.7f, 0.7f, 1.1f, 2.4f}, {0, -1, -0.5f, 0.5f, 0, 2.1f}}},
        {"Data/Level/livingroom.txt", 5, 4, 3,
         {{2, -1, -3.2f, -1.8f, 0.9f, 2.2f}, {2, -1, 1.8f, 3.2f, 0.9f, 2.2f}, {0, 1, 1.5f, 2.5f, 0, 2.1f}}},
        // The later missions' levels furnish the same three rooms again.
        {"Data/Level/bedroom_night.txt", 4, 3.5f, 3, {{0, -1, -1.2f, 0.2f, 0.9f, 2.2f}, {2, 1, 1.5f, 2.5f, 0, 2.1f}}},
        {"Data/Level/kitchen_morning.txt", 4, 3, 3, {{2, -1, -0.7f, 0.7f, 1.1f, 2.4f}, {0, -1, -0.5f, 0.5f, 0, 2.1f}}},
        {"Data/Level/livingroom_night.txt", 5, 4, 3,
         {{2, -1, -3.2f, -1.8f, 0.9f, 2.2f}, {2, -1, 1.8f, 3.2f, 0.9f, 2.2f}, {0, 1, 1.5f, 2.5f, 0, 2.1f}}},
    };
    auto inside = [](const Room& room, Vector3 p) {
        if (!(p.y > 0.0f && p.y < room.height)) return false;
        if (std::fabs(p.x) < room.halfWidth && std::fabs(p.z) < room.halfDepth) return true;
        for (const Opening& opening : room.openings) {
            const float across = opening.wallAxis == 0 ? p.x : p.z;
            const float along = opening.wallAxis == 0 ? p.z : p.x;
            const float face = opening.wallAxis == 0 ? room.halfWidth : room.halfDepth;
            const bool other = opening.wallAxis == 0 ? std::fabs(p.z) < room.halfDepth : std::fabs(p.x) < room.halfWidth;
            const float beyond = across * opening.side - face;
            if (other && beyond < 0.12f && along > opening.from && along < opening.to && p.y > opening.bottom &&
                p.y < opening.top)
                return true;
        }
        return false;
    };
    std::mt19937 random(2024);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_real_distribution<float> share(0.0f, 1.0f);
    for (const Room& room : rooms) {
        SCOPED_TRACE(room.file);
        LevelLoader level;
        level.Reset(&camera);
        ASSERT_TRUE(level.LoadFile(room.file, ListKind::Level));
        for (ModelInfo& record : level.levelRecords) level.CreateObject(record);
        ASSERT_FALSE(level.playerObjects.empty());
        SceneObject& player = *level.playerObjects.front();
        CollisionWorld world;
        world.Build(level, &camera);
        ASSERT_GT(world.StaticModelCount(), 3);
        // Each frame starts where the last one left the mosquito (always a place it can be)
        // and flies in a random direction: a third of the frames at 1000 units per second
        // for 0.1 seconds, the rest up to 20 units.
        for (int frame = 0; frame < 800; ++frame) {
            Vector3 direction(unit(random), unit(random), unit(random));
            direction.Normalize();
            const float distance = share(random) < 0.33f ? 100.0f : 20.0f * share(random) * share(random);
            const Vector3 start = player.position;
            player.previousPosition = player.position;
            player.position = player.position + direction * distance;
            camera.SetPosition(player.position);
            world.Step();
            const Vector3 p = player.position;
            ASSERT_TRUE(inside(room, p))
                << "frame " << frame << " from " << start.x << ", " << start.y << ", " << start.z
                << " towards " << direction.x << ", " << direction.y << ", " << direction.z << " by " << distance
                << " ended at " << p.x << ", " << p.y << ", " << p.z;
        }
        world.Clear();
    }
}
