// Geometry a MeshRenderer draws: vertices (position, normal, uv) and indices on the CPU, uploaded to a
// vertex array on first draw and again after MarkChanged(). Texture v runs down the picture (v = 0 is the
// top row of an Image), so pictures appear upright without flipping anywhere.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace eng {

struct Vertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec2 uv{0.0f};
};

enum class MeshPrimitive { Triangles, Lines };

class Mesh {
 public:
  std::string name;
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
  MeshPrimitive primitive = MeshPrimitive::Triangles;

  Mesh() = default;
  ~Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  // Call after editing vertices or indices: recomputes the bounds and re-uploads on the next draw.
  void MarkChanged();
  const glm::vec3& BoundsMin() const { return boundsMin_; }
  const glm::vec3& BoundsMax() const { return boundsMax_; }
  std::size_t TriangleCount() const {
    return primitive == MeshPrimitive::Triangles ? indices.size() / 3 : 0;
  }

  // Renderer use: the vertex array with the per-instance attributes taken from `instanceBuffer`
  // (layout fixed by the renderer). Needs a current context.
  std::uint32_t VertexArray(std::uint32_t instanceBuffer);

 private:
  void Release();
  glm::vec3 boundsMin_{0.0f}, boundsMax_{0.0f};
  std::uint32_t vao_ = 0, vbo_ = 0, ibo_ = 0, instanceBuffer_ = 0;
  unsigned epoch_ = 0;
  bool dirty_ = true;
};

using MeshPtr = std::shared_ptr<Mesh>;

// Per-instance data of the lit and unlit mesh shaders (one entry per drawn object).
struct MeshInstance {
  float model[16];   // column-major local-to-world matrix
  float colour[4];   // straight-alpha tint
  float uvTransform[4];  // uv * (z, w) + (x, y)
};

}  // namespace eng
