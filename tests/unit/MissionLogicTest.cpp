// SPDX-License-Identifier: GPL-3.0-or-later
// The mission rules on hand-made levels: touches of key locations, eggs, humans and plugs,
// the bite and blood checks, collision damage and the verdict. The status jingles play through
// real OpenAL (its null backend), so a test can see which one a touch started.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <AL/al.h>

#include <string>
#include <vector>

#include "assets/SoundEmitter.h"
#include "input/Camera.h"
#include "world/ForceObject.h"
#include "world/LevelLoader.h"
#include "world/MissionLogic.h"

namespace {

using ::testing::ElementsAre;

// Only the reach goal is active. reached gets one false flag per id, so progress lines up with
// reachIds by index, and hasObjectives lets Evaluate report a win.
Objectives Reach(std::vector<int> ids) {
    Objectives o;
    o.reachActive = true;
    o.reachIds = ids;
    o.reached.assign(ids.size(), false);
    o.reachDone = false;
    o.hasObjectives = true;
    return o;
}

// Only the find goal is active: findCount eggs must be collected.
Objectives Find(int count) {
    Objectives o;
    o.findActive = true;
    o.findCount = count;
    o.findDone = false;
    o.hasObjectives = true;
    return o;
}

// Only the bite goal is active, with one bitten flag per listed id, matched by index.
Objectives Bite(std::vector<int> ids) {
    Objectives o;
    o.biteActive = true;
    o.biteIds = ids;
    o.bitten.assign(ids.size(), false);
    o.biteDone = false;
    o.hasObjectives = true;
    return o;
}

// Only the blood goal is active, asking for bloodAmount units of the player's blood.
Objectives Blood(int amount) {
    Objectives o;
    o.bloodActive = true;
    o.bloodAmount = amount;
    o.bloodDone = false;
    o.hasObjectives = true;
    return o;
}

// A level built by hand: the loader owns the objects, as it does in the game.
class MissionLogicTest : public ::testing::Test {
protected:
    // The player is created first, so it gets id 1 and sits in playerObjects as a static,
    // non-world object. At 0.02 seconds per frame, 50 calls to OnTouch or Evaluate make one second
    // in the tests below.
    MissionLogicTest() {
        player = Add(false, NoCreature, true);
        logic.SetLevel(&level);
        logic.SetCamera(&camera);
        logic.SetFrameSeconds(0.02);
    }

    // A force object (or a static one) filed in the lists the loader would file it in.
    SceneObject* Add(bool isForce, CreatureKind kind, bool isPlayer = false, bool isWorld = false,
                     Vector3 position = Vector3()) {
        SceneObject* object = nullptr;
        if (isForce) {
            ForceObject* force = new ForceObject;
            level.forceObjects.push_back(force);
            (isWorld ? level.worldForceObjects : level.otherForceObjects).push_back(force);
            object = force;
        } else {
            object = new SceneObject;
            level.staticObjects.push_back(object);
        }
        object->position = position;
        object->creatureKind = kind;
        object->isPlayer = isPlayer;
        object->isWorld = isWorld;
        // Ids follow the size of allObjects, so objects are numbered 1, 2, 3 in creation order,
        // with the player first.
        object->id = static_cast<int>(level.allObjects.size()) + 1;
        if (isPlayer) level.playerObjects.push_back(object);
        level.allObjects.push_back(object);
        (isWorld ? level.worldObjects : level.otherObjects).push_back(object);
        return object;
    }

    // One frame's touches: the force boxes the mosquito is inside.
    void TouchFrame(const std::vector<SceneObject*>& inside) {
        // BeginTouches opens a new frame. The tests below show that a location not touched in a
        // frame counts as left, so touching it again starts a new visit.
        logic.BeginTouches();
        for (SceneObject* object : inside) logic.OnTouch(*object);
    }

    LevelLoader level;
    Camera camera;
    MissionLogic logic;
    SceneObject* player = nullptr;
};

}  // namespace

