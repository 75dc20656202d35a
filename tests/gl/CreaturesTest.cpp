// SPDX-License-Identifier: GPL-3.0-or-later
// Creatures driven through the real in-game frame on a hand-driven clock: noticing, turning,
// chasing, freezing in ZozudezeTime, standing still in FREE and EDITOR, and the same creature
// sounds in every run.
#include <gtest/gtest.h>

#include <AL/al.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/SoundEmitter.h"
#include "world/ForceObject.h"
#include "support/LevelTestBed.h"

namespace {

const std::string kMosquito = "Data/Models/Creatures/mosquito.md2";
const std::string kHuman = "Data/Models/Creatures/human.md2";
const std::string kBird = "Data/Models/Creatures/bird.md2";
const std::string kLevelFile = "Data/Level/creatures.txt";

constexpr double kFrame = 0.02;

// The player starts far beyond every creature's reach; each test then puts it somewhere.
std::string CreatureLevel(const std::string& creatures) {
    return LevelBlock(kMosquito, "0,1,80", "ISPLAYER\n") + creatures;
}

bool Frozen(const SceneObject& creature) {
    return creature.animation.stopping || creature.animation.finished;
}

// Where an object at `position` looking at angle 0 (along -z) sees something `degrees` to
// its left, `distance` away, at height `height`.
Vector3 Around(const Vector3& position, float degrees, float distance, float height) {
    const Vector3 direction = FacingDirection(degrees);
    return {position.x + direction.x * distance, height, position.z + direction.z * distance};
}

// Turn from angle `from` to angle `to` the short way, in degrees (-180, 180].
double Turned(double from, double to) {
    double turn = std::fmod(to - from + 540.0, 360.0) - 180.0;
    return turn == -180.0 ? 180.0 : turn;
}

class Creatures : public LevelTestBed {
protected:
    Creatures() {
        // The creatures' sounds are generated content like the models.
        std::filesystem::copy(BuildDirectory() / "Data/Sounds", "Data/Sounds",
                              std::filesystem::copy_options::recursive);
    }

    // Starts the level with the creatures' blocks; every object is drawn (no culling), so
    // that spins, paths and animations advance as they do on screen.
    void Play(const std::string& creatures) {
        scratch.WriteFile(kLevelFile, CreatureLevel(creatures));
        StartWithLevels({kLevelFile});
        Enter();
    }

    // Chooses the level again and runs it until it is loaded, in WALK mode.
    void Enter() {
        controls.EnterMode(MENU);
        game.SetCullingMethod(-1);
        ChooseMission();
        testing::internal::CaptureStdout();
        const bool loaded = RunUntilLoaded();
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(loaded);
        ASSERT_EQ(controls.GetMode(), WALK);
    }

    ForceObject& Creature(std::size_t i) { return *game.Level().otherForceObjects.at(i); }
    SceneObject& Player() { return *game.Level().playerObjects.front(); }
    void Key(unsigned char key) { controls.KeyPressed(key, 320, 240); }
    // The camera and the player object both, as if the player had flown there a frame ago.
    void PutMosquito(const Vector3& where) {
        camera.SetPosition(where);
        Player().position = where;
    }

    // Frames until `done` holds; false after `limit` frames.
    template <typename Condition>
    bool StepUntil(Condition done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Step(kFrame);
        }
        return done();
    }
};

