// What a placed object owns beyond its fields: the display list of its bounding box.
#include "world/SceneObject.h"

#include "base/GL.h"

SceneObject::~SceneObject() {
    if (boxList != 0) glDeleteLists(boxList, 1);
}
