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

// Appends a flat polygon (a triangle fan over `points`, in order around it) facing `normal`. Triangles are
// wound the way every mesh of the factory is: counter-clockwise on screen seen from the front, which with
// the engine's cameras (+X right of their own +Z) means cross(b - a, c - a) points away from the normal.
void AddFlat(Mesh& mesh, const std::vector<glm::vec3>& points, const std::vector<glm::vec2>& uvs,
             const glm::vec3& normal) {
  const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
  for (std::size_t i = 0; i < points.size(); ++i) mesh.vertices.push_back({points[i], normal, uvs[i]});
  const glm::vec3 turn = glm::cross(points[1] - points[0], points[2] - points[0]);
  const bool flip = glm::dot(turn, normal) > 0.0f;
  for (std::uint32_t i = 1; i + 1 < points.size(); ++i) {
    if (flip) mesh.indices.insert(mesh.indices.end(), {base, base + i + 1, base + i});
    else mesh.indices.insert(mesh.indices.end(), {base, base + i, base + i + 1});
  }
}

// The same for a triangle of vertices already in the mesh (smooth shapes share their vertices).
void AddTriangle(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  const glm::vec3& pa = mesh.vertices[a].position;
  const glm::vec3 turn = glm::cross(mesh.vertices[b].position - pa, mesh.vertices[c].position - pa);
  const glm::vec3 normal = mesh.vertices[a].normal + mesh.vertices[b].normal + mesh.vertices[c].normal;
  if (glm::dot(turn, turn) < 1e-20f) return;  // degenerate (a pole of a sphere)
  if (glm::dot(turn, normal) > 0.0f) std::swap(b, c);
  mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// A cap of a round shape at height y, facing up (+1) or down (-1); planar pictures as on a cube's top and
// bottom faces (the top seen from above with -Z up).
void AddCap(Mesh& mesh, float radius, float y, float facing, int segments, float start) {
  std::vector<glm::vec3> points;
  std::vector<glm::vec2> uvs;
  for (int i = 0; i < segments; ++i) {
    const float a = start + 6.2831853f * static_cast<float>(i) / static_cast<float>(segments);
    const glm::vec3 p{radius * std::cos(a), y, radius * std::sin(a)};
    points.push_back(p);
    const float u = 0.5f - 0.5f * std::cos(a);
    const float v = 0.5f + facing * 0.5f * std::sin(a);
    uvs.push_back({u, v});
  }
  AddFlat(mesh, points, uvs, {0.0f, facing, 0.0f});
}

// A deterministic stream of numbers in [0, 1) (splitmix64), the same on every platform.
class Stream {
 public:
  explicit Stream(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
  float Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
  }

 private:
  std::uint64_t state_;
};

// Lumps of a blob: a few long waves across the sphere, summing to -1 ... 1.
struct Lumps {
  static constexpr int kWaves = 5;
  glm::vec3 direction[kWaves];
  float frequency[kWaves], phase[kWaves], amplitude[kWaves];
  float total = 0.0f;

  explicit Lumps(std::uint32_t seed) {
    Stream s(seed);
    for (int k = 0; k < kWaves; ++k) {
      const float z = s.Next() * 2.0f - 1.0f;
      const float a = s.Next() * 6.2831853f;
      const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
      direction[k] = {r * std::cos(a), z, r * std::sin(a)};
      frequency[k] = 2.0f + 2.5f * s.Next();
      phase[k] = s.Next() * 6.2831853f;
      amplitude[k] = 0.5f + s.Next();
      total += amplitude[k];
    }
  }
  // The value at unit direction d, and its gradient.
  float At(const glm::vec3& d, glm::vec3* gradient) const {
    float value = 0.0f;
    *gradient = glm::vec3(0.0f);
    for (int k = 0; k < kWaves; ++k) {
      const float x = frequency[k] * glm::dot(d, direction[k]) + phase[k];
      value += amplitude[k] * std::sin(x);
      *gradient += amplitude[k] * frequency[k] * std::cos(x) * direction[k];
    }
    *gradient /= total;
    return value / total;
  }
};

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

MeshPtr MeshFactory::Cylinder(float radius, float height, int segments) {
  MeshPtr mesh = Cone(radius, height, segments, radius);
  mesh->name = "Cylinder";
  return mesh;
}

MeshPtr MeshFactory::Cone(float radius, float height, int segments, float topRadius) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "Cone";
  radius = std::max(radius, 0.0f);
  topRadius = std::clamp(topRadius, 0.0f, std::max(radius, topRadius));
  height = std::max(height, 1e-6f);
  segments = std::clamp(segments, 3, 128);
  const bool faceted = segments < 8;
  const float step = 6.2831853f / static_cast<float>(segments);
  const float start = step * 0.5f;
  const float top = height * 0.5f, bottom = -height * 0.5f;
  const float slope = (radius - topRadius) / height;  // the side leans in by this much per unit of height
  auto rim = [&](float r, float a, float y) { return glm::vec3(r * std::cos(a), y, r * std::sin(a)); };
  auto sideNormal = [&](float a) { return glm::normalize(glm::vec3(std::cos(a), slope, std::sin(a))); };

  if (faceted) {
    for (int i = 0; i < segments; ++i) {
      const float a0 = start + step * static_cast<float>(i), a1 = a0 + step;
      // The flat side's own normal (outwards: the factory's winding turns away from it).
      const glm::vec3 b0 = rim(radius, a0, bottom), b1 = rim(radius, a1, bottom);
      const glm::vec3 normal = glm::normalize(glm::cross(rim(topRadius, a1, top) - b0, b1 - b0));
      const float u0 = static_cast<float>(i) / static_cast<float>(segments);
      const float u1 = static_cast<float>(i + 1) / static_cast<float>(segments);
      if (topRadius > 0.0f) {
        AddFlat(*mesh, {b0, b1, rim(topRadius, a1, top), rim(topRadius, a0, top)},
                {{u0, 1.0f}, {u1, 1.0f}, {u1, 0.0f}, {u0, 0.0f}}, normal);
      } else {
        AddFlat(*mesh, {b0, b1, {0.0f, top, 0.0f}},
                {{u0, 1.0f}, {u1, 1.0f}, {(u0 + u1) * 0.5f, 0.0f}}, normal);
      }
    }
  } else {
    // Two rows of vertices, the seam column doubled for its picture; the apex of a pointed cone is one
    // vertex per segment, its normal that of the segment's middle.
    const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
    for (int i = 0; i <= segments; ++i) {
      const float a = start + step * static_cast<float>(i);
      const float u = static_cast<float>(i) / static_cast<float>(segments);
      mesh->vertices.push_back({rim(radius, a, bottom), sideNormal(a), {u, 1.0f}});
      const float aTop = topRadius > 0.0f ? a : a + step * 0.5f;
      const float uTop = topRadius > 0.0f ? u : std::min(u + 0.5f / static_cast<float>(segments), 1.0f);
      mesh->vertices.push_back({rim(topRadius, a, top), sideNormal(aTop), {uTop, 0.0f}});
    }
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i) {
      const std::uint32_t b0 = base + 2 * i, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
      AddTriangle(*mesh, b0, b1, t0);
      if (topRadius > 0.0f) AddTriangle(*mesh, b1, t1, t0);
    }
  }
  if (radius > 0.0f) AddCap(*mesh, radius, bottom, -1.0f, segments, start);
  if (topRadius > 0.0f) AddCap(*mesh, topRadius, top, 1.0f, segments, start);
  mesh->MarkChanged();
  return mesh;
}

