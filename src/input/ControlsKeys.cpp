// SPDX-License-Identifier: GPL-3.0-or-later
// Keyboard bindings: the keys of every mode, the per-mode keys, function keys and arrows.
#include "input/Controls.h"

#include <cstdlib>
#include <iostream>

#include "assets/MD2Loader.h"
#include "assets/Texture.h"
#include "base/GL.h"
#include "game/GameMenu.h"
#include "input/Camera.h"
#include "input/PlayerAnimation.h"
#include "input/WindowActions.h"
#include "render/Culler.h"
#include "render/ScreenEffects.h"
#include "world/SceneObject.h"

namespace {
// Control characters as GLUT delivers them in KeyPressed; Enter selects in the menus, Tab steps
// the editor's selection, Delete leaves for the main menu.
constexpr unsigned char kTab = 9;
constexpr unsigned char kEnter = 13;
// GLUT hands Ctrl + a letter over as its control character.
constexpr unsigned char kCtrlY = 25;
constexpr unsigned char kCtrlZ = 26;
constexpr unsigned char kEscape = 27;
constexpr unsigned char kSpace = ' ';
constexpr unsigned char kDelete = 127;
// Zoom narrows the field of view by this much from baseFov: 45 becomes 25, and the next press
// returns to 45.
constexpr float kZoomDegrees = 20.0f;

// Indexed by Texture::FilterMode(), which F5 cycles through these three entries.
const char* const kTextureFilterNames[] = {"Nearest Neighbour Texture Filter",
                                           "Linear Texture Filter", "Mip Map Linear"};
// Indexed by the drawing path that F6 cycles through, 0 to 2.
const char* const kDrawingPathNames[] = {"Immediate Mode", "Vertex Arrays",
                                         "Vertex Buffer Objects"};
// Indexed by culling method + 1.
const char* const kCullingMethodNames[] = {"VF deactivated", "Occlusion culling activated",
                                           "ZCulling activated"};

// The flag of one of w s a d r f, or null.
bool* MoveFlag(HeldKeys& held, unsigned char key) {
    // The shipped movement letters as typed, lower case; the editor and a released shipped key use
    // this.
    switch (key) {
        case 'w': return &held.keyForward;
        case 's': return &held.keyBack;
        case 'a': return &held.keyLeft;
        case 'd': return &held.keyRight;
        case 'r': return &held.keyUp;
        case 'f': return &held.keyDown;
        default: return nullptr;
    }
}

// The flag of a key that only the editor binds (R F c x and the force-box keys), or null.
bool* EditorOnlyFlag(HeldKeys& held, unsigned char key) {
    // Upper-case R and F scale and lower-case c and x change the field of view; the cases differ
    // because key bytes are case-sensitive.
    switch (key) {
        case 'R': return &held.keyScaleUp;
        case 'F': return &held.keyScaleDown;
        case 'c': return &held.keyFovUp;
        case 'x': return &held.keyFovDown;
        default: break;
    }
    // A negative index means `key` is not a force-box key.
    const int boxKey = ForceBoxKeyIndex(key);
    return boxKey >= 0 ? &held.forceBoxKeys[boxKey] : nullptr;
}

// The held flag of a movement action (forward to down), or null.
bool* ActionFlag(HeldKeys& held, PlayKey action) {
    // Only the six movement actions have a held flag; every other action gets null, which tells
    // PlayKeyPressed the action was not handled.
    switch (action) {
        case PlayKey::Forward: return &held.keyForward;
        case PlayKey::Back: return &held.keyBack;
        case PlayKey::Left: return &held.keyLeft;
        case PlayKey::Right: return &held.keyRight;
        case PlayKey::Up: return &held.keyUp;
        case PlayKey::Down: return &held.keyDown;
        default: return nullptr;
    }
}

// Counts on the movement actions coming first in PlayKey, Forward through Down.
bool IsMoveAction(PlayKey action) {
    return static_cast<int>(action) <= static_cast<int>(PlayKey::Down);
}

// The ground movements only; which of these are held decides between the walking and standing
// animations in WALK.
bool IsWalkAction(PlayKey action) {
    return action == PlayKey::Forward || action == PlayKey::Back || action == PlayKey::Left ||
           action == PlayKey::Right;
}

// Whether `action` does anything in `mode`; the editor moves with keys of its own.
bool ActsIn(PlayKey action, ControlMode mode) {
    switch (action) {
        case PlayKey::Forward:
        case PlayKey::Back: return mode != EDITOR;
        case PlayKey::Left:
        case PlayKey::Right: return mode == FREE || mode == WALK || mode == FLY;
        case PlayKey::Up:
        case PlayKey::Down: return mode == FREE;
        case PlayKey::TakeOff:
        case PlayKey::Zoom: return mode == WALK || mode == FLY;
        case PlayKey::ZozudezeTimeFlying: return mode == FLY;
        // Every other action, such as pause, light or free camera, is looked up in all modes.
        default: return true;
    }
}

// Default-constructed bindings, the keys the game ships with; the editor looks keys up here, and a
// released shipped key is matched against them.
const KeyBindings kShippedKeys;

// One 90-degree step of the selected object's fixed turn about the vertical, E forward and Q
// back. E lines the turn up with the model's own rotation; a full turn wraps to none.
void TurnSelectedObjectStep(SceneObject& object, bool forward) {
    // Example: yawOnce 0 and model rotation 30 give 60 forward; from 270 with rotation 0, forward
    // gives 360, which wraps to 0 and clears yawOnceSet. Back from 0 gives -90; from -270 it gives
    // -360 and wraps.
    const int turn = static_cast<int>(object.yawOnce);
    const int modelRotation =
        object.model != nullptr ? static_cast<int>(object.model->modelRotationAngle) : 0;
    const int stepped = forward ? turn + 90 - modelRotation % 90 : turn + turn % 90 - 90;
    object.yawOnceSet = true;
    object.yawOnce = static_cast<float>(stepped);
    if (forward ? stepped >= 360 : stepped <= -360) {
        object.yawOnce = 0.0f;
        object.yawOnceSet = false;
    }
}
}  // namespace

