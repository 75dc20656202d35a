// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's status lines: texts from the selected object, the view and the controls.
#include "editor/EditorStatus.h"

#include <locale>
#include <sstream>

#include "assets/MD2Loader.h"
#include "assets/Texture.h"
#include "world/SceneObject.h"

namespace {
// Row n sits at y 60 + 15n: row 4 is at y 120 and row 13 at y 255.
constexpr float kFirstLine = 60.0f;
constexpr float kLineStep = 15.0f;

// Text built with the stream's default number formatting, whatever the global locale says.
class Line {
public:
    // The classic locale keeps a point as the decimal separator and adds no digit grouping,
    // whatever locale the program has set globally.
    Line() { out.imbue(std::locale::classic()); }
    template <typename T>
    Line& operator<<(const T& value) {
        out << value;
        return *this;
    }
    // This exact match is chosen over the template, so a Vector3 prints as "x / y / z".
    Line& operator<<(const Vector3& v) {
        out << v.x << " / " << v.y << " / " << v.z;
        return *this;
    }
    std::string Text() const { return out.str(); }

private:
    std::ostringstream out;
};

float Row(int row) { return kFirstLine + kLineStep * static_cast<float>(row); }
}  // namespace

const char* ControlModeName(int mode) {
    static const char* const kNames[] = {"FREE", "WALK", "FLY", "MENU", "EDITOR"};
    // Any mode outside the five names prints as "?".
    return mode >= 0 && mode < 5 ? kNames[mode] : "?";
}

std::vector<EditorStatusLine> EditorStatusLines(const EditorStatusInputs& in) {
    std::vector<EditorStatusLine> lines;
    const auto add = [&lines](int row, const Line& line) {
        lines.push_back({Row(row), line.Text()});
    };
    // With no object selected, only rows 12 and 13 appear, still at their own y positions.
    if (const SceneObject* object = in.selected) {
        // With no model the rotation shows -90, and with no texture the texture line shows an
        // empty path.
        const float modelRotation = object->model != nullptr ? object->model->modelRotationAngle
                                                             : -90.0f;
        const std::string texture = object->texture != nullptr ? object->texture->Path() : "";
        add(0, Line() << "Selected Object: " << object->instanceName);
        add(1, Line() << "Selected Texture: " << texture);
        add(2, Line() << "Rotation(Model/Unqiue): " << modelRotation << " / " << object->yawOnce);
        add(3, Line() << "Scale: " << object->scale);
        // Row 4 (y 120) stays empty.
        add(5, Line() << "Cam Distance: " << in.camDistance);
        add(6, Line() << "Pers Angle: " << in.fov);
        add(7, Line() << "Forces/Bullettime Enabled: " << (in.forcesEnabled ? "on" : "off")
                      << " / " << (in.worldSlowed ? "on" : "off"));
        add(8, Line() << "Rendered Objects: " << in.renderedObjects << " / " << in.objectCount);
        add(9, Line() << "Control Mode: " << ControlModeName(in.controlMode));
        add(10, Line() << "Object Position: " << object->position);
        add(11, Line() << "Cam Position: " << in.cameraPosition);
    }
    add(12, Line() << "Unsaved Changes: " << (in.unsaved ? "yes" : "no"));
    add(13, Line() << "Undo/Redo (Ctrl+Z/Ctrl+Y): " << in.undoSteps << " / " << in.redoSteps);
    return lines;
}
