// SPDX-License-Identifier: GPL-3.0-or-later
// Mission logic: objectives checked while a level runs, the creatures' reactions to the
// mosquito entering their force boxes, blood damage and the verdict.
#include "world/MissionLogic.h"

#include <algorithm>
#include <iostream>

#include "assets/SoundEmitter.h"
#include "input/Camera.h"
#include "world/ForceObject.h"
#include "world/LevelLoader.h"

namespace {
// Indices into the status emitter's sounds, passed to PlayStatus.
constexpr int kVictorySound = 0;
constexpr int kDieSound = 1;
// A collected egg is put where nothing can touch it again.
const Vector3 kCollectedEggPosition{0.0f, -1000.0f, 0.0f};
// The sick flash is strongest close to the plug; this is its distance of no effect.
constexpr double kPlugFlashRange = 20.0;
constexpr double kPlugDrainPerSecond = 1.0;
constexpr double kDamagePerSecond = 10.0;
constexpr double kSlowedDamagePerSecond = 15.0;

// An empty list counts as all true, which is why callers also require their id list to be
// non-empty.
bool AllTrue(const std::vector<bool>& flags) {
    return std::all_of(flags.begin(), flags.end(), [](bool flag) { return flag; });
}

// A linear search, since the lists hold only the few ids touched in a frame or two.
bool Contains(const std::vector<int>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}
}  // namespace

void MissionLogic::ResetObjectives() {
    objectives = Objectives();
    ForgetVisits();
}

void MissionLogic::SetObjectives(const Objectives& missionObjectives) {
    objectives = missionObjectives;
    ForgetVisits();
}

// A request left from a level that is gone would flash in whatever runs next.
void MissionLogic::ForgetVisits() {
    touchedNow.clear();
    touchedBefore.clear();
    // With the request cleared, the next plug touched posts its message again.
    flashPending = false;
    flashTimer = 0;
}

void MissionLogic::BeginTouches() {
    // After the swap, touchedBefore holds the previous frame's ids, so an id found in neither list
    // marks a box entered just now.
    touchedBefore.swap(touchedNow);
    touchedNow.clear();
}

SceneObject* MissionLogic::Player() const {
    // Player() is null whenever there is no level, so code that checked the player may also use
    // level.
    if (level == nullptr || level->playerObjects.empty()) return nullptr;
    return level->playerObjects.front();
}

void MissionLogic::PlayStatus(int sound) {
    if (statusSounds != nullptr) statusSounds->Play(sound, false);
}

std::vector<std::string> MissionLogic::TakeMessages() {
    std::vector<std::string> taken;
    taken.swap(messages);
    return taken;
}

void MissionLogic::OnTouch(SceneObject& object) {
    if (objectives.reachActive) CheckReach(object);
    switch (object.creatureKind) {
        case Egg: TouchEgg(object); break;
        case Human: TouchHuman(object); break;
        case AntiZozudeze: TouchPlug(object); break;
        case Bird:
        case NoCreature: break;
    }
}

void MissionLogic::TouchEgg(SceneObject& egg) {
    SceneObject* player = Player();
    if (player == nullptr) return;
    egg.position = kCollectedEggPosition;
    ++player->eggsFound;
    // The egg still counts toward eggsFound after the objective is done, but no further message or
    // jingle follows.
    if (objectives.findDone) return;
    // With findCount 3 and the first egg found, missing is 2 and "2 objects missing" is queued;
    // only when the counts are equal is the objective done.
    const int missing = objectives.findCount - player->eggsFound;
    std::cout << objectives.findCount << " - " << player->eggsFound << std::endl;
    if (missing != 0) {
        messages.push_back(std::to_string(missing) + " objects missing");
    } else {
        messages.push_back("You have found all objects");
        objectives.findDone = true;
    }
    PlayStatus(kVictorySound);
}

void MissionLogic::TouchHuman(SceneObject& human) {
    SceneObject* player = Player();
    if (player == nullptr) return;
    // Only a human whose animation is stopping or finished can be sucked.
    const bool frozen = human.animation.stopping || human.animation.finished;
    if (frozen) {
        human.bitten = true;
        // With suckRate 2 and a 0.02 s frame, each frame spent inside the box adds 0.04 blood.
        player->blood += static_cast<float>(suckRate * frameSeconds);
        return;
    }
    // An awake human swats the mosquito.
    player->blood = 0.0f;
    if (statusSounds != nullptr) statusSounds->StopSound();
    PlayStatus(kDieSound);
    player->sounds.StopLoop();
}

