#include "engine/render/MeshFactory.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace eng {

namespace {

struct Face {
  glm::vec3 normal, up;
};

// Side faces have +Y up; the top face's up points down the lane (−Z); the bottom's toward the viewer.
constexpr Face kFaces[6] = {
    {{0, 0, 1}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}},
    {{-1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, -1}}, {{0, -1, 0}, {0, 0, 1}},
};

// Adds a grid of (n × n) vertices over one face; `coords` are face parameters in [-1, 1].
void AddFaceGrid(Mesh& mesh, const Face& face, float half, float radius, const std::vector<float>& coords) {
  const glm::vec3 right = glm::cross(face.normal, face.up);
  const float inner = half - radius;
  const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
  const auto n = static_cast<std::uint32_t>(coords.size());
  for (std::uint32_t j = 0; j < n; ++j) {
    for (std::uint32_t i = 0; i < n; ++i) {
      const float s = coords[i];
      const float t = coords[j];
      const glm::vec3 flat = face.normal * half + right * (s * half) + face.up * (t * half);
      Vertex v;
      if (radius > 0.0f) {
        const glm::vec3 core = glm::clamp(flat, glm::vec3(-inner), glm::vec3(inner));
        const glm::vec3 offset = flat - core;
        const float length = glm::length(offset);
        v.normal = length > 1e-6f ? offset / length : face.normal;
        v.position = core + v.normal * radius;
      } else {
        v.position = flat;
        v.normal = face.normal;
      }
      v.uv = {(s + 1.0f) * 0.5f, (1.0f - t) * 0.5f};
      mesh.vertices.push_back(v);
    }
  }
  for (std::uint32_t j = 0; j + 1 < n; ++j) {
    for (std::uint32_t i = 0; i + 1 < n; ++i) {
      const std::uint32_t a = base + j * n + i;
      const std::uint32_t b = a + 1;
      const std::uint32_t c = a + n + 1;
      const std::uint32_t d = a + n;
      // (a, b, c) runs right, then up: counter-clockwise on screen for a camera seeing the face from outside
      // (cameras keep +X as screen right, see CameraMath).
      mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
    }
  }
}

}  // namespace

int MeshFactory::BevelSegments(CubeQuality quality) {
  switch (quality) {
    case CubeQuality::VeryLow: return 1;
    case CubeQuality::Low: return 2;
    case CubeQuality::Mid: return 3;
    case CubeQuality::High: return 4;
  }
  return 3;
}

MeshPtr MeshFactory::RoundedCube(CubeQuality quality, float size, float roundness) {
  MeshPtr mesh = RoundedCube(size, roundness, BevelSegments(quality));
  static const char* const kNames[] = {"RoundedCube_VeryLow", "RoundedCube_Low", "RoundedCube_Mid", "RoundedCube_High"};
  mesh->name = kNames[static_cast<int>(quality)];
  return mesh;
}

MeshPtr MeshFactory::RoundedCube(float size, float roundness, int bevelSegments) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "RoundedCube";
  const float half = size * 0.5f;
  const float radius = std::clamp(roundness, 0.0f, 0.5f) * size;
  bevelSegments = std::clamp(bevelSegments, 1, 16);
  // A face owns half of each rounded edge (0° to 45°). Grid lines are spaced evenly in angle: the point at
  // angle a on the rounding comes from face parameter (half − r + r·tan a) / half.
  std::vector<float> coords;
  if (radius <= 0.0f) {
    coords = {-1.0f, 1.0f};
  } else {
    std::vector<float> band;
    for (int i = 0; i <= bevelSegments; ++i) {
      const float angle = 0.785398163f * static_cast<float>(i) / static_cast<float>(bevelSegments);
      band.push_back((half - radius + radius * std::tan(angle)) / half);
    }
    for (auto it = band.rbegin(); it != band.rend(); ++it) coords.push_back(-*it);
    if (radius < half) {
      coords.insert(coords.end(), band.begin(), band.end());
    } else {
      coords.insert(coords.end(), band.begin() + 1, band.end());  // a sphere: the two bands meet at 0
    }
  }
  for (const Face& face : kFaces) AddFaceGrid(*mesh, face, half, radius, coords);
  mesh->MarkChanged();
  return mesh;
}

MeshPtr MeshFactory::Box(const glm::vec3& size) {
  MeshPtr mesh = RoundedCube(1.0f, 0.0f, 1);
  mesh->name = "Box";
  for (Vertex& v : mesh->vertices) v.position *= size;
  mesh->MarkChanged();
  return mesh;
}

