// Camera frame operations.
#include "input/Camera.h"

void Camera::SetAll(Vector3 newPosition, Vector3 newView, Vector3 newUp) {
    position = newPosition;
    view = newView;
    view.Normalize();
    up = newUp;
    up.Normalize();
    side = Cross(view, up);
}

Vector3 Camera::GetView() {
    view.Normalize();
    return view;
}
