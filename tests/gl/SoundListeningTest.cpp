// SPDX-License-Identifier: GPL-3.0-or-later
// Sound proven by listening: OpenAL Soft's wave backend records what is mixed, and the tests
// measure the recording. Placement left and right of the listener, the pitch of the
// time factors, the loop source taking a new sound, and damaged files that play nothing.
// Run as the gl_listening_tests test, which selects the wave backend.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <AL/al.h>

#include <string>
#include <vector>

#include "assets/SoundEmitter.h"
#include "game/GameMenu.h"
#include "support/LevelSoundBed.h"
#include "support/ScratchDirectory.h"
#include "support/SoundRecording.h"
#include "support/WavBytes.h"

namespace {

using ::testing::HasSubstr;

constexpr const char* kHowToRun =
    "needs OpenAL Soft's wave backend: run the gl_listening_tests test (tests/CMakeLists.txt)";
// Loud enough to be a sound at all; the 0.5-amplitude tone at distance 5 measures about 0.07.
constexpr double kHeard = 0.01;
// Silence: dithering and rounding stay far below this.
constexpr double kSilent = 0.001;

class ListeningEmitter : public ::testing::Test {
protected:
    void SetUp() override {
        SoundEmitter::InitAudio();
        ASSERT_TRUE(SoundEmitter::AudioReady()) << kHowToRun;
        ASSERT_FALSE(recording.Path().empty()) << kHowToRun;
        ASSERT_TRUE(recording.WaitForStart()) << "nothing recorded at " << recording.Path();
        SoundEmitter::SetListener(Vector3(0, 0, 0));
        SoundEmitter::SetTimeFactor(1.0f);
    }
    void TearDown() override { SoundEmitter::ReleaseAll(); }

    // An emitter at `where` holding the given files as sounds 0, 1, ...
    void Load(SoundEmitter& emitter, const std::vector<std::string>& files,
              const Vector3& where = Vector3(0, 0, -1)) {
        testing::internal::CaptureStdout();
        for (const std::string& file : files) emitter.AddSound(file, file);
        loadOutput = testing::internal::GetCapturedStdout();
        emitter.SetPosition(where);
    }

    ScratchDirectory scratch;
    SoundRecording recording;
    std::string loadOutput;
};

}  // namespace

TEST_F(ListeningEmitter, SourcesAreHeardOnTheirSideOfTheListener) {
    scratch.WriteFile("tone.wav", SineWav(441));
    struct Case {
        const char* what;
        Vector3 listener;
        Vector3 source;
        bool right;
    };
    const Case cases[] = {
        {"source to the right", Vector3(0, 0, 0), Vector3(5, 0, 0), true},
        {"source to the left", Vector3(0, 0, 0), Vector3(-5, 0, 0), false},
        {"listener moved past the source", Vector3(10, 0, 0), Vector3(5, 0, 0), false},
    };
    for (const Case& c : cases) {
        SoundEmitter emitter;
        Load(emitter, {"tone.wav"}, c.source);
        SoundEmitter::SetListener(c.listener);
        emitter.Play(0, true);
        const StereoClip clip = recording.Listen();
        emitter.StopLoop();
        const double near = clip.Rms(c.right ? 1 : 0), far = clip.Rms(c.right ? 0 : 1);
        EXPECT_GT(near, kHeard) << c.what;
        EXPECT_GT(near, 3 * far) << c.what << ": left " << clip.Rms(0) << ", right " << clip.Rms(1);
    }
}

TEST_F(ListeningEmitter, PitchHalvesWhileTheWorldIsSlowedAndIsWholeAtRestAndPaused) {
    scratch.WriteFile("tone.wav", SineWav(441));
    SoundEmitter emitter;
    Load(emitter, {"tone.wav"});
    emitter.Play(0, true);
    struct Step {
        float factor;
        double hertz;
    };
    // ZozudezeTime gives the player 0.8 and the world 0.1; a pause gives 0.
    for (const Step& step : {Step{1.0f, 441}, Step{0.8f, 220.5}, Step{0.0f, 441}, Step{0.1f, 220.5},
                             Step{1.0f, 441}}) {
        SoundEmitter::SetTimeFactor(step.factor);
        const StereoClip clip = recording.Listen();
        EXPECT_GT(clip.Rms(0), kHeard) << step.factor;
        EXPECT_NEAR(clip.Fundamental(), step.hertz, step.hertz * 0.03) << "factor " << step.factor;
    }
}

TEST_F(ListeningEmitter, PlayingALoopReplacesTheLoopThatPlayed) {
    scratch.WriteFile("low.wav", SineWav(441));
    scratch.WriteFile("high.wav", SineWav(882));
    SoundEmitter emitter;
    Load(emitter, {"low.wav", "high.wav"});
    emitter.Play(0, true);
    EXPECT_NEAR(recording.Listen().Fundamental(), 441, 441 * 0.03);
    emitter.Play(1, true);
    EXPECT_NEAR(recording.Listen().Fundamental(), 882, 882 * 0.03);
    EXPECT_TRUE(emitter.IsLoopPlaying());
    // A one-shot sound plays on its own source, beside the loop, and ends by itself.
    emitter.Play(0, false);
    EXPECT_TRUE(emitter.IsPlaying());
    emitter.StopLoop();
    EXPECT_FALSE(emitter.IsLoopPlaying());
}

