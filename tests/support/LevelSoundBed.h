// SPDX-License-Identifier: GPL-3.0-or-later
// A level test bed with the game's sounds beside its models and the sound device open (on
// whichever OpenAL backend the environment chose), as the game opens it at start-up.
#pragma once

#include <filesystem>

#include "assets/SoundEmitter.h"
#include "support/LevelTestBed.h"

class LevelSoundBed : public LevelTestBed {
protected:
    LevelSoundBed() {
        std::filesystem::copy(BuildDirectory() / "Data/Sounds", "Data/Sounds",
                              std::filesystem::copy_options::recursive);
    }

    void SetUp() override {
        SoundEmitter::InitAudio();
        ASSERT_TRUE(SoundEmitter::AudioReady()) << "no OpenAL device";
    }

    void Key(unsigned char key) { controls.KeyPressed(key, 320, 240); }

    // A level of one mosquito, the player, and the campaign's one mission on it, running.
    void PlayMosquitoLevel(const std::string& extraObjects = "") {
        scratch.WriteFile("Data/Level/buzz.txt",
                          LevelBlock(kMosquito, "0,1,0", "ISPLAYER\n") + extraObjects);
        StartWithLevels({"Data/Level/buzz.txt"});
        ChooseMission();
        ASSERT_TRUE(RunUntilLoaded());
        Step();
        ASSERT_EQ(controls.GetMode(), WALK);
    }

    SceneObject* Player() { return game.Level().playerObjects.front(); }

    static constexpr const char* kMosquito = "Data/Models/Creatures/mosquito.md2";
};
