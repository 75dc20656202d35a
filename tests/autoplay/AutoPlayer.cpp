// SPDX-License-Identifier: GPL-3.0-or-later
// The automated player: plays one campaign mission from its objectives alone and records the
// play as a replay file, through the same recorder as `zumbrel --record`. It opens the
// game's window as the program does, hands every input to the recording session (which
// delivers it to the game's own handlers at the start of the next frame) and reads the
// running level to decide what to press: it flies to each key location, lands on each egg,
// and bites each human from behind in ZozudezeTime until the mission is won.
//
// Time runs on a fixed frame clock (kFrameSeconds a frame), so a recording is the same on any
// machine and replays at full speed.
//
//   zumbrel_autoplay --mission N --record FILE [--lose] [--trace] [--shot FILE.png FRAME]
//
// Run it in a folder holding a copy of Data/ in which the first N campaign missions are
// unlocked: item N of the campaign list is then mission N. --lose flies into the first awake
// human instead. The last line says how the play ended, as the game's own closing line.
#include "base/GL.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <X11/Xlib.h>

#include "app/Application.h"
#include "app/InputSession.h"
#include "input/ControlMode.h"
#include "platform/HighResCounter.h"
#include "world/ForceObject.h"
#include "world/LevelLoader.h"
#include "world/ObjectBuildRules.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 40.0;
constexpr int kMaxFrames = 40 * 240;   // four minutes of game time at most
constexpr float kCruise = 2.7f;        // above the furniture, the humans and the plugs' reach
constexpr float kChest = 1.15f;        // where a human is bitten
constexpr float kBehind = 1.15f;       // waiting point behind a human, outside its bite zone
constexpr float kInside = 0.42f;       // biting point behind a human, inside its bite zone
constexpr int kEnter = 13;

std::int64_t fakeTicks = 1;
std::int64_t FakeClock() { return fakeTicks; }

