// SPDX-License-Identifier: GPL-3.0-or-later
// What a placed object owns beyond its fields: the display list of its bounding box.
#include "world/SceneObject.h"

#include "base/GL.h"

void DeleteBoxList(SceneObject& object) {
    if (object.boxList != 0) glDeleteLists(object.boxList, 1);
    object.boxList = 0;
}
