// SPDX-License-Identifier: GPL-3.0-or-later
// The mosquito's animation sets as the controls choose them, on the object's own playback.
#pragma once

class SceneObject;

enum PlayerAnimationSet { kFlightAnimation = 0, kWalkAnimation = 1, kStandAnimation = 2 };

// Starts the set at once, looping.
void StartLoopingAnimation(SceneObject& object, int set);
// Lets a running animation play to its end (its looping is cleared) and queues the set, looping,
// after it; starts the set at once when nothing is animating.
void SwitchLoopingAnimation(SceneObject& object, int set);