void Controls::KeyPressed(unsigned char key, int, int) {
    // Esc quits everywhere; unsaved editor changes need a second Esc.
    if (key == kEscape) {
        if (gameMenu != nullptr && !gameMenu->ConfirmLeaveEditor(GameMenu::kQuitByEscape)) return;
        std::exit(0);
    }
    // While the menu waits for a new binding, every key but Esc goes to it, so the key being bound
    // does not also act.
    if (mode == MENU && gameMenu != nullptr && gameMenu->CapturingKey()) {
        gameMenu->CaptureKey({false, key});
        return;
    }
    // Order matters: a bound action comes first, then the global keys, then the mode's own keys,
    // so a player binding shadows a global key only where its action is handled.
    const PlayKey action = ActionOf({false, key});
    if (action != PlayKey::Count && PlayKeyPressed(action)) return;
    if (GlobalKeyPressed(key)) return;
    if (mode == MENU) MenuKeyPressed(key);
    if (mode == EDITOR) EditorKeyPressed(key);
}

// The mode is captured by value so the lookup can test each action with ActsIn for the current
// mode.
PlayKey Controls::ActionOf(const KeyBinding& key) const {
    const ControlMode current = mode;
    const auto acts = [current](PlayKey action) { return ActsIn(action, current); };
    return (mode == EDITOR ? kShippedKeys : keys).Find(key, acts);
}

