// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed-function lights of a running level: one of three built-in light sets (-1, 0, 1),
// chosen by the mission. Set up when the level starts, placed every frame after the camera,
// removed when the level is left. Needs a GL context.
#pragma once

class Lights {
public:
    // Pushes the lighting state, then gives the set's lights their colours, attenuation and
    // spot shape and switches them on. Any other set value sets up nothing (state still pushed).
    void SetUpLights(int set);
    // Issues the set's light positions (and spot direction) under the current modelview matrix.
    void PlaceLights() const;
    // Switches off all eight lights, pops the state pushed by SetUpLights (if it was set up),
    // prints "del Light".
    void RemoveLights();

    int LightSet() const { return lightSet; }
    bool IsActive() const { return active; }

private:
    int lightSet = -1;
    bool active = false;
};
