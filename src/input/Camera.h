// The one camera: a free-flying frame of position, view, up and side with accumulated angles.
#pragma once

#include "render/Vector3.h"

class Camera {
public:
    // Stores the three vectors, normalises view and up, and recomputes side.
    void SetAll(Vector3 newPosition, Vector3 newView, Vector3 newUp);
    void SetPosition(Vector3 newPosition) { position = newPosition; }
    Vector3 GetPosition() const { return position; }
    Vector3 GetUp() const { return up; }
    Vector3 GetSide() const { return side; }
    // Normalises the view direction in place and returns it.
    Vector3 GetView();
    void SetAngles(Vector3 pitchYawRoll) { angles = pitchYawRoll; }
    Vector3 GetAngles() const { return angles; }

private:
    bool follow = false;
    float followDistance = 0.0f;
    Vector3 side{1.0f, 0.0f, 0.0f};
    Vector3 up{0.0f, 1.0f, 0.0f};
    Vector3 view{0.0f, 0.0f, -1.0f};
    Vector3 position;
    Vector3 angles;  // pitch, yaw, roll in degrees
};