MeshPtr MeshFactory::Roof(const glm::vec3& size) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "Roof";
  const glm::vec3 h = glm::max(size, glm::vec3(1e-6f)) * 0.5f;
  // Eaves at the base's long sides (±Z), the ridge along X on top.
  const glm::vec3 eaveFrontL{h.x, -h.y, h.z}, eaveFrontR{-h.x, -h.y, h.z};
  const glm::vec3 eaveBackL{-h.x, -h.y, -h.z}, eaveBackR{h.x, -h.y, -h.z};
  const glm::vec3 ridgePlus{h.x, h.y, 0.0f}, ridgeMinus{-h.x, h.y, 0.0f};
  const std::vector<glm::vec2> slopeUv = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  AddFlat(*mesh, {eaveFrontL, eaveFrontR, ridgeMinus, ridgePlus}, slopeUv,
          glm::normalize(glm::vec3(0.0f, h.z, 2.0f * h.y)));
  AddFlat(*mesh, {eaveBackL, eaveBackR, ridgePlus, ridgeMinus}, slopeUv,
          glm::normalize(glm::vec3(0.0f, h.z, -2.0f * h.y)));
  const std::vector<glm::vec2> gableUv = {{0, 1}, {1, 1}, {0.5f, 0}};
  AddFlat(*mesh, {eaveBackR, eaveFrontL, ridgePlus}, gableUv, {1, 0, 0});
  AddFlat(*mesh, {eaveFrontR, eaveBackL, ridgeMinus}, gableUv, {-1, 0, 0});
  AddFlat(*mesh, {eaveFrontL, eaveFrontR, eaveBackL, eaveBackR}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {0, -1, 0});
  mesh->MarkChanged();
  return mesh;
}

MeshPtr MeshFactory::Blob(float radius, int rings, float lumpiness, std::uint32_t seed) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "Blob";
  radius = std::max(radius, 0.0f);
  rings = std::clamp(rings, 3, 64);
  lumpiness = std::clamp(lumpiness, 0.0f, 0.5f);
  const int columns = 2 * rings;
  const Lumps lumps(seed);
  for (int j = 0; j <= rings; ++j) {
    const float polar = 3.14159265f * static_cast<float>(j) / static_cast<float>(rings);  // 0 at the top
    for (int i = 0; i <= columns; ++i) {
      const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(columns);
      // The poles are exact, so their triangles of no area are found and left out.
      const float ring = (j == 0 || j == rings) ? 0.0f : std::sin(polar);
      const glm::vec3 d{ring * std::cos(a), j == 0 ? 1.0f : j == rings ? -1.0f : std::cos(polar), ring * std::sin(a)};
      glm::vec3 gradient;
      const float r = radius * (1.0f + lumpiness * lumps.At(d, &gradient));
      // The normal of a surface r(d)·d: r·d less the part of r's gradient along the sphere.
      const glm::vec3 along = radius * lumpiness * (gradient - glm::dot(gradient, d) * d);
      const glm::vec3 n = r * d - along;
      const float length = glm::length(n);
      Vertex v;
      v.position = r * d;
      v.normal = length > 1e-9f ? n / length : d;
      v.uv = {static_cast<float>(i) / static_cast<float>(columns), static_cast<float>(j) / static_cast<float>(rings)};
      mesh->vertices.push_back(v);
    }
  }
  const auto row = static_cast<std::uint32_t>(columns + 1);
  for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(rings); ++j) {
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(columns); ++i) {
      const std::uint32_t a = j * row + i, b = a + 1, c = a + row + 1, d = a + row;
      AddTriangle(*mesh, a, b, c);
      AddTriangle(*mesh, a, c, d);
    }
  }
  mesh->MarkChanged();
  return mesh;
}

}  // namespace eng