float Horizontal(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

bool Frozen(const SceneObject& creature) {
    return creature.animation.stopping || creature.animation.finished;
}

Vector3 BoxCentre(const ForceObject& object) {
    return object.position + (object.boxMin + object.boxMax) * 0.5f;
}

// A force object's box grown by `margin` on every side holds `point`.
bool NearBox(const ForceObject& object, const Vector3& point, float margin) {
    const Vector3 low = object.position + object.boxMin;
    const Vector3 high = object.position + object.boxMax;
    return point.x > low.x - margin && point.x < high.x + margin && point.y > low.y - margin &&
           point.y < high.y + margin && point.z > low.z - margin && point.z < high.z + margin;
}

class AutoPlayer {
public:
    AutoPlayer(InputSession& session, int mission, bool lose)
        : session(session), mission(mission), lose(lose) {}

    // Plays until the mission is won or lost (or the time runs out); true when the verdict is
    // the one wanted.
    bool Play() {
        if (!ChooseMission()) return false;
        StartFlying();
        while (frames < kMaxFrames) {
            if (gameMenu.LevelDoneShown()) return Linger(!lose);
            if (gameMenu.GameOverShown()) return Linger(lose);
            if (lose) Steer(LoseTarget(), false);
            else Decide();
            Frame();
            if (frames >= shotFrame && shotFrame >= 0 && !shotFile.empty()) {
                SaveShot();
                shotFrame = -1;
            }
        }
        std::fprintf(stderr, "zumbrel_autoplay: no verdict after %d frames\n", frames);
        return false;
    }

private:
    // --- Inputs, delivered at the start of the next frame ------------------------------------
    void Send(ReplayEventKind kind, int a, int b = 0, int c = 0, int d = 0) {
        ReplayEvent event;
        event.kind = kind;
        event.a = a;
        event.b = b;
        event.c = c;
        event.d = d;
        session.Capture(event);
    }
    void Tap(unsigned char key) {
        Send(ReplayEventKind::KeyDown, key, 320, 240);
        Frame();
        Send(ReplayEventKind::KeyUp, key, 320, 240);
        Frame();
    }
    void TapSpecial(int code) {
        Send(ReplayEventKind::SpecialDown, code, 320, 240);
        Frame();
        Send(ReplayEventKind::SpecialUp, code, 320, 240);
        Frame();
    }
    // Presses or releases a movement input when its wanted state changed.
    void Hold(int input, bool down) {
        bool& held = holding[input];
        if (held == down) return;
        held = down;
        if (input == GLUT_LEFT_BUTTON || input == GLUT_RIGHT_BUTTON)
            Send(ReplayEventKind::MouseButton, input, down ? GLUT_DOWN : GLUT_UP, 320, 240);
        else
            Send(down ? ReplayEventKind::KeyDown : ReplayEventKind::KeyUp, input, 320, 240);
    }
    void ReleaseAll() {
        for (auto& [input, held] : holding)
            if (held) Hold(input, false);
    }
    void Frame() {
        glutMainLoopEvent();
        fakeTicks += std::llround(kFrameSeconds * static_cast<double>(platform::QueryFrequency()));
        session.Step();
        ++frames;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    bool WaitFor(bool (*condition)(), int limit) {
        for (int i = 0; i < limit; ++i) {
            if (condition()) return true;
            Frame();
        }
        return condition();
    }

    // --- From the main menu into the level -----------------------------------------------------
    bool ChooseMission() {
        Frames(10);
        if (!WaitFor([] { return gameMenu.State() == 0 && gameMenu.ScreenReady(); }, 200)) {
            std::fprintf(stderr, "zumbrel_autoplay: no main menu\n");
            return false;
        }
        Tap(kEnter);  // START GAME
        if (!WaitFor([] { return gameMenu.State() == 1 && gameMenu.ScreenReady(); }, 200)) {
            std::fprintf(stderr, "zumbrel_autoplay: no campaign list\n");
            return false;
        }
        for (int i = 1; i < mission; ++i) TapSpecial(GLUT_KEY_DOWN);
        Tap(kEnter);
        if (!WaitFor([] { return gameMenu.LevelLoaded() && gameMenu.BriefingActive(); }, 2000)) {
            std::fprintf(stderr, "zumbrel_autoplay: the mission did not start\n");
            return false;
        }
        const MissionRecord* record = gameMenu.CurrentMissionRecord();
        std::fprintf(stderr, "zumbrel_autoplay: playing %s (%s)\n", record->name.c_str(),
                     record->missionFile.c_str());
        return true;
    }

    // No banking and no throttle: w moves at full speed while held and stops on release.
    void StartFlying() {
        Tap('5');
        Tap('6');
        Tap(kEnter);  // the briefing
        Frames(5);
        Tap(' ');     // take off
        Frames(2);
    }

    bool Linger(bool wanted) {
        ReleaseAll();
        Frames(40);  // the level-finished screen unlocks the next mission in its first frame
        return wanted;
    }

    // --- What the level holds --------------------------------------------------------------
    std::vector<ForceObject*> Creatures(CreatureKind kind) {
        std::vector<ForceObject*> found;
        for (SceneObject* object : gameMenu.Level().allObjects)
            if (object->isForceObject && object->creatureKind == kind)
                found.push_back(static_cast<ForceObject*>(object));
        return found;
    }
    ForceObject* ById(int id) {
        for (SceneObject* object : gameMenu.Level().allObjects)
            if (object->id == id && object->isForceObject) return static_cast<ForceObject*>(object);
        return nullptr;
    }
    SceneObject& Player() { return *gameMenu.Level().playerObjects[0]; }
    const Objectives& Goals() { return gameMenu.Missions().Logic().GetObjectives(); }
    bool Slowed() { return controls.timeScaled; }
    double BudgetLeft() { return gameMenu.ZozudezeTimeLimit() - gameMenu.ZozudezeTimeUsed(); }

    Vector3 LoseTarget() {
        for (ForceObject* human : Creatures(Human)) {
            Vector3 chest = human->position;
            chest.y = kChest;
            return chest;
        }
        return camera.GetPosition();
    }

    // --- Choosing the next goal -------------------------------------------------------------
    void Decide() {
        const Objectives& goals = Goals();
        const Vector3 here = camera.GetPosition();
        if (biting != nullptr) {
            Bite();
            return;
        }
        // Key locations and eggs, the nearest first.
        const ForceObject* best = nullptr;
        float bestDistance = 1e9f;
        Vector3 bestPoint;
        if (goals.reachActive) {
            for (std::size_t i = 0; i < goals.reachIds.size(); ++i) {
                if (goals.reached[i]) continue;
                const ForceObject* key = ById(goals.reachIds[i]);
                if (key == nullptr) continue;
                Vector3 point = BoxCentre(*key);
                point.y = std::clamp(point.y, 0.35f, 2.6f);
                const float distance = (point - here).Length();
                if (distance < bestDistance) best = key, bestDistance = distance, bestPoint = point;
            }
        }
        if (!goals.findDone) {
            for (ForceObject* egg : Creatures(Egg)) {
                if (egg->position.y < -100.0f) continue;  // collected
                Vector3 point = egg->position;
                point.y += 0.3f;
                const float distance = (point - here).Length();
                if (distance < bestDistance) best = egg, bestDistance = distance, bestPoint = point;
            }
        }
        if (best != nullptr) {
            Steer(bestPoint, true);
            return;
        }
        // Bites: each human still to bite, then the blood from any of them.
        ForceObject* human = nullptr;
        if (goals.biteActive) {
            for (std::size_t i = 0; i < goals.biteIds.size() && human == nullptr; ++i)
                if (!goals.bitten[i]) human = ById(goals.biteIds[i]);
        }
        if (human == nullptr && goals.bloodActive &&
            Player().blood < static_cast<float>(goals.bloodAmount) + 0.5f) {
            float nearest = 1e9f;
            for (int id : goals.biteIds.empty() ? AllHumanIds() : goals.biteIds) {
                ForceObject* candidate = ById(id);
                if (candidate != nullptr && Horizontal(candidate->position, here) < nearest) {
                    nearest = Horizontal(candidate->position, here);
                    human = candidate;
                }
            }
        }
        if (human != nullptr) {
            biting = human;
            biteStep = 0;
            Bite();
            return;
        }
        // Nothing left but to wait for the verdict.
        Steer(Vector3(here.x, kCruise, here.z), false);
    }

    bool OthersToBite(const ForceObject& human) {
        const Objectives& goals = Goals();
        for (std::size_t i = 0; i < goals.biteIds.size(); ++i)
            if (!goals.bitten[i] && goals.biteIds[i] != human.id) return true;
        return false;
    }

    std::vector<int> AllHumanIds() {
        std::vector<int> ids;
        for (ForceObject* human : Creatures(Human)) ids.push_back(human->id);
        return ids;
    }

    // --- Biting: from behind, in ZozudezeTime, out again before it runs out -------------------
    void Bite() {
        ForceObject& human = *biting;
        const Vector3 here = camera.GetPosition();
        Vector3 facing = human.FacingDirection();
        facing.y = 0.0f;
        facing.Normalize();
        // Behind the human, outside its bite zone, and the nearest point of the zone to there.
        Vector3 wait = human.position - facing * kBehind;
        wait.y = kChest;
        const Vector3 low = human.position + human.boxMin + Vector3(0.1f, 0.1f, 0.1f);
        const Vector3 high = human.position + human.boxMax - Vector3(0.1f, 0.1f, 0.1f);
        const Vector3 inside(std::clamp(wait.x, low.x, high.x), kChest, std::clamp(wait.z, low.z, high.z));
        const Objectives& goals = Goals();
        const bool full = !goals.bloodActive ||
                          Player().blood >= static_cast<float>(goals.bloodAmount) + 1.0f;
        if (biteStep >= 1 && biteStep <= 2 && Frozen(human) && human.BoxContains(here))
            biteStep = 3;  // it froze as the mosquito came by: bite where it is
        switch (biteStep) {
            case 0: {  // above the human, where it has no reason to walk; then slow time
                const Vector3 above(human.position.x, kCruise, human.position.z);
                Steer(above, false);
                if (Horizontal(here, above) < 1.8f && BudgetLeft() > 4.5) {
                    if (!Slowed()) ToggleSlowTime();
                    biteStep = 1;
                }
                break;
            }
            case 1:  // over the human's head to behind it, then down
                if (Horizontal(here, wait) > 0.3f)
                    Steer(Vector3(wait.x, std::max(here.y, 2.1f), wait.z), false, &human);
                else
                    Steer(wait, false, &human, true);
                if ((wait - here).Length() < 0.25f) biteStep = 2;
                if (BudgetLeft() < 2.5) biteStep = 4;
                break;
            case 2: {  // in, once it stands and cannot see the mosquito
                Vector3 toMosquito = here - human.position;
                toMosquito.y = 0.0f;
                toMosquito.Normalize();
                const bool unseen = facing.Dot(toMosquito) < 0.2;
                if (!human.path.active && !human.turningToPlayer && unseen)
                    Steer(inside, false, &human, true);
                else
                    Steer(wait, false, &human, true);
                if (BudgetLeft() < 2.5) biteStep = 4;
                break;
            }
            case 3:  // suck, wherever in the bite zone the mosquito is
                Steer(human.BoxContains(here) ? here : inside, false, &human, true);
                // Another human still to bite comes before more blood.
                if (BudgetLeft() < 1.6 || (human.bitten && (full || OthersToBite(human))))
                    biteStep = 4;
                break;
            case 4: {  // out of the bite zone and up, then time runs on again
                if (NearBox(human, here, 0.3f)) {
                    Vector3 out = human.position - facing * (kBehind + 0.3f);
                    out.y = here.y;
                    Steer(out, false, &human, true);
                } else {
                    Steer(Vector3(here.x, kCruise, here.z), false, &human, true);
                }
                if (!NearBox(human, here, 0.3f) && here.y > kCruise - 0.3f) {
                    if (Slowed()) ToggleSlowTime();
                    biting = nullptr;
                }
                break;
            }
        }
    }

    void ToggleSlowTime() { Tap('b'); }

    // The screen as the X server shows it (ImageMagick's import), for looking at by hand.
    void SaveShot() {
        glFinish();
        const std::string command = "import -window root '" + shotFile + "'";
        if (std::system(command.c_str()) != 0)
            std::fprintf(stderr, "zumbrel_autoplay: no picture taken: %s\n", command.c_str());
    }

    // --- Flying towards a point -----------------------------------------------------------
    // Climbs to cruising height before a long way across the room and comes down over the
    // target. Awake humans are passed above their bite zone; low near one, time slows. Every
    // axis is pressed while the point lies more than half a frame's move away along it.
    void Steer(Vector3 target, bool viaCruise, ForceObject* allowed = nullptr, bool enterZone = false) {
        const Vector3 here = camera.GetPosition();
        Vector3 goal = target;
        const float across = Horizontal(here, target);
        if (viaCruise && across > 0.35f) {
            goal = here.y < kCruise - 0.25f && across > 0.8f ? Vector3(here.x, kCruise, here.z)
                                                             : Vector3(target.x, kCruise, target.z);
        }
        // Keep out of awake humans' bite zones: climb away from one that comes close.
        for (ForceObject* human : Creatures(Human)) {
            if (Frozen(*human)) continue;
            if (human == allowed && enterZone) continue;
            if (NearBox(*human, here, 0.3f)) {
                Vector3 away = here - human->position;
                away.y = 0.0f;
                away.Normalize();
                goal = here + away * 1.0f;
                goal.y = kCruise;
            }
        }
        if (!lose) SlowNearHumans(here, allowed);
        // Waiting or passing high up, keep out of an insect lamp's strong pull.
        for (SceneObject* object : gameMenu.Level().allObjects) {
            if (!object->isForceObject || goal.y < kCruise - 0.3f) continue;
            const auto& force = static_cast<const ForceObject&>(*object);
            if (force.pushForce != 1 || force.pushStrength <= 0.0f) continue;
            Vector3 out = goal - force.position;
            out.y = 0.0f;
            const float reach = out.Length();
            if (reach < 1.6f) {
                if (reach < 0.01f) out = Vector3(1.0f, 0.0f, 0.0f);
                out.Normalize();
                const Vector3 kept = force.position + out * 1.6f;
                goal.x = kept.x;
                goal.z = kept.z;
            }
        }
        // Held up by something (a creature frozen in its flight, a chair's back): go round it,
        // up or down and to one side, for a moment.
        if ((goal - here).Length() > 0.4f && (here - lastPlace).Length() < 0.03f) ++stuckFrames;
        else stuckFrames = 0;
        lastPlace = here;
        if (stuckFrames > 10) {
            detourFrames = 16;
            ++detours;
            stuckFrames = 0;
        }
        if (detourFrames > 0) {
            --detourFrames;
            Vector3 toGoal = goal - here;
            toGoal.y = 0.0f;
            toGoal.Normalize();
            const Vector3 side(-toGoal.z, 0.0f, toGoal.x);
            goal = here + side * (detours % 2 == 0 ? 1.0f : -1.0f);
            goal.y = here.y + (here.y < 1.8f ? 0.8f : -0.8f);
        }
        Vector3 error = goal - here;
        // The insect lamp's pull: lean away from it when close.
        for (SceneObject* object : gameMenu.Level().allObjects) {
            if (!object->isForceObject) continue;
            const auto& force = static_cast<const ForceObject&>(*object);
            if (force.pushForce != 1 || force.pushStrength <= 0.0f) continue;
            Vector3 fromLamp = here - force.position;
            const float distance = fromLamp.Length();
            if (distance < 1.5f && distance > 0.0f) error = error + fromLamp * (0.6f / distance);
        }
        Vector3 forward = camera.GetView();
        forward.y = 0.0f;
        forward.Normalize();
        const Vector3 right(-forward.z, 0.0f, forward.x);
        const float step = 10.0f * (Slowed() ? 0.8f : 1.0f) * static_cast<float>(kFrameSeconds);
        const float dead = step * 0.55f;
        if (trace && frames % 5 == 0) {
            std::fprintf(stderr, "f%d at %.2f,%.2f,%.2f goal %.2f,%.2f,%.2f blood %.1f slow %d step %d",
                         frames, here.x, here.y, here.z, goal.x, goal.y, goal.z, Player().blood,
                         Slowed() ? 1 : 0, biting != nullptr ? biteStep : -1);
            for (ForceObject* human : Creatures(Human))
                std::fprintf(stderr, " | h%d %.2f,%.2f path %d turn %d frozen %d", human->id,
                             human->position.x, human->position.z, human->path.active ? 1 : 0,
                             human->turningToPlayer ? 1 : 0, Frozen(*human) ? 1 : 0);
            std::fprintf(stderr, "\n");
        }
        const float ahead = error.Dot(forward);
        const float side = error.Dot(right);
        Hold('w', ahead > dead);
        Hold('s', ahead < -dead);
        Hold('d', side > dead);
        Hold('a', side < -dead);
        Hold(GLUT_LEFT_BUTTON, error.y > dead);
        Hold(GLUT_RIGHT_BUTTON, error.y < -dead);
    }

    // Below cruising height with an awake human near, time runs slow; back up, it runs on.
    void SlowNearHumans(const Vector3& here, const ForceObject* allowed) {
        if (biting != nullptr) return;
        bool near = false;
        for (ForceObject* human : Creatures(Human))
            if (human != allowed && !Frozen(*human) && Horizontal(here, human->position) < 3.0f)
                near = true;
        if (!Slowed() && near && here.y < 2.0f && BudgetLeft() > 2.0) ToggleSlowTime();
        else if (Slowed() && (!near || here.y > 2.3f || BudgetLeft() < 1.0)) ToggleSlowTime();
    }

    InputSession& session;
    int mission;
    bool lose;
    int frames = 0;

public:
    bool trace = false;
    // A picture of the screen after this many frames.
    std::string shotFile;
    int shotFrame = -1;

private:
    std::map<int, bool> holding;
    ForceObject* biting = nullptr;
    int biteStep = 0;
    Vector3 lastPlace;
    int stuckFrames = 0;
    int detourFrames = 0;
    int detours = 0;
};

}  // namespace

int main(int argc, char** argv) {
    int mission = 1;
    bool lose = false;
    bool trace = false;  // a line about the mosquito and the humans every fifth frame
    std::string shotFile;
    int shotFrame = -1;
    std::string recordFile;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--lose") == 0) lose = true;
        else if (std::strcmp(argv[i], "--trace") == 0) trace = true;
        else if (i + 2 < argc && std::strcmp(argv[i], "--shot") == 0) {
            shotFile = argv[++i];
            shotFrame = std::atoi(argv[++i]);
        }
        else if (i + 1 < argc && std::strcmp(argv[i], "--mission") == 0) mission = std::atoi(argv[++i]);
        else if (i + 1 < argc && std::strcmp(argv[i], "--record") == 0) recordFile = argv[++i];
    }
    if (recordFile.empty() || mission < 1) {
        std::fprintf(stderr, "usage: zumbrel_autoplay --mission N --record FILE [--lose]\n");
        return 2;
    }

    std::string error;
    std::unique_ptr<InputSession> session =
        InputSession::StartRecording(SessionHooks(), kInitialWindowWidth, kInitialWindowHeight);
    session->UseRealClock(FakeClock);

    XInitThreads();
    int glutArgc = 1;
    glutInit(&glutArgc, argv);
    OpenGameWindow(GameOptions{});
    // The recording begins with the frame after the mission was chosen.
    RegisterSessionCallbacks(session.get(), nullptr, recordFile);

    AutoPlayer player(*session, mission, lose);
    player.trace = trace;
    player.shotFile = shotFile;
    player.shotFrame = shotFrame;
    const bool wanted = player.Play();
    if (!session->Finish(error)) {
        std::fprintf(stderr, "zumbrel_autoplay: the recording is incomplete: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s\n", SessionOutcomeLine("record", *session).c_str());
    return wanted ? 0 : 1;
}