TEST_F(MissionLogicTest, TwoEggsOfAFindObjectiveCountDownThenAccomplish) {
    SceneObject* first = Add(true, Egg, false, true, Vector3(1, 2, 3));
    SceneObject* second = Add(true, Egg, false, true, Vector3(4, 5, 6));
    SceneObject* extra = Add(true, Egg, false, true, Vector3(7, 8, 9));
    logic.SetObjectives(Find(2));

    // Each counted egg prints the goal count and the running count, so two eggs of a goal of 2
    // give "2 - 1" and then "2 - 2".
    testing::internal::CaptureStdout();
    logic.OnTouch(*first);
    EXPECT_EQ(logic.Evaluate(), MissionLogic::kMissionRunning);
    logic.OnTouch(*second);
    EXPECT_EQ(logic.Evaluate(), MissionLogic::kMissionAccomplished);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "2 - 1\n2 - 2\n");
    EXPECT_THAT(logic.Messages(), ElementsAre("1 objects missing", "You have found all objects"));
    // A collected egg is moved out of play to x 0, y -1000, while its previous position stays as
    // it was.
    EXPECT_FLOAT_EQ(first->position.y, -1000.0f);
    EXPECT_FLOAT_EQ(first->position.x, 0.0f);
    EXPECT_FLOAT_EQ(first->previousPosition.y, 0.0f);  // untouched
    EXPECT_EQ(player->eggsFound, 2);

    // One more egg is collected, but the objective says nothing more.
    testing::internal::CaptureStdout();
    // eggsFound still rises to 3 after the goal is met, but nothing is printed or queued.
    logic.OnTouch(*extra);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(player->eggsFound, 3);
    // TakeMessages hands over the queued messages and leaves the queue empty, as the next line
    // checks.
    EXPECT_EQ(logic.TakeMessages().size(), 2u);
    EXPECT_TRUE(logic.Messages().empty());
    EXPECT_EQ(logic.Evaluate(), MissionLogic::kMissionAccomplished);
}

TEST_F(MissionLogicTest, MissionWithoutObjectivesIsNeverWonAndLostWithoutBlood) {
    // Default objectives hold no goal, so Evaluate never reports a win. Only the player's blood
    // reaching zero ends the mission.
    logic.SetObjectives(Objectives());
    player->blood = 500.0f;
    for (int i = 0; i < 10; ++i) EXPECT_EQ(logic.Evaluate(), MissionLogic::kMissionRunning);
    player->blood = 0.0f;
    EXPECT_EQ(logic.Evaluate(), MissionLogic::kMissionFailed);
}

TEST_F(MissionLogicTest, KeyLocationsAreReachedOneByOneOncePerVisit) {
    SceneObject* a = Add(true, NoCreature, false, true);
    SceneObject* b = Add(true, NoCreature, false, true);
    SceneObject* other = Add(true, NoCreature, false, true);
    logic.SetObjectives(Reach({a->id, b->id}));

    // other is a force object whose id is not in the reach list, so touching it does nothing.
    TouchFrame({other});
    EXPECT_FALSE(logic.GetObjectives().reachDone);
    TouchFrame({a});
    for (int i = 0; i < 5; ++i) TouchFrame({a});  // hovering inside is still the same visit
    EXPECT_THAT(logic.TakeMessages(), ElementsAre("You have reached a key location"));
    TouchFrame({});
    // a is already reached, but a new visit queues the key location message again. Together with
    // b's first visit in the next frame, these are the two messages expected below. a is not a new
    // visit there, because it was inside in this frame.
    TouchFrame({a});  // back again: a new visit
    // b is still missing, so the mission runs on.
    EXPECT_EQ(logic.Evaluate(), MissionLogic::kMissionRunning);
    TouchFrame({a, b});
    EXPECT_THAT(logic.Messages(),
                ElementsAre("You have reached a key location", "You have reached a key location",
                            "Yeah - all locations done!"));
    // Reaching every id ends the reach goal, and reachActive turns false.
    EXPECT_FALSE(logic.GetObjectives().reachActive);
    EXPECT_EQ(logic.Evaluate(), MissionLogic::kMissionAccomplished);
    TouchFrame({});
    // The finished goal ignores new visits, so the count stays at 3.
    TouchFrame({a});  // the objective is over
    EXPECT_EQ(logic.Messages().size(), 3u);

    // A new mission starts with nobody inside anything.
    logic.SetObjectives(Reach({a->id, b->id}));
    // The queue is emptied, so the count below comes from this mission alone.
    logic.TakeMessages();
    // a was inside in the last frame, yet this touch counts as a new visit, because SetObjectives
    // cleared who is inside.
    TouchFrame({a});
    EXPECT_EQ(logic.Messages().size(), 1u);

    // A reach objective without ids never completes.
    logic.SetObjectives(Reach({}));
    TouchFrame({a});
    EXPECT_FALSE(logic.GetObjectives().reachDone);
    EXPECT_EQ(logic.Evaluate(), MissionLogic::kMissionRunning);
}

