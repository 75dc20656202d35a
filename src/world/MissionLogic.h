// SPDX-License-Identifier: GPL-3.0-or-later
// Decides while a level runs whether its mission is still running, accomplished or lost.
// Holds the mission's objectives as its working state, reacts when the mosquito enters the
// force box of a key location, egg, human or anti-mosquito plug, keeps the player's blood in
// check, queues messages for the heads-up display, plays the status jingles and requests the
// "sick" screen flash. One instance exists, owned by Mission; the in-game frame drives it.
//
// The player is element 0 of the level's player objects; its blood, eggsFound and collided
// fields are read and written here. Plain C++ apart from the status sounds, which go through
// an emitter that may be absent. Without a level (or without a player) every operation that
// needs one does nothing. The level, camera and emitter are borrowed: hand over null (or the
// new ones) before they go.
#pragma once

#include <string>
#include <vector>

#include "world/Objectives.h"

class Camera;
class LevelLoader;
class SceneObject;
class SoundEmitter;

class MissionLogic {
public:
    // Verdicts of Evaluate.
    static constexpr int kMissionRunning = -1;
    static constexpr int kMissionFailed = 0;
    static constexpr int kMissionAccomplished = 1;

    // Back to "no mission": no objective active, every done flag true, nothing failed; no
    // force box is being visited and no sick flash is asked for.
    void ResetObjectives();

    const Objectives& GetObjectives() const { return objectives; }
    // Level start copies the chosen mission's objectives in; no force box is being visited.
    void SetObjectives(const Objectives& missionObjectives);

    void SetLevel(LevelLoader* runningLevel) { level = runningLevel; }
    void SetCamera(const Camera* levelCamera) { camera = levelCamera; }
    // Status jingles: sound 0 "victory", sound 1 "die". Null plays nothing.
    void SetStatusSounds(SoundEmitter* emitter) { statusSounds = emitter; }
    SoundEmitter* StatusSounds() const { return statusSounds; }
    // Set every frame: whether the world runs slowed, and the frame's unscaled seconds.
    void SetZozudezeTime(bool on) { inZozudezeTime = on; }
    void SetFrameSeconds(double seconds) { frameSeconds = seconds; }

    // Once per frame that touches, before its touches: a key location not touched since the
    // previous call has been left, so touching it again is a new visit.
    void BeginTouches();
    // The mosquito is inside `object`'s force box this frame: key location check, then the
    // reaction of the creature the object is (egg found, human sucked or swatting, plug
    // sickness).
    void OnTouch(SceneObject& object);
    // Marks `object` reached if it is one of the key locations; completes the objective once
    // every one is reached (never without any). The message and the victory jingle come once
    // per visit, as the location is entered, not with every frame spent inside.
    void CheckReach(const SceneObject& object);
    // Bite targets that are bitten; completes once all are (never without any).
    void CheckBites();
    // The blood objective follows the player's blood up and down.
    void CheckBlood();
    // Blood lost by the player's collisions with world objects this frame; a player without
    // blood has failed.
    void ApplyDamage();
    // Runs the checks of the active objectives and the damage, then gives the verdict:
    // accomplished when every objective is done and at least one was given.
    int Evaluate();

    // Texts for the heads-up display, oldest first; the in-game frame takes them every frame.
    const std::vector<std::string>& Messages() const { return messages; }
    std::vector<std::string> TakeMessages();

    // Blood gained per second while sucking.
    int suckRate = 2;
    // The sick flash: its strength only ever rises. flashPending says that a plug's box is
    // being visited (its message comes once per visit); the in-game frame draws the flash in
    // the frames that touch a plug, and clears the request once the mosquito has left them.
    int flashStrength = 1;
    bool flashPending = false;
    int flashTimer = 0;

    static constexpr const char* kPlugMessage =
        "Arg, these anti mosquito plugs are making me sick.";

private:
    SceneObject* Player() const;
    void PlayStatus(int sound);
    void TouchEgg(SceneObject& egg);
    void TouchHuman(SceneObject& human);
    void TouchPlug(const SceneObject& plug);
    void ForgetVisits();

    Objectives objectives;
    LevelLoader* level = nullptr;
    const Camera* camera = nullptr;
    SoundEmitter* statusSounds = nullptr;
    bool inZozudezeTime = false;
    double frameSeconds = 0.0;
    std::vector<std::string> messages;
    // Ids of the objects the key-location check saw since the last BeginTouches, and in the
    // frame before it.
    std::vector<int> touchedNow;
    std::vector<int> touchedBefore;
};