void MissionLogic::TouchPlug(const SceneObject& plug) {
    if (!flashPending) messages.push_back(kPlugMessage);
    const double distance =
        camera != nullptr ? (camera->GetPosition() - plug.position).Length() : 0.0;
    // A camera 5.5 units away gives 20 - 5.5 = 14.5, truncated to 14; at 25 units the value is
    // negative and is raised to 1; without a camera the distance is 0 and the strength 20.
    const int strength = std::max(1, static_cast<int>(kPlugFlashRange - distance));
    flashStrength = std::max(flashStrength, strength);
    flashTimer = 0;
    flashPending = true;
    if (SceneObject* player = Player()) {
        player->blood -= static_cast<float>(kPlugDrainPerSecond * frameSeconds);
    }
}

void MissionLogic::CheckReach(const SceneObject& object) {
    // Recomputed in full below, so the flag only ever reflects this call.
    objectives.reachDone = false;
    // Restarting the jingle every frame inside the box would stutter and keep the buzz
    // silenced; the message would fill every line.
    const bool entered = !Contains(touchedNow, object.id) && !Contains(touchedBefore, object.id);
    if (!Contains(touchedNow, object.id)) touchedNow.push_back(object.id);
    for (std::size_t i = 0; i < objectives.reachIds.size(); ++i) {
        if (object.id != objectives.reachIds[i]) continue;
        // reached runs parallel to reachIds, so it must be at least as long.
        objectives.reached[i] = true;
        if (!entered) continue;
        messages.push_back("You have reached a key location");
        PlayStatus(kVictorySound);
    }
    objectives.reachDone = !objectives.reachIds.empty() && AllTrue(objectives.reached);
    if (!objectives.reachDone) return;
    // Clearing reachActive stops OnTouch from calling this check again, so reachDone stays true
    // from here on.
    objectives.reachActive = false;
    messages.push_back("Yeah - all locations done!");
    PlayStatus(kVictorySound);
}

void MissionLogic::CheckBites() {
    if (level == nullptr) return;
    objectives.biteDone = false;
    for (std::size_t i = 0; i < objectives.biteIds.size(); ++i) {
        for (const SceneObject* object : level->allObjects) {
            // Bitten flags are never cleared here, so a target stays counted once it has been
            // bitten.
            if (object->bitten && object->id == objectives.biteIds[i]) objectives.bitten[i] = true;
        }
    }
    objectives.biteDone = !objectives.biteIds.empty() && AllTrue(objectives.bitten);
    if (!objectives.biteDone) return;
    // As with key locations, the check switches itself off so that biteDone remains set.
    objectives.biteActive = false;
    messages.push_back("Good job - you have sucked them all!");
    PlayStatus(kVictorySound);
}

void MissionLogic::CheckBlood() {
    const SceneObject* player = Player();
    if (player == nullptr) return;
    const float amount = static_cast<float>(objectives.bloodAmount);
    // The flag follows the blood in both directions: with bloodAmount 10 it is set at 10 or more
    // and cleared again when the blood falls to 10 or less.
    if (objectives.bloodDone) {
        if (player->blood <= amount) {
            objectives.bloodDone = false;
            messages.push_back("Gimme more blood!");
        }
    } else if (player->blood >= amount) {
        objectives.bloodDone = true;
        messages.push_back("Mhmmm tasty - enough blood sucked in!");
        PlayStatus(kVictorySound);
    }
}

void MissionLogic::ApplyDamage() {
    SceneObject* player = Player();
    if (player == nullptr) return;
    if (player->collided) {
        // Outside ZozudezeTime only the world's force objects hurt; slowed down, every world
        // object does, and harder.
        const auto hurt = [&](SceneObject& object, double perSecond) {
            // Each colliding object hurts once and has its flag cleared, so two touched objects in
            // a 0.02 s frame cost 2 × 10 × 0.02 = 0.4 blood outside ZozudezeTime.
            if (!object.collided) return;
            player->blood -= static_cast<float>(perSecond * frameSeconds);
            object.collided = false;
        };
        if (!inZozudezeTime) {
            for (ForceObject* object : level->worldForceObjects) hurt(*object, kDamagePerSecond);
        } else {
            for (SceneObject* object : level->worldObjects) hurt(*object, kSlowedDamagePerSecond);
        }
        player->collided = false;
    }
    // This test runs even in frames without a collision, so a swat or a plug drain that empties
    // the blood also ends the mission.
    if (player->blood <= 0.0f) objectives.failed = true;
}

int MissionLogic::Evaluate() {
    if (objectives.biteActive) CheckBites();
    if (objectives.bloodActive) CheckBlood();
    ApplyDamage();
    // Failure is tested first, so a frame that both completes the goals and empties the blood is a
    // loss.
    if (objectives.failed) return kMissionFailed;
    const Objectives& o = objectives;
    const bool accomplished =
        o.reachDone && o.biteDone && o.findDone && o.bloodDone && o.hasObjectives;
    return accomplished ? kMissionAccomplished : kMissionRunning;
}