TEST_F(MissionLogicTest, FrozenHumanIsSuckedAndABiteObjectiveCompletes) {
    SceneObject* human = Add(true, Human);
    SceneObject* awake = Add(true, Human);
    logic.SetObjectives(Bite({human->id}));
    // A human whose stopping animation is set counts as frozen and can be sucked without swatting.
    human->animation.stopping = true;

    // 150 frames of 0.02 s make 3 s. Blood rises from 30 to 36, so a frozen human gives 2 units
    // per second.
    for (int i = 0; i < 150; ++i) logic.OnTouch(*human);  // 3 seconds at 0.02
    EXPECT_NEAR(player->blood, 36.0f, 1e-3f);
    EXPECT_TRUE(human->bitten);
    // awake is never touched, so it stays unbitten, while the goal, which lists only human, is
    // met.
    EXPECT_FALSE(awake->bitten);
    EXPECT_EQ(logic.Evaluate(), MissionLogic::kMissionAccomplished);
    EXPECT_THAT(logic.Messages(), ElementsAre("Good job - you have sucked them all!"));

    // A finished stop counts as frozen as well.
    human->animation.stopping = false;
    human->animation.finished = true;
    logic.OnTouch(*human);
    // One more frame of 0.02 s at 2 units per second adds 0.04.
    EXPECT_NEAR(player->blood, 36.04f, 1e-3f);

    // A bite objective without ids never completes.
    logic.SetObjectives(Bite({}));
    EXPECT_EQ(logic.Evaluate(), MissionLogic::kMissionRunning);
}

TEST_F(MissionLogicTest, BloodObjectiveAtExactlyItsAmountAlternates) {
    logic.SetObjectives(Blood(40));
    player->blood = 40.0f;
    std::vector<bool> done;
    // Blood stays exactly at the required 40 for four calls. bloodDone flips on each call and
    // queues the matching message, as the expected lists show.
    for (int i = 0; i < 4; ++i) {
        logic.Evaluate();
        done.push_back(logic.GetObjectives().bloodDone);
    }
    EXPECT_THAT(done, ElementsAre(true, false, true, false));
    EXPECT_THAT(logic.Messages(),
                ElementsAre("Mhmmm tasty - enough blood sucked in!", "Gimme more blood!",
                            "Mhmmm tasty - enough blood sucked in!", "Gimme more blood!"));
    player->blood = 41.0f;
    // Above the amount, every call reports a win.
    EXPECT_EQ(logic.Evaluate(), MissionLogic::kMissionAccomplished);
    EXPECT_EQ(logic.Evaluate(), MissionLogic::kMissionAccomplished);
}

