// SPDX-License-Identifier: GPL-3.0-or-later
// The running level's sound: the status jingles' emitter and the per-frame pitch and pause of
// the player's sound around them.
#include "game/GameMenu.h"

#include "input/Controls.h"

namespace {
constexpr const char* kVictoryFile = "Data/Sounds/status/Zum_victory_stereo.wav";
constexpr const char* kDyingFile = "Data/Sounds/status/dying_stereo_nnnn.wav";
// The jingles and the player's buzz play beside the scene's sounds, never over them.
constexpr float kStatusMaxGain = 0.5f;
constexpr float kPlayerMaxGain = 0.5f;
}  // namespace

SceneObject* GameMenu::LevelPlayer() const {
    return run.level->playerObjects.empty() ? nullptr : run.level->playerObjects.front();
}

void GameMenu::CreateStatusSounds() {
    run.statusSounds = std::make_unique<SoundEmitter>();
    run.statusSounds->AddSound(kVictoryFile, "victory");
    run.statusSounds->AddSound(kDyingFile, "die");
    run.statusSounds->SetMaxGain(kStatusMaxGain);
    missions.Logic().SetStatusSounds(run.statusSounds.get());
    if (SceneObject* player = LevelPlayer()) player->sounds.SetMaxGain(kPlayerMaxGain);
}

void GameMenu::UpdateLevelSound() {
    SceneObject* player = LevelPlayer();
    // A jingle plays alone and at its own pitch, whatever the time factor.
    if (run.statusSounds != nullptr && run.statusSounds->IsPlaying()) {
        if (player != nullptr && player->sounds.IsLoopPlaying()) player->sounds.PauseLoop();
        run.statusSounds->SetPitch(1.0f);
        return;
    }
    if (player != nullptr && player->sounds.IsLoopPaused()) player->sounds.ResumeLoop();
    SoundEmitter::SetTimeFactor(controls->PlayerTimeFactor());
}