bool Controls::PlayKeyPressed(PlayKey action) {
    switch (action) {
        case PlayKey::FreeCamera: ToggleFreeCamera(); return true;
        case PlayKey::Light: ActiveWindowActions().toggleLighting(); return true;
        case PlayKey::ActionCamera:
            actionCam = !actionCam;
            camera->SetActionView(actionCam);
            ShowMessage(actionCam ? "Actionview ON" : "Actionview OFF");
            return true;
        case PlayKey::DynamicCamera:
            dynamicCam = !dynamicCam;
            ShowMessage(dynamicCam ? "Dynamic view frustum cam ON"
                                   : "Dynamic view frustum cam OFF");
            return true;
        case PlayKey::ZozudezeTime:
        case PlayKey::ZozudezeTimeFlying:
            // Ignored while paused, since the pause is itself ZozudezeTime with zero factors:
            // toggling then would leave `paused` set with time unscaled. WALK has no ZozudezeTime.
            if (!paused && mode != WALK) timeScaled = !timeScaled;
            return true;
        case PlayKey::Pause: TogglePause(); return true;
        case PlayKey::Ghost:
            if (gameMenu != nullptr) {
                gameMenu->SetGhostShown(!gameMenu->GhostShown());
                ShowMessage(gameMenu->GhostShown() ? "Ghost ON" : "Ghost OFF");
                gameMenu->SaveOptions();
            }
            return true;
        case PlayKey::TakeOff:
            // ActsIn admits TakeOff only in WALK and FLY, so the else branch is landing from FLY.
            if (mode == WALK) TakeOff();
            else Land();
            return true;
        case PlayKey::Zoom: Zoom(); return true;
        default: break;
    }
    // In the menus, movement bindings step the selection, and every action that reaches this point
    // is consumed.
    if (mode == MENU) {
        if (gameMenu == nullptr) return true;
        if (action == PlayKey::Forward) gameMenu->SelectPrevious();
        if (action == PlayKey::Back) gameMenu->SelectNext();
        return true;
    }
    bool* flag = ActionFlag(held, action);
    if (flag == nullptr) return false;
    *flag = true;
    // Records that the player's own key set the flag, so a shipped key coming up in
    // MovementKeyReleased leaves it set.
    boundMoveKeyDown[static_cast<int>(action)] = true;
    // Each press of a movement key in WALK restarts the walking loop on the controlled object.
    if (mode == WALK && controlledObject != nullptr) {
        StartLoopingAnimation(*controlledObject, kWalkAnimation);
    }
    return true;
}

void Controls::ToggleFullscreen() {
    // Leaving full screen gives the window the size last stored by SetWindowSize.
    if (fullscreen) ActiveWindowActions().leaveFullScreen(windowWidth, windowHeight);
    else ActiveWindowActions().enterFullScreen();
    fullscreen = !fullscreen;
}

void Controls::ResizeWindow(int width, int height) {
    SetWindowSize(width, height);
    // Under full screen only the size is stored; it is applied when full screen is left.
    if (!fullscreen) ActiveWindowActions().leaveFullScreen(width, height);
}

void Controls::FocusLost() {
    // Only a level that is running and loaded pauses; the menus, the editor and an existing pause
    // are left alone.
    if (mode == MENU || mode == EDITOR || paused) return;
    if (gameMenu == nullptr || gameMenu->State() != GameMenu::kRunningLevelState || !gameMenu->LevelLoaded()) return;
    // Held keys would come up in another window: nothing keeps moving while away.
    const HeldKeys released;
    held = released;
    // Clearing ZozudezeTime first makes TogglePause take its pause branch, which it skips while
    // time is scaled but not paused.
    timeScaled = false;
    TogglePause();
}

bool Controls::GlobalKeyPressed(unsigned char key) {
    switch (key) {
        case '1':
            ToggleFullscreen();
            if (gameMenu != nullptr) gameMenu->SaveOptions();
            return true;
        case '4':
            if (gameMenu != nullptr && gameMenu->EditorMode()) {
                // Set directly rather than through EnterMode, so previousMode keeps what it held.
                mode = EDITOR;
                ApplyModeSettings();
            }
            return true;
        case '7':
            if (gameMenu != nullptr) {
                gameMenu->SetSoftFocus(!gameMenu->SoftFocus());
                ShowMessage(gameMenu->SoftFocus() ? "soft focus motionblur ON"
                                                  : "soft focus motionblur OFF");
                gameMenu->SaveOptions();
            }
            return true;
        case 'g': ResetPosition(); return true;
        case 'h': showForceBoxes = !showForceBoxes; return true;
        case kDelete:
            // Unsaved editor changes need a second Delete.
            if (gameMenu != nullptr && !gameMenu->ConfirmLeaveEditor(GameMenu::kLeaveByDelete)) {
                return true;
            }
            // Any game state returns to the main menu, and the input mode follows it.
            if (gameMenu != nullptr) gameMenu->SetState(GameMenu::kMainMenuState);
            EnterMode(MENU);
            return true;
        default: return false;
    }
}

