// SPDX-License-Identifier: GPL-3.0-or-later
// The buffer objects of an MD2 mesh (draw mode 2).
#include "assets/MD2Mesh.h"
#include "base/GL.h"

namespace {
enum BufferSlot { kTexCoordBuffer = 0, kPositionBuffer = 1, kNormalBuffer = 2, kIndexBuffer = 3 };

void FillArrayBuffer(unsigned int name, const std::vector<float>& data, GLenum usage) {
    glBindBuffer(GL_ARRAY_BUFFER, name);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)),
                 data.data(), usage);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}
}  // namespace

MD2Mesh::~MD2Mesh() { DeleteBuffers(); }

void MD2Mesh::CreateBuffers() {
    if (buffersCreated) return;
    const GLenum poseUsage = isStatic ? GL_STATIC_DRAW : GL_STREAM_DRAW;
    glGenBuffers(1, &bufferNames[kTexCoordBuffer]);
    FillArrayBuffer(bufferNames[kTexCoordBuffer], texCoords, GL_STATIC_DRAW);
    glGenBuffers(1, &bufferNames[kNormalBuffer]);
    FillArrayBuffer(bufferNames[kNormalBuffer], normals, poseUsage);
    glGenBuffers(1, &bufferNames[kPositionBuffer]);
    FillArrayBuffer(bufferNames[kPositionBuffer], positions, poseUsage);
    glGenBuffers(1, &bufferNames[kIndexBuffer]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, bufferNames[kIndexBuffer]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    buffersCreated = true;
    buffersHoldPose = true;
}

void MD2Mesh::DeleteBuffers() {
    if (!buffersCreated) return;
    glDeleteBuffers(4, bufferNames);
    for (unsigned int& name : bufferNames) name = 0;
    buffersCreated = false;
    buffersHoldPose = false;
}

namespace {
// A new pose goes into fresh storage: the old storage is orphaned, so that a draw the GL has
// not finished with it yet need not be waited for, and then only the pose bytes are written.
void ReplaceArrayBuffer(unsigned int name, const std::vector<float>& data, GLenum usage) {
    const GLsizeiptr bytes = static_cast<GLsizeiptr>(data.size() * sizeof(float));
    glBindBuffer(GL_ARRAY_BUFFER, name);
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, usage);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, data.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}
}  // namespace

void MD2Mesh::Upload() {
    const GLenum usage = isStatic ? GL_STATIC_DRAW : GL_STREAM_DRAW;
    ReplaceArrayBuffer(bufferNames[kPositionBuffer], positions, usage);
    ReplaceArrayBuffer(bufferNames[kNormalBuffer], normals, usage);
    buffersHoldPose = true;
}
