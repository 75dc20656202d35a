// SPDX-License-Identifier: GPL-3.0-or-later
// The object draw in its three paths, the bounding-box draws and the object matrix.
#include "render/ModelDrawing.h"

#include "assets/MD2Loader.h"
#include "assets/MD2Normals.h"
#include "assets/Texture.h"
#include "base/GL.h"
#include "world/SceneObject.h"

namespace {
// Position, spin angles, model rotation, ROTONCEY and the turn from the MD2 files' z-up
// storage into the y-up world; everything of the placement except the scale.
void ApplyPlacement(const SceneObject& object) {
    // Each glRotatef multiplies on the right, so the calls act on a model vertex in reverse order:
    // the two fixed turns first, then ROTONCEY, the model rotation, the x, z and y angles, and the
    // translation last. PlacementMatrix repeats this exact sequence, so a change here needs the
    // same change there.
    glTranslatef(object.position.x, object.position.y, object.position.z);
    glRotatef(static_cast<float>(object.angles[1]), 0.0f, 1.0f, 0.0f);
    glRotatef(static_cast<float>(object.angles[2]), 0.0f, 0.0f, 1.0f);
    glRotatef(static_cast<float>(object.angles[0]), 1.0f, 0.0f, 0.0f);
    if (object.model != nullptr && object.model->modelRotation)
        glRotatef(object.model->modelRotationAngle, 0.0f, 1.0f, 0.0f);
    if (object.yawOnceSet) glRotatef(object.yawOnce, 0.0f, 1.0f, 0.0f);
    // Rz(-90) takes an MD2 vertex (x, y, z) to (y, -x, z), and Rx(-90) then takes it to (y, z, x):
    // MD2 (0, 0, 1), its up, becomes (0, 1, 0).
    glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
    glRotatef(-90.0f, 0.0f, 0.0f, 1.0f);
}

// The six faces of a box as 24 quad corners; `corner` turns (x, y, z) of the box into the
// coordinates to send.
template <typename CornerFunction>
void EmitBoxQuads(const BoundingBox& box, CornerFunction corner) {
    const float* lo = box.min;
    const float* hi = box.max;
    glBegin(GL_QUADS);
    // +x, -x
    corner(hi[0], lo[1], lo[2]); corner(hi[0], hi[1], lo[2]); corner(hi[0], hi[1], hi[2]); corner(hi[0], lo[1], hi[2]);
    corner(lo[0], lo[1], hi[2]); corner(lo[0], hi[1], hi[2]); corner(lo[0], hi[1], lo[2]); corner(lo[0], lo[1], lo[2]);
    // +y, -y
    corner(lo[0], hi[1], lo[2]); corner(lo[0], hi[1], hi[2]); corner(hi[0], hi[1], hi[2]); corner(hi[0], hi[1], lo[2]);
    corner(lo[0], lo[1], lo[2]); corner(hi[0], lo[1], lo[2]); corner(hi[0], lo[1], hi[2]); corner(lo[0], lo[1], hi[2]);
    // +z, -z
    corner(lo[0], lo[1], hi[2]); corner(hi[0], lo[1], hi[2]); corner(hi[0], hi[1], hi[2]); corner(lo[0], hi[1], hi[2]);
    corner(lo[0], lo[1], lo[2]); corner(lo[0], hi[1], lo[2]); corner(hi[0], hi[1], lo[2]); corner(hi[0], lo[1], lo[2]);
    glEnd();
}

void EmitVertex(const Vector3& position, const Vector3& normal) {
    glNormal3f(normal.x, normal.y, normal.z);
    glVertex3f(position.x, position.y, position.z);
}

// Blends every vertex between the frames pose.from and pose.to by pose.blend. MD2 texture
// coordinates are skin pixels, so s and t are divided by the skin size: s 128 on a 256-wide skin
// gives 0.5.
void DrawImmediate(const MD2Loader& model, const AnimationPose& pose) {
    const MD2File& file = model.File();
    const Vector3* from = model.Frame(pose.from);
    const Vector3* to = model.Frame(pose.to);
    const float skinWidth = static_cast<float>(file.header.skinWidth);
    const float skinHeight = static_cast<float>(file.header.skinHeight);
    glBegin(GL_TRIANGLES);
    for (const MD2Triangle& triangle : file.triangles) {
        for (int corner = 0; corner < 3; ++corner) {
            const MD2TexCoord& st = file.texCoords[triangle.st[corner]];
            glTexCoord2f(static_cast<float>(st.s) / skinWidth, static_cast<float>(st.t) / skinHeight);
            const Vector3& a = from[triangle.vertex[corner]];
            const Vector3& b = to[triangle.vertex[corner]];
            EmitVertex(Blend(a, b, pose.blend),
                       Blend(MD2Normal(a.extra), MD2Normal(b.extra), pose.blend));
        }
    }
    glEnd();
}

// Points GL at the mesh's client-side arrays, which SetPose filled just before. The client states
// are switched off again because the glPushAttrib in Draw does not save client state.
void DrawVertexArrays(const MD2Mesh& mesh) {
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, mesh.positions.data());
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, 0, mesh.normals.data());
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, mesh.texCoords.data());
    glDrawElements(GL_TRIANGLES, mesh.IndexCount(), GL_UNSIGNED_INT, mesh.indices.data());
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