TEST_F(Creatures, FlyingMosquitoIsNoticedFarAwayWalkingOneNotEvenCloseByAndTheHumanTurnsAt150) {
    Play(LevelBlock(kHuman, "0,0,0"));
    ForceObject& human = Creature(0);
    ASSERT_EQ(human.creatureKind, Human);

    // Walking 2 units behind the human: outside its view and beyond the walking notice range.
    PutMosquito({0.3f, 0.5f, 2.0f});
    for (int i = 0; i < 25; ++i) Step(kFrame);
    EXPECT_EQ(Player().moveState, 1);
    EXPECT_FALSE(human.alerted);
    EXPECT_FALSE(human.spinning);
    EXPECT_FALSE(human.path.active);
    EXPECT_DOUBLE_EQ(human.angles[1], 0.0);

    // Flying 20 units away behind its right shoulder: noticed, and the human turns towards it.
    // The mosquito hovers just above the human's reach (its force box), so that the chase can
    // end beneath it without a swat.
    Key(' ');
    ASSERT_EQ(Player().moveState, 4);
    const float height = human.position.y + human.boxMax.y + 0.5f;
    const Vector3 target(6.0f, height, std::sqrt(400.0f - 36.0f - height * height));
    ASSERT_NEAR((target - human.position).Length(), 20.0f, 0.05f);
    PutMosquito(target);
    Step(kFrame);
    EXPECT_TRUE(human.alerted);
    EXPECT_TRUE(human.spinning);
    EXPECT_EQ(human.spinRates.y, -150.0f);  // the short way round is clockwise from above
    EXPECT_EQ(human.creatureState, 2);
    const double before = human.angles[1];
    for (int i = 0; i < 10; ++i) Step(kFrame);
    EXPECT_NEAR(Turned(before, human.angles[1]), -150.0 * 10 * kFrame, 0.01);

    // Once it faces the mosquito it runs to the spot beneath it, never leaving the floor.
    ASSERT_TRUE(StepUntil([&] { return human.path.active; }, 200));
    EXPECT_EQ(human.creatureState, 3);
    EXPECT_TRUE(human.turningToPlayer);
    Vector3 toTarget = target - human.position;
    toTarget.y = 0.0f;
    toTarget.Normalize();
    EXPECT_LT(human.FacingDirection().AngleTo(toTarget), 10.0f);
    EXPECT_EQ(human.animation.currentSet, 1);  // running
    for (int i = 0; i < 300 && human.path.active; ++i) {
        Step(kFrame);
        ASSERT_EQ(human.position.y, 0.0f) << "frame " << i;
    }
    EXPECT_FALSE(human.path.active);
    EXPECT_NEAR(human.position.x, target.x, 0.2f);
    EXPECT_NEAR(human.position.z, target.z, 0.2f);
    EXPECT_EQ(game.MissionResult(), MissionLogic::kMissionRunning);

    // Dropping into its reach there, the mosquito is swatted by the awake human.
    const Vector3 low(target.x, human.position.y + human.boxMax.y / 2, target.z);
    ASSERT_TRUE(human.BoxContains(low));
    PutMosquito(low);
    Step(kFrame);
    EXPECT_EQ(Player().blood, 0.0f);
    EXPECT_EQ(game.MissionResult(), MissionLogic::kMissionFailed);
}

TEST_F(Creatures, BirdFliesToTheMosquitosExactPositionHumanStaysAtItsHeight) {
    Play(LevelBlock(kHuman, "0,0,0") + LevelBlock(kBird, "-4,2,0"));
    ForceObject& human = Creature(0);
    ForceObject& bird = Creature(1);
    ASSERT_EQ(bird.creatureKind, Bird);
    Key(' ');
    const Vector3 target(4.0f, 2.5f, -6.0f);  // ahead of both, within their fields of view
    PutMosquito(target);

    ASSERT_TRUE(StepUntil([&] { return bird.path.active; }, 200));
    ASSERT_EQ(bird.path.waypoints.size(), 1u);
    // Where the mosquito hovers, height included (it may have drifted a hair while hovering).
    EXPECT_NEAR(bird.path.waypoints[0].x, target.x, 1e-3f);
    EXPECT_NEAR(bird.path.waypoints[0].y, target.y, 1e-3f);
    EXPECT_NEAR(bird.path.waypoints[0].z, target.z, 1e-3f);
    EXPECT_EQ(bird.path.speed, 10.0f);
    ASSERT_TRUE(StepUntil([&] { return human.path.active; }, 200));
    ASSERT_EQ(human.path.waypoints.size(), 1u);
    EXPECT_EQ(human.path.waypoints[0].y, 0.0f);
    EXPECT_EQ(human.path.speed, 8.0f);

    ASSERT_TRUE(StepUntil([&] { return !bird.path.active && !human.path.active; }, 300));
    EXPECT_LT((bird.position - target).Length(), 0.2f);
    EXPECT_EQ(human.position.y, 0.0f);
    EXPECT_LT((human.position - Vector3(target.x, 0.0f, target.z)).Length(), 0.2f);
}