TEST_F(MissionLogicTest, PlugFiveUnitsAwayFlashesAtFifteenAndDrainsOneBloodPerSecond) {
    SceneObject* plug = Add(true, AntiZozudeze, false, true, Vector3(5, 1, 0));
    // The camera is 5 units from the plug (5,1,0 against 0,1,0). At that distance the test expects
    // flash strength 15.
    camera.SetPosition(Vector3(0, 1, 0));
    logic.SetObjectives(Objectives());
    // flashTimer starts at 7, and the test expects it at 0 after one second of touches.
    logic.flashTimer = 7;
    for (int i = 0; i < 50; ++i) logic.OnTouch(*plug);  // one second
    EXPECT_EQ(logic.flashStrength, 15);
    EXPECT_TRUE(logic.flashPending);
    EXPECT_EQ(logic.flashTimer, 0);
    // 50 frames of 0.02 s drain one unit per second, taking blood from 30 to 29.
    EXPECT_NEAR(player->blood, 29.0f, 1e-3f);
    // Queued once while the flash is pending; again once the effects have shown it.
    EXPECT_THAT(logic.Messages(), ElementsAre(MissionLogic::kPlugMessage));
    // With flashPending cleared, the next touch queues the plug message again.
    logic.flashPending = false;
    camera.SetPosition(Vector3(25, 1, 0));  // far away: the weakest flash, never below 1
    logic.OnTouch(*plug);
    EXPECT_EQ(logic.Messages().size(), 2u);
    EXPECT_EQ(logic.flashStrength, 15);  // only ever raised
}

TEST_F(MissionLogicTest, CollisionDamageByWorldObjectsAndTime) {
    SceneObject* wall = Add(false, NoCreature, false, true);     // world, not a force object
    SceneObject* zapper = Add(true, NoCreature, false, true);    // world force object
    SceneObject* chair = Add(false, NoCreature, false, false);  // not world
    logic.SetObjectives(Objectives());
    // Each case runs 50 Evaluate calls of 0.02 s, which is one second, so the loss per second
    // equals the total loss.
    struct Case {
        const char* what;
        bool slowed;
        SceneObject* touched;
        float loss;  // per second
    };
    const Case cases[] = {
        {"world force object", false, zapper, 10.0f},
        {"world object outside ZozudezeTime", false, wall, 0.0f},
        {"world object in ZozudezeTime", true, wall, 15.0f},
        {"world force object in ZozudezeTime", true, zapper, 15.0f},
        {"other object", true, chair, 0.0f},
        {"only the player", false, nullptr, 0.0f},
    };
    for (const Case& c : cases) {
        player->blood = 30.0f;
        // In ZozudezeTime, world objects are charged 15 per second, and plain world objects are
        // charged at all.
        logic.SetZozudezeTime(c.slowed);
        for (int i = 0; i < 50; ++i) {
            // Both flags are set before each call, because Evaluate clears the player's flag on
            // every call and clears the touched object's flag when it charges.
            player->collided = true;
            if (c.touched != nullptr) c.touched->collided = true;
            EXPECT_EQ(logic.Evaluate(), MissionLogic::kMissionRunning) << c.what;
            EXPECT_FALSE(player->collided) << c.what;
        }
        EXPECT_NEAR(player->blood, 30.0f - c.loss, 1e-3f) << c.what;
        if (c.loss > 0.0f) {
            EXPECT_FALSE(c.touched->collided) << c.what;
        }
        // A flag left set on an uncharged object is cleared here, so it does not leak into the
        // next case.
        if (c.touched != nullptr) c.touched->collided = false;
    }
    // Without the player's own flag nothing is charged.
    player->blood = 30.0f;
    zapper->collided = true;
    logic.Evaluate();
    EXPECT_FLOAT_EQ(player->blood, 30.0f);
    // The zapper's flag stays set, because nothing was charged.
    EXPECT_TRUE(zapper->collided);
}

TEST_F(MissionLogicTest, NothingHappensWithoutALevelOrPlayer) {
    SceneObject* egg = Add(true, Egg);
    SceneObject* human = Add(true, Human);
    logic.SetObjectives(Blood(40));
    // With no player object, touches and Evaluate change nothing: the egg is not moved and the
    // human costs no blood.
    level.playerObjects.clear();
    logic.OnTouch(*egg);
    logic.OnTouch(*human);
    EXPECT_EQ(logic.Evaluate(), MissionLogic::kMissionRunning);
    // Without a level or camera as well, the same touches still do nothing and queue no message.
    logic.SetLevel(nullptr);
    logic.SetCamera(nullptr);
    logic.OnTouch(*egg);
    logic.OnTouch(*human);
    EXPECT_EQ(logic.Evaluate(), MissionLogic::kMissionRunning);
    EXPECT_TRUE(logic.Messages().empty());
    EXPECT_FLOAT_EQ(egg->position.y, 0.0f);
}

