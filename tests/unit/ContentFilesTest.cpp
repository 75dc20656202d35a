// SPDX-License-Identifier: GPL-3.0-or-later
// The built content tree: every file a content file or the game names exists, every picture
// decodes (with alpha only where the game must blend it), every sound decodes in the channel
// layout its use needs, and the flight buzz loops without a click.
#include <AL/alut.h>
#include <FreeImage.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "support/ContentTree.h"

namespace {

class ContentFiles : public ContentTree {};

// ALUT with a context on OpenAL's device, for as long as a test needs it: ALUT loads sounds
// only with a current context. Without a sound card only the null backend opens a device.
class AlutSession {
public:
    AlutSession() : ready(NullBackend() && alutInit(nullptr, nullptr) == AL_TRUE) {}
    ~AlutSession() {
        if (ready) alutExit();
    }
    const bool ready;

private:
    static bool NullBackend() { return setenv("ALSOFT_DRIVERS", "null", 0) == 0; }
};

bool EndsWith(const std::string& text, const std::string& ending) {
    return text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

// The decoded samples of a WAV file, through freealut as the game loads them.
struct DecodedSound {
    bool loaded = false;
    ALenum format = 0;
    ALfloat frequency = 0;
    std::vector<std::int16_t> samples;
};

DecodedSound Decode(const std::string& path) {
    DecodedSound sound;
    ALsizei size = 0;
    void* data = alutLoadMemoryFromFile(path.c_str(), &sound.format, &size, &sound.frequency);
    if (data == nullptr) return sound;
    sound.loaded = true;
    const std::int16_t* samples = static_cast<const std::int16_t*>(data);
    sound.samples.assign(samples, samples + size / 2);
    std::free(data);
    return sound;
}

}  // namespace

TEST_F(ContentFiles, EveryNamedFileExists) {
    std::set<std::string> named = NamedFiles();
    EXPECT_GT(named.size(), 60u);
    for (const std::string& path : named) EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
}

TEST_F(ContentFiles, EveryPictureDecodesAndOnlyBlendedOnesHaveAlpha) {
    // A texture with an alpha channel puts its objects in the blended list; the default grey
    // must not, nor may walls, furniture or creatures.
    const std::set<std::string> withAlpha = {"Data/Textures/glass.png", "Data/Textures/marker.png",
                                             "Data/Textures/fx_softmb2.png"};
    std::set<std::string> pictures;
    for (const std::string& path : NamedFiles())
        if (EndsWith(path, ".jpg") || EndsWith(path, ".png")) pictures.insert(path);
    for (const std::string& path : FilesUnder("Data/Textures", "")) pictures.insert(path);
    pictures.erase("Data/Textures/texlist.txt");
    ASSERT_GE(pictures.size(), 20u);
    for (const std::string& path : pictures) {
        FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.c_str(), 0);
        ASSERT_NE(format, FIF_UNKNOWN) << path;
        FIBITMAP* bitmap = FreeImage_Load(format, path.c_str(), 0);
        ASSERT_NE(bitmap, nullptr) << path;
        EXPECT_GE(FreeImage_GetWidth(bitmap), 64u) << path;
        EXPECT_GE(FreeImage_GetHeight(bitmap), 64u) << path;
        EXPECT_EQ(FreeImage_IsTransparent(bitmap) != 0, withAlpha.count(path) == 1) << path;
        FreeImage_Unload(bitmap);
    }
}

TEST_F(ContentFiles, EverySoundDecodesMonoWherePlacedAndStereoForTheJingles) {
    AlutSession alut;
    ASSERT_TRUE(alut.ready) << alutGetErrorString(alutGetError());
    std::set<std::string> sounds;
    for (const std::string& path : NamedFiles())
        if (EndsWith(path, ".wav")) sounds.insert(path);
    ASSERT_GE(sounds.size(), 7u);
    for (const std::string& path : sounds) {
        DecodedSound sound = Decode(path);
        ASSERT_TRUE(sound.loaded) << path << ": " << alutGetErrorString(alutGetError());
        // OpenAL places only mono sounds in space; the status jingles are played as they are.
        bool status = path.find("/status/") != std::string::npos;
        EXPECT_EQ(sound.format, status ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16) << path;
        EXPECT_GE(sound.frequency, 22050.0f) << path;
        double seconds = static_cast<double>(sound.samples.size()) / (status ? 2 : 1) / sound.frequency;
        EXPECT_GT(seconds, 0.2) << path;
        EXPECT_LT(seconds, 3.0) << path;
        int loudest = 0;
        for (std::int16_t s : sound.samples) loudest = std::max(loudest, std::abs(static_cast<int>(s)));
        EXPECT_GT(loudest, 8000) << path << " is nearly silent";
    }
}

TEST_F(ContentFiles, FlightBuzzLoopsWithoutAStep) {
    AlutSession alut;
    ASSERT_TRUE(alut.ready) << alutGetErrorString(alutGetError());
    DecodedSound buzz = Decode("Data/Sounds/mosquito/buzz.wav");
    ASSERT_TRUE(buzz.loaded);
    ASSERT_GT(buzz.samples.size(), 1000u);
    // The jump from the last sample back to the first is no larger than the steepest step
    // inside the loop, so the looping source plays it without a click.
    int steepest = 0;
    for (std::size_t i = 1; i < buzz.samples.size(); ++i)
        steepest = std::max(steepest, std::abs(buzz.samples[i] - buzz.samples[i - 1]));
    int wrap = std::abs(buzz.samples.front() - buzz.samples.back());
    EXPECT_LE(wrap, steepest);
    // The slope carries on too: the step into the loop's start is like the one out of it.
    int into = buzz.samples.front() - buzz.samples.back();
    int outOf = buzz.samples[1] - buzz.samples[0];
    EXPECT_LE(std::abs(into - outOf), steepest / 4);
}