TEST_F(Creatures, FacingWithinTenDegreesChasesAtOnceOtherwiseTurnsTheShortWay) {
    struct Case {
        std::size_t creature;  // 0 human, 1 bird
        float degrees;         // where the mosquito is, left of straight ahead
        float spinRate;        // 0: chases in the first frame
    };
    const Case cases[] = {
        {0, 0.0f, 0.0f},   {0, 8.0f, 0.0f},    {0, -8.0f, 0.0f},
        {0, 12.0f, 150.0f}, {0, -12.0f, -150.0f}, {0, 45.0f, 150.0f},
        {1, 8.0f, 0.0f},   {1, -12.0f, -230.0f}, {1, 80.0f, 230.0f},
    };
    Play(LevelBlock(kHuman, "0,0,0") + LevelBlock(kBird, "40,2,0"));
    Key(' ');
    for (const Case& c : cases) {
        ForceObject& creature = Creature(c.creature);
        ForceObject& other = Creature(1 - c.creature);
        const Vector3 home = c.creature == 0 ? Vector3(0.0f, 0.0f, 0.0f) : Vector3(40.0f, 2.0f, 0.0f);
        // Back to the start: standing, looking along -z.
        for (ForceObject* object : {&creature, &other}) {
            object->StopPath();
            object->StopSpin();
            object->angles[1] = 0.0;
            object->turningToPlayer = false;
        }
        creature.position = home;
        other.position = c.creature == 0 ? Vector3(40.0f, 2.0f, 0.0f) : Vector3(0.0f, 0.0f, 0.0f);
        PutMosquito(Around(home, c.degrees, 5.0f, 1.5f));
        Step(kFrame);
        const std::string what = "creature " + std::to_string(c.creature) + " at " +
                                 std::to_string(c.degrees) + " degrees";
        EXPECT_EQ(creature.path.active, c.spinRate == 0.0f) << what;
        EXPECT_EQ(creature.spinning, c.spinRate != 0.0f) << what;
        if (c.spinRate != 0.0f) {
            EXPECT_EQ(creature.spinRates.y, c.spinRate) << what;
        }
        EXPECT_TRUE(creature.turningToPlayer) << what;
        EXPECT_EQ(creature.creatureState, 3) << what;
    }
}