TEST_F(MissionLogicTest, AwakeHumanSwatsTheMosquitoWithTheDyingJingle) {
    testing::internal::CaptureStdout();
    // InitAudio's console output is captured and thrown away. Without an audio device the test is
    // skipped.
    SoundEmitter::InitAudio();
    testing::internal::GetCapturedStdout();
    if (!SoundEmitter::AudioReady()) GTEST_SKIP() << "no OpenAL device";
    SoundEmitter status;
    status.AddSound("Data/Sounds/status/Zum_victory_stereo.wav", "victory");
    status.AddSound("Data/Sounds/status/dying_stereo_nnnn.wav", "die");
    logic.SetStatusSounds(&status);
    player->sounds.AddSound("Data/Sounds/mosquito/buzz.wav", "buzz");
    // The buzz loop runs, so the test can check that being swatted stops it.
    player->sounds.Play(0, true);
    ASSERT_TRUE(player->sounds.IsLoopPlaying());
    // Reads which buffer the status source holds, to tell which jingle a touch started. Sound 0 is
    // victory and sound 1 is die.
    const auto playingBuffer = [&status] {
        ALint buffer = 0;
        alGetSourcei(status.Source(), AL_BUFFER, &buffer);
        return static_cast<unsigned int>(buffer);
    };

    SceneObject* key = Add(true, NoCreature, false, true);
    SceneObject* human = Add(true, Human);
    logic.SetObjectives(Reach({key->id}));
    // The only key location is reached, which finishes the objective and starts the victory
    // jingle.
    logic.OnTouch(*key);
    EXPECT_TRUE(status.IsPlaying());
    EXPECT_EQ(playingBuffer(), SoundEmitter::CachedBuffer(status.CacheIndex(0)));

    // The human is awake, with no stopping or finished animation, so it swats. Blood drops to 0,
    // the die jingle replaces the victory one, and the buzz loop stops.
    logic.OnTouch(*human);
    EXPECT_FLOAT_EQ(player->blood, 0.0f);
    EXPECT_TRUE(status.IsPlaying());
    EXPECT_EQ(playingBuffer(), SoundEmitter::CachedBuffer(status.CacheIndex(1)));
    EXPECT_FALSE(player->sounds.IsLoopPlaying());
    EXPECT_EQ(logic.Evaluate(), MissionLogic::kMissionFailed);

    // logic keeps a pointer to status, which is destroyed at the end of this body before the
    // fixture. Clearing the pointer first keeps logic from pointing at a destroyed emitter.
    logic.SetStatusSounds(nullptr);
    SoundEmitter::ReleaseAll();
}

TEST_F(MissionLogicTest, TheVictoryJingleStartsOncePerVisitOfAKeyLocation) {
    testing::internal::CaptureStdout();
    SoundEmitter::InitAudio();
    testing::internal::GetCapturedStdout();
    if (!SoundEmitter::AudioReady()) GTEST_SKIP() << "no OpenAL device";
    SoundEmitter status;
    status.AddSound("Data/Sounds/status/Zum_victory_stereo.wav", "victory");
    logic.SetStatusSounds(&status);
    SceneObject* first = Add(true, NoCreature, false, true);
    SceneObject* last = Add(true, NoCreature, false, true);
    logic.SetObjectives(Reach({first->id, last->id}));

    TouchFrame({first});
    ASSERT_TRUE(status.IsPlaying());
    // The jingle is stopped by hand, so the loop below can see whether hovering starts it again.
    status.StopSound();
    for (int i = 0; i < 3; ++i) TouchFrame({first});
    EXPECT_FALSE(status.IsPlaying()) << "started again while hovering in the same location";
    TouchFrame({});
    // Leaving for a frame and coming back is a new visit, which starts the jingle again even
    // though first is already reached.
    TouchFrame({first});
    EXPECT_TRUE(status.IsPlaying()) << "a new visit";

    logic.SetStatusSounds(nullptr);
    SoundEmitter::ReleaseAll();
}