TEST_F(ListeningEmitter, DamagedAndMissingFilesAreReportedAndPlayNothing) {
    const std::string good = SineWav(441);
    struct Case {
        const char* file;
        std::string bytes;  // not written when empty and the case is "missing"
    };
    const std::vector<Case> cases = {
        {"missing.wav", ""},
        {"empty.wav", ""},
        {"truncated.wav", good.substr(0, good.size() / 2)},
        {"wrong_header.wav", "RIFX" + good.substr(4)},
        {"huge_size.wav", WavFile(SineSamples(441, 0.5), 1, 16, 44100, 0xfffffff0LL)},
        {"float.wav", WavFile(SineSamples(441, 0.5), 1, 16, 44100, -1, 3)},
    };
    std::vector<SoundEmitter> emitters(cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        if (std::string(c.file) != "missing.wav") scratch.WriteFile(c.file, c.bytes);
        Load(emitters[i], {c.file}, Vector3(1, 0, 0));
        EXPECT_THAT(loadOutput, HasSubstr(std::string("alut couldn't open file: ") + c.file + "  Alut error: "))
            << loadOutput;
        EXPECT_EQ(SoundEmitter::CachedBuffer(emitters[i].CacheIndex(0)), 0u) << c.file;
        emitters[i].Play(0, false);
        emitters[i].Play(0, true);
        EXPECT_FALSE(emitters[i].IsPlaying()) << c.file;
        EXPECT_FALSE(emitters[i].IsLoopPlaying()) << c.file;
    }
    const StereoClip clip = recording.Listen();
    EXPECT_LT(clip.Rms(0), kSilent);
    EXPECT_LT(clip.Rms(1), kSilent);

    // The same tone intact, on the same kind of emitter, is heard: the silence above is the
    // files' doing.
    scratch.WriteFile("good.wav", good);
    SoundEmitter healthy;
    Load(healthy, {"good.wav"}, Vector3(1, 0, 0));
    EXPECT_THAT(loadOutput, HasSubstr("sound loaded: good.wav\n"));
    healthy.Play(0, true);
    EXPECT_GT(recording.Listen().Rms(1), kHeard);
}

namespace {

class ListeningLevel : public LevelSoundBed {
protected:
    void SetUp() override {
        LevelSoundBed::SetUp();
        ASSERT_FALSE(recording.Path().empty()) << kHowToRun;
        ASSERT_TRUE(recording.WaitForStart()) << "nothing recorded at " << recording.Path();
    }

    SoundRecording recording;
};

// The mosquito's buzz is built around 600 Hz.
constexpr double kBuzzHertz = 600.0;

}  // namespace

TEST_F(ListeningLevel, BuzzStartsOnTakeOffFollowsTheTimeFactorAndStopsOnLanding) {
    PlayMosquitoLevel();
    const StereoClip walking = recording.Listen();
    EXPECT_LT(walking.Rms(0) + walking.Rms(1), kSilent) << "heard before take-off";

    struct Moment {
        const char* what;
        unsigned char key;
        double hertz;  // 0: silence
    };
    const Moment moments[] = {
        {"take-off", ' ', kBuzzHertz},
        {"ZozudezeTime", 'b', kBuzzHertz / 2},
        {"ZozudezeTime over", 'b', kBuzzHertz},
        {"paused", 'p', kBuzzHertz},
        {"flying again", 'p', kBuzzHertz},
        {"landing", ' ', 0.0},
    };
    for (const Moment& moment : moments) {
        Key(moment.key);
        Step();
        const StereoClip clip = recording.Listen();
        if (moment.hertz == 0.0) {
            EXPECT_LT(clip.Rms(0) + clip.Rms(1), kSilent) << moment.what;
            continue;
        }
        EXPECT_GT(clip.Rms(0), kHeard) << moment.what;
        EXPECT_NEAR(clip.Fundamental(), moment.hertz, moment.hertz * 0.05) << moment.what;
    }
}

TEST_F(ListeningLevel, AJinglePausesTheBuzzAndPlaysAtItsOwnPitch) {
    PlayMosquitoLevel();
    Key(' ');
    Key('b');
    Step();
    ASSERT_TRUE(controls.timeScaled);
    ASSERT_TRUE(Player()->sounds.IsLoopPlaying());
    SoundEmitter* status = game.StatusSounds();
    ASSERT_NE(status, nullptr);

    // What the mission logic does when an objective is met: the victory jingle, once.
    status->Play(0, false);
    Step();
    EXPECT_TRUE(Player()->sounds.IsLoopPaused());
    ALfloat pitch = 0.0f;
    alGetSourcef(status->Source(), AL_PITCH, &pitch);
    EXPECT_FLOAT_EQ(pitch, 1.0f);
    const StereoClip jingle = recording.Listen();
    EXPECT_GT(jingle.Rms(0), kHeard);
    EXPECT_GT(jingle.Rms(1), kHeard);

    // Once it is over the buzz comes back, still at ZozudezeTime's pitch.
    status->StopSound();
    Step();
    EXPECT_TRUE(Player()->sounds.IsLoopPlaying());
    EXPECT_NEAR(recording.Listen().Fundamental(), kBuzzHertz / 2, kBuzzHertz / 2 * 0.05);
}

TEST_F(ListeningEmitter, VolumeIsTheListenersGainAndZeroIsSilence) {
    scratch.WriteFile("tone.wav", SineWav(441));
    SoundEmitter emitter;
    Load(emitter, {"tone.wav"}, Vector3(0, 0, -1));
    emitter.Play(0, true);
    GameMenu game;  // the options screen's volume goes through here
    game.SetVolume(100);
    const double full = recording.Listen().Rms(0);
    game.SetVolume(50);
    const double half = recording.Listen().Rms(0);
    game.SetVolume(0);
    const double none = recording.Listen().Rms(0);
    game.SetVolume(100);
    emitter.StopLoop();
    EXPECT_GT(full, kHeard);
    EXPECT_NEAR(half, full / 2, full * 0.1) << "full " << full;
    EXPECT_LT(none, kSilent);
}