TEST_F(Creatures, ZozudezeTimeInsideTheBiteZoneFreezesTheHumanAndLeavingItLetsItMove) {
    Play(LevelBlock(kHuman, "0,0,0"));
    ForceObject& human = Creature(0);
    Key(' ');
    // Behind the human (it looks along -z), inside its force box: it does not see the mosquito.
    const Vector3 low = human.position + human.boxMin;
    const Vector3 high = human.position + human.boxMax;
    // A little off the straight line behind it, where the turn would have no side to take.
    const Vector3 behind((low.x + high.x) / 2 + 0.05f, (low.y + high.y) / 2, high.z - 0.02f);
    ASSERT_TRUE(human.BoxContains(behind));
    const Vector3 outside(behind.x, behind.y, high.z + 0.5f);
    ASSERT_FALSE(human.BoxContains(outside));

    // ZozudezeTime starts far from the human; then the mosquito flies into the bite zone. The
    // frame freezes the human before the mission logic sees the touch: in that very frame the
    // mosquito sucks instead of being swatted.
    Key('b');
    ASSERT_TRUE(controls.timeScaled);
    Step(kFrame);
    EXPECT_FALSE(Frozen(human));
    const float blood = Player().blood;
    PutMosquito(behind);
    Step(kFrame);
    EXPECT_TRUE(Frozen(human));
    EXPECT_FALSE(human.spinning);
    EXPECT_FALSE(human.path.active);
    EXPECT_TRUE(human.bitten);
    EXPECT_FLOAT_EQ(Player().blood, blood + 0.04f);  // two blood a second
    EXPECT_EQ(game.MissionResult(), MissionLogic::kMissionRunning);
    for (int i = 0; i < 50; ++i) Step(kFrame);
    EXPECT_TRUE(Frozen(human));
    EXPECT_TRUE(human.animation.finished);  // at rest on one frame
    EXPECT_FALSE(human.animation.IsAnimating());
    EXPECT_DOUBLE_EQ(human.angles[1], 0.0);
    EXPECT_NEAR(Player().blood, blood + 51 * 0.04f, 0.001f);
    EXPECT_EQ(game.MissionResult(), MissionLogic::kMissionRunning);

    // Out of the bite zone the human stays frozen while ZozudezeTime lasts, and is not sucked.
    PutMosquito(outside);
    Step(kFrame);
    EXPECT_TRUE(Frozen(human));
    const float sucked = Player().blood;
    Step(kFrame);
    EXPECT_EQ(Player().blood, sucked);

    // Back in normal time it animates again and turns towards the mosquito it noticed.
    Key('b');
    ASSERT_FALSE(controls.timeScaled);
    Step(kFrame);
    EXPECT_FALSE(Frozen(human));
    EXPECT_TRUE(human.animation.IsAnimating());
    for (int i = 0; i < 10; ++i) Step(kFrame);
    EXPECT_NE(human.angles[1], 0.0);
    EXPECT_EQ(game.MissionResult(), MissionLogic::kMissionRunning);

    // Outside ZozudezeTime the bite zone does not freeze it: the awake human swats.
    PutMosquito(behind);
    Step(kFrame);
    EXPECT_FALSE(Frozen(human));
    EXPECT_EQ(Player().blood, 0.0f);
    EXPECT_EQ(game.MissionResult(), MissionLogic::kMissionFailed);
}

TEST_F(Creatures, InZozudezeTimeAHumanThatFacesTheMosquitoIsNotFrozen) {
    Play(LevelBlock(kHuman, "0,0,0"));
    ForceObject& human = Creature(0);
    Key(' ');
    const Vector3 low = human.position + human.boxMin;
    const Vector3 high = human.position + human.boxMax;
    const Vector3 inFront((low.x + high.x) / 2, (low.y + high.y) / 2, low.z + 0.02f);
    ASSERT_TRUE(human.BoxContains(inFront));
    PutMosquito(inFront);
    Key('b');
    Step(kFrame);
    EXPECT_TRUE(human.turningToPlayer);
    EXPECT_FALSE(Frozen(human));
}

TEST_F(Creatures, InFreeAndEditorModeNothingTurnsOrChases) {
    scratch.WriteFile(kLevelFile, CreatureLevel(LevelBlock(kHuman, "0,0,0") + LevelBlock(kBird, "3,2,0")));
    StartWithLevels({kLevelFile});
    for (const ControlMode mode : {FREE, EDITOR}) {
        Enter();
        ForceObject& human = Creature(0);
        ForceObject& bird = Creature(1);
        Key(' ');
        if (mode == FREE) Key('2');
        else controls.EnterMode(EDITOR);
        ASSERT_EQ(controls.GetMode(), mode);
        // Straight ahead of the human, to the left of the bird: both would act at once.
        PutMosquito({0.0f, 1.5f, -4.0f});
        for (int i = 0; i < 50; ++i) Step(kFrame);
        for (ForceObject* creature : {&human, &bird}) {
            EXPECT_FALSE(creature->spinning) << mode;
            EXPECT_FALSE(creature->path.active) << mode;
            EXPECT_DOUBLE_EQ(creature->angles[1], 0.0) << mode;
        }
        EXPECT_EQ(human.position.z, 0.0f) << mode;
        EXPECT_EQ(bird.position.x, 3.0f) << mode;
        game.SetState(GameMenu::kMainMenuState);
    }
}