MeshPtr MeshFactory::Plane(const glm::vec2& size, const glm::vec2& uvRepeat, int subdivisions) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "Plane";
  const auto n = static_cast<std::uint32_t>(std::clamp(subdivisions, 1, 256)) + 1;
  for (std::uint32_t j = 0; j < n; ++j) {
    for (std::uint32_t i = 0; i < n; ++i) {
      const float s = static_cast<float>(i) / static_cast<float>(n - 1);  // 0 … 1 toward screen right (−X)
      const float t = static_cast<float>(j) / static_cast<float>(n - 1);  // 0 … 1 toward the far end (−Z)
      Vertex v;
      v.position = {(0.5f - s) * size.x, 0.0f, (0.5f - t) * size.y};
      v.normal = {0, 1, 0};
      v.uv = {s * uvRepeat.x, (1.0f - t) * uvRepeat.y};
      mesh->vertices.push_back(v);
    }
  }
  for (std::uint32_t j = 0; j + 1 < n; ++j) {
    for (std::uint32_t i = 0; i + 1 < n; ++i) {
      const std::uint32_t a = j * n + i, b = a + 1, c = a + n + 1, d = a + n;
      mesh->indices.insert(mesh->indices.end(), {a, b, c, a, c, d});
    }
  }
  mesh->MarkChanged();
  return mesh;
}

MeshPtr MeshFactory::Quad(const glm::vec2& size) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "Quad";
  const glm::vec2 h = size * 0.5f;
  // Seen along +Z the quad's +X is screen right; its normal faces the viewer (−Z).
  mesh->vertices = {{{-h.x, -h.y, 0}, {0, 0, -1}, {0, 1}},
                    {{h.x, -h.y, 0}, {0, 0, -1}, {1, 1}},
                    {{h.x, h.y, 0}, {0, 0, -1}, {1, 0}},
                    {{-h.x, h.y, 0}, {0, 0, -1}, {0, 0}}};
  mesh->indices = {0, 1, 2, 0, 2, 3};
  mesh->MarkChanged();
  return mesh;
}

MeshPtr MeshFactory::FlatRibbon(const std::vector<glm::vec3>& points, float width, float uvLength) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "Ribbon";
  const float half = std::max(width, 0.0f) * 0.5f;
  const float perUv = uvLength > 1e-6f ? 1.0f / uvLength : 1.0f;
  float travelled = 0.0f;
  for (std::size_t i = 0; i < points.size(); ++i) {
    // Direction along the strip at this point: the mean of the neighbouring segments, in the floor plane.
    const glm::vec3 prev = points[i > 0 ? i - 1 : i];
    const glm::vec3 next = points[i + 1 < points.size() ? i + 1 : i];
    glm::vec3 along = next - prev;
    along.y = 0.0f;
    if (glm::length(along) < 1e-6f) along = {0, 0, -1};
    along = glm::normalize(along);
    // `left` is screen left for a camera looking along the strip from above (cameras keep +X as screen
    // right of their own frame, see CameraMath), so u runs left to right as seen from behind the strip.
    const glm::vec3 left = glm::cross(along, glm::vec3(0, 1, 0));
    if (i > 0) travelled += glm::length(points[i] - points[i - 1]);
    const float v = travelled * perUv;
    mesh->vertices.push_back({points[i] + left * half, {0, 1, 0}, {0.0f, v}});
    mesh->vertices.push_back({points[i] - left * half, {0, 1, 0}, {1.0f, v}});
  }
  for (std::uint32_t i = 0; i + 1 < points.size(); ++i) {
    const std::uint32_t a = 2 * i, b = a + 1, c = a + 3, d = a + 2;
    mesh->indices.insert(mesh->indices.end(), {a, b, c, a, c, d});
  }
  mesh->MarkChanged();
  return mesh;
}

MeshPtr MeshFactory::LineStrip(const std::vector<glm::vec3>& points, bool closed) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "Lines";
  mesh->primitive = MeshPrimitive::Lines;
  for (const glm::vec3& p : points) mesh->vertices.push_back({p, {0, 1, 0}, {0, 0}});
  const auto n = static_cast<std::uint32_t>(points.size());
  for (std::uint32_t i = 0; i + 1 < n; ++i) mesh->indices.insert(mesh->indices.end(), {i, i + 1});
  if (closed && n > 2) mesh->indices.insert(mesh->indices.end(), {n - 1, 0});
  mesh->MarkChanged();
  return mesh;
}

}  // namespace eng