void DrawBufferObjects(const MD2Mesh& mesh) {
    const unsigned int* names = mesh.BufferNames();  // tex coords, positions, normals, indices
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // Each pointer call takes the buffer bound at that moment and reads the null pointer as offset
    // 0 in it, so every bind must come right before its pointer call.
    glBindBuffer(GL_ARRAY_BUFFER, names[2]);
    glNormalPointer(GL_FLOAT, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, names[0]);
    glTexCoordPointer(2, GL_FLOAT, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, names[1]);
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, names[3]);
    glDrawElements(GL_TRIANGLES, mesh.IndexCount(), GL_UNSIGNED_INT, nullptr);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    // Unbinding makes later array pointers, such as those of the vertex-array path, client memory
    // again instead of buffer offsets.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

// Material, culling, texture, playback and the triangles, under the model's transform.
void DrawModel(SceneObject& object, MD2Loader& model, double dt) {
    model.ApplyMaterial(object.materialList, false);
    // The culling state is remembered and toggled only when the object wants otherwise; the end of
    // DrawModel puts it back.
    const bool cullWasOn = glIsEnabled(GL_CULL_FACE) == GL_TRUE;
    if (cullWasOn != object.backfaceCulling) {
        if (object.backfaceCulling) glEnable(GL_CULL_FACE);
        else glDisable(GL_CULL_FACE);
    }
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, object.texture != nullptr ? object.texture->CurrentName() : 0);

    bool skipped = false;
    // Step receives the last frame index, for example 39 for a 40-frame model.
    if (object.animation.IsAnimating() && !model.File().triangles.empty()) {
        const AnimationStepResult step = object.animation.Step(dt, model.FrameCount() - 1);
        skipped = step.skipped;
        // A stop that begins or playback that finishes also halts the object's path and spin.
        if (step.stopBegan || step.finished) {
            object.StopPath();
            object.StopSpin();
        }
    }
    // A stop that completed in this step already shows the rest frame, in every path alike.
    const AnimationPose pose = object.animation.Pose();
    MD2Mesh& mesh = model.Mesh();
    switch (model.DrawMode()) {
    case 0:
        // Only immediate mode leaves the model out on a skipped step; the array paths draw the
        // current pose anyway.
        if (!skipped) DrawImmediate(model, pose);
        break;
    case 1:
        // World geometry keeps frame 0, the mesh as built, whatever its playback says.
        if (object.isWorld) mesh.SetPose(0, 0, 0.0, false);
        else mesh.SetPose(pose.from, pose.to, pose.blend, false);
        DrawVertexArrays(mesh);
        break;
    case 2:
        // Buffers are made on the first mode-2 draw and not remade while HasBuffers reports them.
        if (!mesh.HasBuffers()) mesh.CreateBuffers();
        if (object.isWorld) mesh.SetPose(0, 0, 0.0, true);
        else mesh.SetPose(pose.from, pose.to, pose.blend, true);
        DrawBufferObjects(mesh);
        break;
    default:
        break;
    }
    glDisable(GL_TEXTURE_2D);
    // The debug box is drawn inside the scale and the MD2 turn, after texturing is off, so it
    // shows in flat blue.
    if (object.showBoundingBox) DrawDebugBox(object);
    if (cullWasOn) glEnable(GL_CULL_FACE);
    else glDisable(GL_CULL_FACE);
}
}  // namespace