TEST_F(Creatures, LevelStartHandsOverTheCreaturesAndUnloadTakesThemBack) {
    Play(LevelBlock(kHuman, "0,0,0") + LevelBlock(kBird, "3,2,0") +
         LevelBlock("Data/Models/Objects/antimos.md2", "5,0,0"));
    const std::vector<ForceObject*>& handed = game.Behaviour().Creatures();
    ASSERT_EQ(handed.size(), 2u);  // the plug is world geometry, not a creature
    EXPECT_EQ(handed[0]->creatureKind, Human);
    EXPECT_EQ(handed[1]->creatureKind, Bird);
    game.SetState(GameMenu::kMainMenuState);
    EXPECT_TRUE(game.Behaviour().Creatures().empty());
}

// The sound number the creature's one-shot source was given since the last call, or -1; the
// source is rewound, so the creature may play again whether or not the sound has ended. This
// keeps what is heard independent of how fast the machine mixes.
int TakePlayedSound(SceneObject& creature) {
    const ALuint source = creature.sounds.Source();
    ALint state = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (state == AL_INITIAL) return -1;
    ALint buffer = 0;
    alGetSourcei(source, AL_BUFFER, &buffer);
    alSourceRewind(source);
    for (int i = 0; i < creature.sounds.SoundCount(); ++i) {
        if (SoundEmitter::CachedBuffer(creature.sounds.CacheIndex(i)) == static_cast<ALuint>(buffer))
            return i;
    }
    return -2;
}

TEST_F(Creatures, TwoRunsPlayTheSameCreatureSounds) {
    SoundEmitter::InitAudio();
    ASSERT_TRUE(SoundEmitter::AudioReady()) << "needs OpenAL Soft's null backend (ALSOFT_DRIVERS=null)";
    // Earlier tests of this binary may have cached the sounds while there was no device.
    SoundEmitter::ReleaseAll();
    scratch.WriteFile(kLevelFile, CreatureLevel(LevelBlock(kHuman, "0,0,0")));
    StartWithLevels({kLevelFile});
    const Vector3 spots[] = {{3, 1, -5}, {-4, 1, 3}, {5, 1, 4}, {-3, 1, -6}};

    // One run: a fresh game state machine chases the mosquito round four spots until the
    // human has started eight chases.
    auto run = [&](GameMenu& menu) {
        controls.SetGameMenu(&menu);
        menu.SetCullingMethod(-1);
        menu.SetState(GameMenu::kCampaignListState);
        Frame(menu);
        menu.Select();
        Frame(menu);
        testing::internal::CaptureStdout();
        for (int i = 0; i < 100 && !menu.LevelLoaded(); ++i) {
            clock.Advance(kFrame);
            Frame(menu);
        }
        testing::internal::GetCapturedStdout();
        controls.EnterMode(FLY);
        SceneObject& human = *menu.Level().otherForceObjects.at(0);
        const unsigned int hey = SoundEmitter::CachedBuffer(human.sounds.CacheIndex(0));
        EXPECT_NE(hey, 0u);
        EXPECT_NE(hey, SoundEmitter::CachedBuffer(human.sounds.CacheIndex(1)));
        EXPECT_EQ(TakePlayedSound(human), -1);
        std::vector<int> sounds;
        std::size_t spot = 0;
        SceneObject& player = *menu.Level().playerObjects.front();
        camera.SetPosition(spots[0]);
        player.position = spots[0];
        for (int frame = 0; frame < 3000 && sounds.size() < 8; ++frame) {
            clock.Advance(kFrame);
            Frame(menu);
            const int sound = TakePlayedSound(human);
            if (sound == -1) continue;
            sounds.push_back(sound);
            ++spot;
            camera.SetPosition(spots[spot % 4]);
            player.position = spots[spot % 4];
        }
        menu.SetState(GameMenu::kMainMenuState);
        return sounds;
    };
    const std::vector<int> first = run(game);
    GameMenu second;
    second.Init(&camera, &controls, &text);
    const std::vector<int> again = run(second);

    ASSERT_EQ(first.size(), 8u);
    EXPECT_EQ(first, again);
    // Both of the human's sounds come up: the choice is not fixed.
    EXPECT_NE(std::count(first.begin(), first.end(), 0), 0);
    EXPECT_NE(std::count(first.begin(), first.end(), 1), 0);
}

}  // namespace