void Controls::ToggleFreeCamera() {
    if (mode == FREE) {
        // Leaving the free camera returns to the saved mode and puts the camera and the controlled
        // object back where free flight began.
        mode = freeCamReturnMode;
        ApplyModeSettings();
        camera->SetAll(savedCamPosition, savedCamView, savedCamUp);
        camera->SetAngles(savedCamAngles);
        SyncControlledObject();
        return;
    }
    // The menus have no camera to free.
    if (mode == MENU) return;
    freeCamReturnMode = mode;
    mode = FREE;
    ApplyModeSettings();
    savedCamPosition = camera->GetPosition();
    savedCamView = camera->GetView();
    savedCamUp = camera->GetUp();
    savedCamAngles = camera->GetAngles();
    LogLine("Controls: FREE");
}

void Controls::TogglePause() {
    // Acts only when the two flags agree: both set means paused, so resume; both clear means
    // running, so pause. Running ZozudezeTime (scaled, not paused) is left as it is.
    if (timeScaled && paused) {
        SetPaused(false);
        RestorePreviousMode();
    } else if (!timeScaled && !paused) {
        if (gameMenu != nullptr) gameMenu->SetScreenReady(false);
        SetPaused(true);
        EnterMode(MENU);
    }
}

void Controls::Zoom() {
    // Any field of view other than baseFov, such as one left by the editor's field-of-view keys,
    // returns to baseFov rather than zooming further.
    fov = fov == baseFov ? baseFov - kZoomDegrees : baseFov;
    projectionDirty = true;
}

void Controls::MenuKeyPressed(unsigned char key) {
    if (gameMenu == nullptr) return;
    if (key == kEnter) gameMenu->Select();
    else if (key == 'v') gameMenu->RequestWatch();
}

void Controls::EditorKeyPressed(unsigned char key) {
    // The editor's w s a d r f set their flags straight from the key, bypassing the player's
    // bindings.
    if (bool* flag = MoveFlag(held, key)) {
        *flag = true;
        return;
    }
    const int boxKey = ForceBoxKeyIndex(key);
    // A force-box key is consumed even with no force object selected, so it never reaches the
    // scale or view keys or the switch below.
    if (boxKey >= 0) {
        if (controlledObject != nullptr && controlledObject->isForceObject) {
            held.forceBoxKeys[boxKey] = true;
        }
        return;
    }
    if (bool* flag = EditorOnlyFlag(held, key)) {
        *flag = true;
        return;
    }
    switch (key) {
        case kSpace: Land(); break;
        case 'q': held.keyTurnLeft = true; break;
        case 'e': held.keyTurnRight = true; break;
        // Reapplies the editor settings, returning its speeds and extras to their starting values.
        case 't': ApplyModeSettings(); break;
        case 'E':
            if (controlledObject != nullptr) TurnSelectedObjectStep(*controlledObject, true);
            break;
        case 'Q':
            if (controlledObject != nullptr) TurnSelectedObjectStep(*controlledObject, false);
            break;
        case 'y':
            if (controlledObject != nullptr && controlledObject->model != nullptr) {
                SetSelectedObjectOnFloor();
            }
            break;
        case kTab:
            if (gameMenu != nullptr) gameMenu->SelectObject(-1);
            break;
        case kCtrlZ:
            if (gameMenu != nullptr) gameMenu->UndoEdit();
            break;
        case kCtrlY:
            if (gameMenu != nullptr) gameMenu->RedoEdit();
            break;
        case 'v':
            if (gameMenu == nullptr) break;
            gameMenu->SetCollisionEnabled(!gameMenu->CollisionEnabled());
            ShowMessage(gameMenu->CollisionEnabled() ? "CD activated" : "CD deactivated");
            break;
        default: break;
    }
}

