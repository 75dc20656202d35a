// SPDX-License-Identifier: GPL-3.0-or-later
// The level's sound bookkeeping on a real OpenAL device: the status jingles and the gains made
// at level start, one buffer per file however many objects name it, the listener at the
// camera, and nothing left of any source or buffer once the level is unloaded.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <AL/al.h>

#include <string>
#include <vector>

#include "support/LevelSoundBed.h"

namespace {

using ::testing::HasSubstr;

constexpr unsigned char kDeleteKey = 127;
constexpr const char* kBuzz = "Data/Sounds/mosquito/buzz.wav";

int Count(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

float MaxGain(unsigned int source) {
    ALfloat gain = -1.0f;
    alGetSourcef(source, AL_MAX_GAIN, &gain);
    return gain;
}

class LevelSound : public LevelSoundBed {};

}  // namespace

TEST_F(LevelSound, LevelStartMakesTheJinglesAndSharesOneBufferPerFile) {
    testing::internal::CaptureStdout();
    PlayMosquitoLevel(LevelBlock(kMosquito, "3,1,0") + LevelBlock(kMosquito, "-3,1,0"));
    const std::string output = testing::internal::GetCapturedStdout();

    // Three mosquitoes name the buzz; it is read once and all three play the one buffer.
    EXPECT_EQ(Count(output, std::string("sound loaded: ") + kBuzz + "\n"), 1) << output;
    const std::vector<SceneObject*>& objects = game.Level().allObjects;
    ASSERT_EQ(objects.size(), 3u);
    const unsigned int buffer = SoundEmitter::CachedBuffer(objects[0]->sounds.CacheIndex(0));
    EXPECT_TRUE(alIsBuffer(buffer));
    for (const SceneObject* object : objects) {
        EXPECT_EQ(SoundEmitter::CachedBuffer(object->sounds.CacheIndex(0)), buffer);
    }
    EXPECT_EQ(SoundEmitter::CachedBufferCount(), 3);  // the buzz and the two jingles

    SoundEmitter* status = game.StatusSounds();
    ASSERT_NE(status, nullptr);
    ASSERT_EQ(status->SoundCount(), 2);
    EXPECT_EQ(status->SoundName(0), "victory");
    EXPECT_EQ(status->SoundFile(0), "Data/Sounds/status/Zum_victory_stereo.wav");
    EXPECT_EQ(status->SoundName(1), "die");
    EXPECT_EQ(status->SoundFile(1), "Data/Sounds/status/dying_stereo_nnnn.wav");
    for (unsigned int source : {status->Source(), status->LoopSource(), Player()->sounds.Source(),
                                Player()->sounds.LoopSource()}) {
        EXPECT_FLOAT_EQ(MaxGain(source), 0.5f);
    }
    EXPECT_FLOAT_EQ(MaxGain(objects[1]->sounds.Source()), 1.0f);  // only the player is held back

    // The listener stands at the camera, in the level and on the menus.
    camera.SetPosition(Vector3(4, 5, 6));
    Step();
    ALfloat x = 0, y = 0, z = 0;
    alGetListener3f(AL_POSITION, &x, &y, &z);
    EXPECT_FLOAT_EQ(x, camera.GetPosition().x);
    EXPECT_FLOAT_EQ(y, camera.GetPosition().y);
    EXPECT_FLOAT_EQ(z, camera.GetPosition().z);
}

TEST_F(LevelSound, UnloadLeavesNoSourceOrBufferAndTheNextLevelHasItsOwn) {
    PlayMosquitoLevel(LevelBlock(kMosquito, "3,1,0"));
    Key(' ');  // the buzz plays while the level goes
    ASSERT_TRUE(Player()->sounds.IsLoopPlaying());

    std::vector<unsigned int> sources, buffers;
    for (const SceneObject* object : game.Level().allObjects) {
        sources.push_back(object->sounds.Source());
        sources.push_back(object->sounds.LoopSource());
    }
    sources.push_back(game.StatusSounds()->Source());
    sources.push_back(game.StatusSounds()->LoopSource());
    for (int k = 0; k < SoundEmitter::CachedBufferCount(); ++k) buffers.push_back(SoundEmitter::CachedBuffer(k));
    ASSERT_EQ(SoundEmitter::SourceCount(), static_cast<int>(sources.size()));
    for (unsigned int source : sources) ASSERT_TRUE(alIsSource(source));
    for (unsigned int buffer : buffers) ASSERT_TRUE(alIsBuffer(buffer));

    testing::internal::CaptureStdout();
    Key(kDeleteKey);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_THAT(output, HasSubstr("sound\n"));
    for (unsigned int source : sources) EXPECT_FALSE(alIsSource(source)) << source;
    for (unsigned int buffer : buffers) EXPECT_FALSE(alIsBuffer(buffer)) << buffer;
    EXPECT_EQ(SoundEmitter::SourceCount(), 0);
    EXPECT_EQ(SoundEmitter::CachedBufferCount(), 0);
    EXPECT_EQ(game.StatusSounds(), nullptr);
    Step();
    ASSERT_EQ(game.State(), GameMenu::kMainMenuState);

    // The same level again reads its sounds anew and plays them.
    testing::internal::CaptureStdout();
    ChooseMission();
    ASSERT_TRUE(RunUntilLoaded());
    EXPECT_THAT(testing::internal::GetCapturedStdout(), HasSubstr(std::string("sound loaded: ") + kBuzz));
    Step();
    Key(' ');
    EXPECT_TRUE(Player()->sounds.IsLoopPlaying());
    EXPECT_NE(game.StatusSounds(), nullptr);
}