void Draw(SceneObject& object, double dt) {
    // The matrix and every attribute are pushed, so the placement, colour, texture and culling
    // changes below end with this call.
    glPushMatrix();
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glColor3f(1.0f, 1.0f, 1.0f);
    // The path steps unless movedThisFrame was already set on entry. The flag is cleared again at
    // the end, so a caller can set it beforehand to draw the object without moving it along its
    // path.
    if (!object.movedThisFrame) {
        object.movedThisFrame = true;
        StepPath(object.path, object.position, dt);
    }
    // The spin has no such guard and is stepped on every Draw while spinning.
    if (object.spinning) StepSpin(object.angles, object.spinRates, dt);
    ApplyPlacement(object);
    glScalef(object.scale, object.scale, object.scale);
    if (object.model != nullptr && object.model->IsLoaded()) DrawModel(object, *object.model, dt);
    glPopAttrib();
    glPopMatrix();
    object.movedThisFrame = false;
    // A zero-dt draw keeps previousPosition from the last moving draw.
    if (dt != 0.0) object.previousPosition = object.position;
    object.sounds.SetPosition(object.position);
}

// The translation stays outside the list, so the compiled list holds only the ROTONCEY turn and
// the scaled quads and can be replayed at any later position.
void DrawBox(SceneObject& object, bool useList, bool compileList) {
    glPushMatrix();
    glTranslatef(object.position.x, object.position.y, object.position.z);
    if (compileList) {
        DeleteBoxList(object);
        object.boxList = glGenLists(1);
        glNewList(object.boxList, GL_COMPILE);
    }
    if (!useList && object.model != nullptr) {
        if (object.yawOnceSet) glRotatef(object.yawOnce, 0.0f, 1.0f, 0.0f);
        const float scale = object.scale;
        // Corners are scaled here rather than by glScalef and get no MD2 turn, since the box is in
        // world axes, as the debug box's axis swap shows.
        EmitBoxQuads(object.model->Box(0), [scale](float x, float y, float z) {
            glVertex3f(x * scale, y * scale, z * scale);
        });
    }
    if (compileList) glEndList();
    if (useList) glCallList(object.boxList);
    glPopMatrix();
}

void DrawDebugBox(const SceneObject& object) {
    if (object.model == nullptr) return;
    glColor3f(0.0f, 0.0f, 1.0f);
    // The current matrix already holds the scale and the turn from MD2 axes, so the box goes
    // back to MD2 axes: box (x, y, z) is MD2 (z, x, y).
    EmitBoxQuads(object.model->Box(0), [](float x, float y, float z) { glVertex3f(z, x, y); });
}

// The push and pop leave the current matrix as it was. The read-back is of the model-view matrix,
// so the caller must have model-view selected for the placement to land in it.
const float* ObjectMatrix(SceneObject& object) {
    glPushMatrix();
    ApplyPlacement(object);
    glGetFloatv(GL_MODELVIEW_MATRIX, object.matrixBuffer);
    glPopMatrix();
    return object.matrixBuffer;
}