void Controls::SetSelectedObjectOnFloor() {
    // The height range of the model's first bounding box. Example: minimum y -2 at scale 3 puts
    // the camera at height 6, and the sync places the object there, lowest point on 0.
    const BoundingBox& box = controlledObject->model->Box(0);
    std::cout << "MAxY: " << box.max[1] << " MINY " << box.min[1] << std::endl;
    Vector3 position = camera->GetPosition();
    position.y = -(box.min[1] * controlledObject->scale);
    camera->SetPosition(position);
    SyncControlledObject();
}

void Controls::KeyReleased(unsigned char key, int, int) {
    // A released key always lets go of its own flag: a flag left set because the key came up
    // in another mode would keep the mosquito moving on its own.
    MovementKeyReleased({false, key}, key);
    // Editor-only flags are cleared in any mode, so leaving the editor with one held cannot keep
    // it set.
    if (bool* flag = EditorOnlyFlag(held, key)) *flag = false;
    if (mode == EDITOR) {
        if (key == 'q') held.keyTurnLeft = false;
        if (key == 'e') held.keyTurnRight = false;
    }
}

void Controls::MovementKeyReleased(const KeyBinding& key, unsigned char editorKey) {
    bool walkKey = false;
    for (PlayKey action : {PlayKey::Forward, PlayKey::Back, PlayKey::Left, PlayKey::Right,
                           PlayKey::Up, PlayKey::Down}) {
        // A key bound to several movement actions releases each of them.
        if (keys.Get(action) != key) continue;
        *ActionFlag(held, action) = false;
        boundMoveKeyDown[static_cast<int>(action)] = false;
        walkKey = walkKey || IsWalkAction(action);
    }
    // The editor moves with the shipped keys; such a key lets go wherever it comes up, unless
    // the player's own key for that flag is down.
    if (!key.special) {
        // Example: the player binds Forward to i and holds it; a w coming up finds shipped Forward
        // with the bound key down and leaves keyForward set.
        const PlayKey shipped = kShippedKeys.Find(key, IsMoveAction);
        bool* flag = MoveFlag(held, editorKey);
        if (flag != nullptr && (shipped == PlayKey::Count ||
                                !boundMoveKeyDown[static_cast<int>(shipped)]))
            *flag = false;
    }
    // Standing starts only once the last ground key is up, and only if a walking key was among
    // those released.
    if (mode == WALK && walkKey && !held.AnyWalkKey() && controlledObject != nullptr) {
        StartLoopingAnimation(*controlledObject, kStandAnimation);
    }
}

void Controls::SpecialPressed(int code, int, int) {
    if (mode == MENU && gameMenu != nullptr && gameMenu->CapturingKey()) {
        gameMenu->CaptureKey({true, code});
        return;
    }
    // F1 to F9 are consecutive GLUT codes; they do the same in every mode and are never looked up
    // in the bindings.
    if (code >= GLUT_KEY_F1 && code <= GLUT_KEY_F9) {
        FunctionKeyPressed(code);
        return;
    }
    // The menus keep the arrow keys, whatever a player bound to them for play.
    const bool menuArrow = mode == MENU && code >= GLUT_KEY_LEFT && code <= GLUT_KEY_DOWN;
    // GLUT's left, up, right and down codes are consecutive, so this range covers the four arrows.
    const PlayKey action = menuArrow ? PlayKey::Count : ActionOf({true, code});
    if (action != PlayKey::Count && PlayKeyPressed(action)) return;
    ModeSpecialPressed(code);
}

