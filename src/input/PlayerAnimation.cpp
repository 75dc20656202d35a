// SPDX-License-Identifier: GPL-3.0-or-later
// The controls' animation choices, played on the object's own copy of its sets.
#include "input/PlayerAnimation.h"

#include "world/SceneObject.h"

void StartLoopingAnimation(SceneObject& object, int set) { object.animation.StartSet(set, true); }

void SwitchLoopingAnimation(SceneObject& object, int set) {
    AnimationState& playback = object.animation;
    if (!playback.IsAnimating()) {
        playback.StartSet(set, true);
        return;
    }
    playback.StopLoop();
    playback.QueueNextSet(set, true);
}
