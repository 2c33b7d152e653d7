/*
 * Moves mesh geometry from CPU arrays into OpenGL buffers and tracks whether those buffers are
 * still current. MarkChanged refreshes the bounds and sets a dirty flag, which the next
 * VertexArray call answers with a full upload. The stored epoch ties the GL names to the context
 * that made them, and both VertexArray and Release check it before using them.
 */
#include "engine/render/Mesh.h"

#include <GLES3/gl3.h>

#include <cstddef>

#include <glm/common.hpp>

#include "engine/render/GraphicsContext.h"

namespace eng {

Mesh::~Mesh() { Release(); }

void Mesh::Release() {
  // Names from an earlier context may belong to other objects in the current one, so they are
  // forgotten, not deleted.
  if (epoch_ != 0 && epoch_ == GraphicsContext::CurrentEpoch()) {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
  }
  vao_ = vbo_ = ibo_ = 0;
  epoch_ = 0;
}

void Mesh::MarkChanged() {
  dirty_ = true;
  if (vertices.empty()) {
    boundsMin_ = boundsMax_ = glm::vec3(0.0f);
    return;
  }
  // Starting from a real vertex keeps the origin out of the bounds: x values 2 and 5 give 2 to 5,
  // not 0 to 5.
  boundsMin_ = boundsMax_ = vertices[0].position;
  for (const Vertex& v : vertices) {
    boundsMin_ = glm::min(boundsMin_, v.position);
    boundsMax_ = glm::max(boundsMax_, v.position);
  }
}

std::uint32_t Mesh::VertexArray(std::uint32_t instanceBuffer) {
  const unsigned epoch = GraphicsContext::CurrentEpoch();
  if (epoch == 0) return 0;
  // After a context change the old names are dropped and dirty_ forces an upload from the CPU
  // arrays, which must therefore still hold the geometry.
  if (epoch_ != epoch) {
    vao_ = vbo_ = ibo_ = 0;
    epoch_ = 0;
    dirty_ = true;
  }
  // The vertex array remembers which buffer its instance attributes read, so a different
  // instanceBuffer also means setting it up again.
  if (!dirty_ && instanceBuffer == instanceBuffer_) return vao_;
  if (vao_ == 0) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
  }
  epoch_ = epoch;
  dirty_ = false;
  instanceBuffer_ = instanceBuffer;
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
               indices.data(), GL_STATIC_DRAW);
  // Instance attributes: model matrix in 3..6, colour in 7, uv transform in 8.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  // A matrix attribute takes one location per column: column 2 goes to location 5, 32 bytes into
  // model. Divisor 1 advances it per instance, not per vertex.
  for (int column = 0; column < 4; ++column) {
    glEnableVertexAttribArray(3 + column);
    glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          reinterpret_cast<void*>(offsetof(MeshInstance, model) + column * 4 * sizeof(float)));
    glVertexAttribDivisor(3 + column, 1);
  }
  glEnableVertexAttribArray(7);
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance), reinterpret_cast<void*>(offsetof(MeshInstance, colour)));
  glVertexAttribDivisor(7, 1);
  glEnableVertexAttribArray(8);
  glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                        reinterpret_cast<void*>(offsetof(MeshInstance, uvTransform)));
  glVertexAttribDivisor(8, 1);
  // Unbound first, because the index buffer binding belongs to the vertex array.
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  return vao_;
}

}  // namespace eng