void Controls::FunctionKeyPressed(int code) {
    switch (code) {
        case GLUT_KEY_F2:
            showFps = !showFps;
            ShowMessage(showFps ? "FPS Display enabled" : "FPS Display disabled");
            return;
        case GLUT_KEY_F3:
            wireframe = !wireframe;
            ActiveWindowActions().setWireframe(wireframe);
            ShowMessage(wireframe ? "WireFrame Modus enabled" : "WireFrame Modus disabled");
            return;
        case GLUT_KEY_F4: ShowMessage("Please click F5 for Texture Filters"); return;
        case GLUT_KEY_F5:
            Texture::CycleFilterMode();
            ShowMessage(kTextureFilterNames[Texture::FilterMode()]);
            if (gameMenu != nullptr) {
                gameMenu->SetTextureFilter(Texture::FilterMode());
                gameMenu->SaveOptions();
            }
            return;
        default: break;
    }
    // The remaining function keys change game options held by the menu, so without one they do
    // nothing.
    if (gameMenu == nullptr) return;
    GameMenu& game = *gameMenu;
    switch (code) {
        case GLUT_KEY_F1:
            game.SetHelpVisible(!game.HelpVisible());
            if (game.HelpVisible()) ShowMessage("Help");
            return;
        case GLUT_KEY_F6: {
            // Steps 0, 1, 2 and back to 0.
            const int path = game.DrawingPath() + 1 > 2 ? 0 : game.DrawingPath() + 1;
            game.SetDrawingPath(path);
            ShowMessage(kDrawingPathNames[path]);
            break;
        }
        case GLUT_KEY_F7:
            game.SetDisplayLists(!game.DisplayLists());
            if (game.ShowStatusText()) {
                ShowMessage(game.DisplayLists() ? "DLs activated" : "DLs deactivated");
            }
            break;
        case GLUT_KEY_F8: {
            // Without a running level there is no culler to say how many methods exist.
            if (culler == nullptr) return;
            // Steps through the methods and wraps to -1, deactivated. Example with two methods:
            // -1, 0, 1, then -1 again, showing names 0, 1 and 2.
            int method = game.CullingMethod() + 1;
            if (method >= culler->MethodCount()) method = -1;
            game.SetCullingMethod(method);
            if (game.ShowStatusText()) ShowMessage(kCullingMethodNames[method + 1]);
            break;
        }
        case GLUT_KEY_F9:
            game.SetTransparency(!game.Transparency());
            ShowMessage(game.Transparency() ? "Transparency on" : "Transparency off");
            break;
        default: return;
    }
    // Only F6 to F9 reach this save; F1's help state is not saved.
    game.SaveOptions();
}

void Controls::ModeSpecialPressed(int code) {
    // In the menus the arrows navigate and step options; left and right also set the turn flags
    // below.
    if (mode == MENU && gameMenu != nullptr) {
        if (code == GLUT_KEY_UP) gameMenu->SelectPrevious();
        if (code == GLUT_KEY_DOWN) gameMenu->SelectNext();
        if (code == GLUT_KEY_LEFT) gameMenu->StepOption(-1);
        if (code == GLUT_KEY_RIGHT) gameMenu->StepOption(1);
    }
    switch (code) {
        case GLUT_KEY_UP:
            // Pitch flags stay clear in the menus, where up and down only navigate.
            if (mode != MENU) held.keyPitchUp = true;
            break;
        case GLUT_KEY_DOWN:
            if (mode != MENU) held.keyPitchDown = true;
            break;
        case GLUT_KEY_LEFT: held.keyTurnLeft = true; break;
        case GLUT_KEY_RIGHT: held.keyTurnRight = true; break;
        case GLUT_KEY_PAGE_UP:
            if (mode == EDITOR) held.keyCamCloser = true;
            break;
        case GLUT_KEY_PAGE_DOWN:
            if (mode == EDITOR) held.keyCamFarther = true;
            break;
        default: break;
    }
}

void Controls::SpecialReleased(int code, int, int) {
    // A zero editor key matches no shipped movement key, so only the player's special-key bindings
    // are released here.
    MovementKeyReleased({true, code}, 0);
    switch (code) {
        case GLUT_KEY_UP: held.keyPitchUp = false; break;
        case GLUT_KEY_DOWN: held.keyPitchDown = false; break;
        case GLUT_KEY_LEFT: held.keyTurnLeft = false; break;
        case GLUT_KEY_RIGHT: held.keyTurnRight = false; break;
        // Cleared in every mode, so that leaving the editor with the key down cannot leave
        // the camera distance creeping when the editor is entered again.
        case GLUT_KEY_PAGE_UP: held.keyCamCloser = false; break;
        case GLUT_KEY_PAGE_DOWN: held.keyCamFarther = false; break;
        default: break;
    }
}
