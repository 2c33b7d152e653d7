#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "engine/render/CameraMath.h"
#include "engine/render/MeshFactory.h"

namespace eng {
namespace {

// A camera outside the face with `normal`, looking back at it, with `up` as screen up.
CameraParams FaceCamera(glm::vec3 normal, glm::vec3 up) {
  CameraParams c;
  c.orthographic = true;
  c.orthographicSize = 1.0f;
  c.position = normal * 5.0f;
  const glm::vec3 forward = -normal;
  const glm::vec3 right = glm::cross(up, forward);  // the camera's +X = its +Y × +Z
  c.rotation = glm::quat_cast(glm::mat3(right, up, forward));
  return c;
}

struct FaceView {
  glm::vec3 normal, up;
};
// The views under which each face's picture must read upright: side faces with +Y up; the top face from
// above with the far end of the lane (−Z) up; the bottom face turned over.
const FaceView kViews[] = {{{0, 0, 1}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}},
                           {{-1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, -1}}, {{0, -1, 0}, {0, 0, 1}}};

TEST(MeshFactory, EveryCubeFaceShowsItsWholePictureUprightAndWindsCounterClockwise) {
  const glm::vec2 screen{512.0f, 512.0f};
  for (CubeQuality quality : {CubeQuality::VeryLow, CubeQuality::High}) {
    MeshPtr mesh = MeshFactory::RoundedCube(quality, 1.0f, 0.15f);
    for (const FaceView& view : kViews) {
      const CameraParams cam = FaceCamera(view.normal, view.up);
      int flatTriangles = 0;
      glm::vec2 uvMin(1e9f), uvMax(-1e9f);
      for (std::size_t t = 0; t + 2 < mesh->indices.size(); t += 3) {
        const Vertex& a = mesh->vertices[mesh->indices[t]];
        const Vertex& b = mesh->vertices[mesh->indices[t + 1]];
        const Vertex& c = mesh->vertices[mesh->indices[t + 2]];
        const glm::vec3 avgNormal = glm::normalize(a.normal + b.normal + c.normal);
        const float facing = glm::dot(avgNormal, view.normal);
        if (facing < 0.3f) continue;  // seen edge-on or from behind
        const glm::vec2 sa(CameraMath::WorldToScreen(cam, screen, a.position));
        const glm::vec2 sb(CameraMath::WorldToScreen(cam, screen, b.position));
        const glm::vec2 sc(CameraMath::WorldToScreen(cam, screen, c.position));
        const glm::vec2 e1 = sb - sa, e2 = sc - sa;
        const float area = e1.x * e2.y - e1.y * e2.x;
        ASSERT_GT(area, 0.0f) << "front faces are counter-clockwise on screen";
        if (facing < 0.999f) continue;
        // On the flat part of the face: u grows to the right, v grows downwards (v = 0 is the top row).
        ++flatTriangles;
        const glm::vec2 d1 = b.uv - a.uv, d2 = c.uv - a.uv;
        // Solve screen-space gradients of u and v.
        const float inv = 1.0f / area;
        const float dudx = (d1.x * e2.y - d2.x * e1.y) * inv;
        const float dvdy = (d2.y * e1.x - d1.y * e2.x) * inv;
        EXPECT_GT(dudx, 0.0f);
        EXPECT_LT(dvdy, 0.0f);
        uvMin = glm::min(uvMin, glm::min(a.uv, glm::min(b.uv, c.uv)));
        uvMax = glm::max(uvMax, glm::max(a.uv, glm::max(b.uv, c.uv)));
      }
      EXPECT_GE(flatTriangles, 2);
      // The flat part is the middle of the picture, symmetric around its centre.
      EXPECT_NEAR(uvMin.x + uvMax.x, 1.0f, 1e-4f);
      EXPECT_NEAR(uvMin.y + uvMax.y, 1.0f, 1e-4f);
    }
    for (const Vertex& v : mesh->vertices) {
      EXPECT_GE(v.uv.x, 0.0f);
      EXPECT_LE(v.uv.x, 1.0f);
      EXPECT_GE(v.uv.y, 0.0f);
      EXPECT_LE(v.uv.y, 1.0f);
      EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
      EXPECT_GT(glm::dot(v.normal, v.position), 0.0f) << "normals point outwards";
    }
  }
}

TEST(MeshFactory, QualityLevelsAddDetailAndKeepTheSize) {
  std::size_t previous = 0;
  for (CubeQuality q : {CubeQuality::VeryLow, CubeQuality::Low, CubeQuality::Mid, CubeQuality::High}) {
    MeshPtr mesh = MeshFactory::RoundedCube(q, 2.0f);
    EXPECT_GT(mesh->vertices.size(), previous);
    previous = mesh->vertices.size();
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(mesh->BoundsMin()[axis], -1.0f, 1e-4f);
      EXPECT_NEAR(mesh->BoundsMax()[axis], 1.0f, 1e-4f);
    }
  }
  // Extreme roundness makes a sphere, not a broken mesh.
  MeshPtr sphere = MeshFactory::RoundedCube(1.0f, 0.5f, 4);
  for (const Vertex& v : sphere->vertices) EXPECT_NEAR(glm::length(v.position), 0.5f, 1e-4f);
}

TEST(MeshFactory, PlanesBoxesAndLines) {
  MeshPtr plane = MeshFactory::Plane({10.0f, 4.0f}, {2.0f, 3.0f}, 4);
  EXPECT_EQ(plane->TriangleCount(), 32u);
  EXPECT_NEAR(plane->BoundsMax().x - plane->BoundsMin().x, 10.0f, 1e-5f);
  EXPECT_NEAR(plane->BoundsMax().z - plane->BoundsMin().z, 4.0f, 1e-5f);
  float maxU = 0, maxV = 0;
  for (const Vertex& v : plane->vertices) {
    maxU = std::max(maxU, v.uv.x);
    maxV = std::max(maxV, v.uv.y);
  }
  EXPECT_FLOAT_EQ(maxU, 2.0f);
  EXPECT_FLOAT_EQ(maxV, 3.0f);

  MeshPtr box = MeshFactory::Box({2.0f, 1.0f, 4.0f});
  EXPECT_EQ(box->TriangleCount(), 12u);
  EXPECT_NEAR(box->BoundsMax().z, 2.0f, 1e-5f);

  // The aim line: a strip on the floor, front side up, u across from screen left to right for the lane
  // camera (which looks down −Z from above, its right being −X).
  MeshPtr ribbon = MeshFactory::FlatRibbon({{0, 0.1f, -6}, {0, 0.1f, -16}, {2, 0.1f, -26}}, 0.5f, 2.0f);
  ASSERT_EQ(ribbon->TriangleCount(), 4u);
  CameraParams lane;
  lane.orthographicSize = 20.0f;
  lane.position = {0, 40, 6};
  lane.rotation = glm::quat_cast(glm::mat3(glm::vec3(-1, 0, 0), glm::normalize(glm::vec3(0, 0.6f, -0.8f)),
                                           glm::normalize(glm::vec3(0, -0.8f, -0.6f))));
  const glm::vec2 screen{540, 1170};
  for (std::size_t t = 0; t < ribbon->indices.size(); t += 3) {
    const glm::vec2 a(CameraMath::WorldToScreen(lane, screen, ribbon->vertices[ribbon->indices[t]].position));
    const glm::vec2 b(CameraMath::WorldToScreen(lane, screen, ribbon->vertices[ribbon->indices[t + 1]].position));
    const glm::vec2 c(CameraMath::WorldToScreen(lane, screen, ribbon->vertices[ribbon->indices[t + 2]].position));
    EXPECT_GT((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x), 0.0f);
  }
  const glm::vec2 u0(CameraMath::WorldToScreen(lane, screen, ribbon->vertices[0].position));
  const glm::vec2 u1(CameraMath::WorldToScreen(lane, screen, ribbon->vertices[1].position));
  EXPECT_LT(u0.x, u1.x);
  EXPECT_FLOAT_EQ(ribbon->vertices.back().uv.y, (10.0f + std::sqrt(104.0f)) / 2.0f);

  MeshPtr open = MeshFactory::LineStrip({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  EXPECT_EQ(open->primitive, MeshPrimitive::Lines);
  EXPECT_EQ(open->indices.size(), 4u);
  MeshPtr closed = MeshFactory::LineStrip({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, true);
  EXPECT_EQ(closed->indices.size(), 6u);
}

// What a closed, consistently wound surface gives: every edge between two triangles running once each
// way (vertices welded by position, so seams and flat faces with their own vertices count as joined), the
// enclosed volume (positive for the factory's winding, which turns away from the outside), and normals on the side the triangles face.
struct Solid {
  bool closed = true;
  double volume = 0.0;
  int normalsAgainstFaces = 0;
  int badNormals = 0;
  int uvOutside = 0;
};

Solid Inspect(const Mesh& mesh) {
  Solid s;
  std::map<std::tuple<long, long, long>, int> weld;
  auto id = [&](const glm::vec3& p) {
    const auto key = std::make_tuple(std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4));
    return weld.emplace(key, static_cast<int>(weld.size())).first->second;
  };
  std::map<std::pair<int, int>, int> directed;
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const Vertex* v[3] = {&mesh.vertices[mesh.indices[t]], &mesh.vertices[mesh.indices[t + 1]],
                          &mesh.vertices[mesh.indices[t + 2]]};
    // The factory's front faces turn away from their normal (see MeshFactory.cpp), so outwards is c×b.
    const glm::vec3 outward = glm::cross(v[2]->position - v[0]->position, v[1]->position - v[0]->position);
    s.volume += glm::dot(v[0]->position, glm::cross(v[2]->position, v[1]->position)) / 6.0;
    int ids[3];
    for (int k = 0; k < 3; ++k) {
      ids[k] = id(v[k]->position);
      if (glm::dot(v[k]->normal, outward) <= 0.0f) ++s.normalsAgainstFaces;
    }
    for (int k = 0; k < 3; ++k) ++directed[{ids[k], ids[(k + 1) % 3]}];
  }
  for (const auto& [edge, count] : directed) {
    const auto back = directed.find({edge.second, edge.first});
    if (count != 1 || back == directed.end() || back->second != 1) s.closed = false;
  }
  for (const Vertex& v : mesh.vertices) {
    if (std::abs(glm::length(v.normal) - 1.0f) > 1e-4f) ++s.badNormals;
    if (v.uv.x < -1e-5f || v.uv.x > 1.0f + 1e-5f || v.uv.y < -1e-5f || v.uv.y > 1.0f + 1e-5f) ++s.uvOutside;
  }
  return s;
}

double PolygonArea(double radius, int segments) {
  return 0.5 * segments * radius * radius * std::sin(6.283185307179586 / segments);
}

TEST(MeshFactory, SceneryShapesAreClosedSolidsOfTheirSizeFacingOut) {
  struct Case {
    std::string name;
    MeshPtr mesh;
    double volume;
    glm::vec3 extent;  // of the bounding box; round shapes may fall short of it by their faceting
    float shortBy;     // how much of the extent across X and Z the faceting may take away
  };
  const double frustumBase = PolygonArea(1.0, 16), frustumTop = PolygonArea(0.5, 16);
  const Case cases[] = {
      {"smooth cylinder", MeshFactory::Cylinder(0.5f, 2.0f, 16), PolygonArea(0.5, 16) * 2.0, {1, 2, 1}, 0.02f},
      {"hexagonal tower", MeshFactory::Cylinder(1.0f, 1.0f, 6), PolygonArea(1.0, 6), {2, 1, 2}, 0.27f},
      {"cone", MeshFactory::Cone(1.0f, 3.0f, 32), PolygonArea(1.0, 32), {2, 3, 2}, 0.01f},
      {"square pyramid", MeshFactory::Cone(1.0f, 1.0f, 4), 2.0 / 3.0, {1.41421f, 1, 1.41421f}, 0.0f},
      {"frustum", MeshFactory::Cone(1.0f, 2.0f, 16, 0.5f),
       2.0 / 3.0 * (frustumBase + frustumTop + std::sqrt(frustumBase * frustumTop)), {2, 2, 2}, 0.04f},
      {"roof", MeshFactory::Roof({2.0f, 1.0f, 3.0f}), 3.0, {2, 1, 3}, 0.0f},
      {"ball", MeshFactory::Blob(0.5f, 16, 0.0f), 0.5235988, {1, 1, 1}, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Solid s = Inspect(*c.mesh);
    EXPECT_TRUE(s.closed) << "a hole or a flipped triangle";
    EXPECT_NEAR(s.volume, c.volume, c.volume * (c.name == "ball" ? 0.03 : 1e-3)) << "caps, faces and size";
    EXPECT_EQ(s.normalsAgainstFaces, 0);
    EXPECT_EQ(s.badNormals, 0);
    EXPECT_EQ(s.uvOutside, 0);
    const glm::vec3 size = c.mesh->BoundsMax() - c.mesh->BoundsMin();
    const glm::vec3 centre = (c.mesh->BoundsMax() + c.mesh->BoundsMin()) * 0.5f;
    EXPECT_NEAR(size.y, c.extent.y, 1e-4f);
    EXPECT_NEAR(centre.y, 0.0f, 1e-4f);
    for (int axis : {0, 2}) {
      EXPECT_LE(size[axis], c.extent[axis] + 1e-4f);
      EXPECT_GE(size[axis], c.extent[axis] * (1.0f - c.shortBy) - 1e-4f);
    }
  }
  // A pyramid of four segments stands square to the axes: its corners are at (±a, ±a).
  MeshPtr pyramid = MeshFactory::Cone(1.0f, 1.0f, 4);
  EXPECT_NEAR(pyramid->BoundsMax().x, std::sqrt(0.5f), 1e-5f);
  EXPECT_NEAR(pyramid->BoundsMax().z, std::sqrt(0.5f), 1e-5f);
  // Few segments are faceted: the sides of a hexagonal tower show six normals, many segments as many as
  // there are columns.
  auto sideNormals = [](const MeshPtr& mesh) {
    std::map<std::pair<long, long>, int> seen;
    for (const Vertex& v : mesh->vertices)
      if (std::abs(v.normal.y) < 0.5f) ++seen[{std::lround(v.normal.x * 1e3), std::lround(v.normal.z * 1e3)}];
    return seen.size();
  };
  EXPECT_EQ(sideNormals(MeshFactory::Cylinder(1.0f, 1.0f, 6)), 6u);
  EXPECT_EQ(sideNormals(MeshFactory::Cylinder(1.0f, 1.0f, 16)), 16u);
}

TEST(MeshFactory, BlobsAreLumpyWithinTheirBoundAndTheSameForTheSameSeed) {
  const float radius = 1.0f, lumpiness = 0.3f;
  MeshPtr a = MeshFactory::Blob(radius, 12, lumpiness, 7);
  MeshPtr same = MeshFactory::Blob(radius, 12, lumpiness, 7);
  MeshPtr other = MeshFactory::Blob(radius, 12, lumpiness, 8);
  const Solid s = Inspect(*a);
  EXPECT_TRUE(s.closed);
  EXPECT_EQ(s.normalsAgainstFaces, 0);
  EXPECT_EQ(s.badNormals, 0);
  float shortest = 1e9f, longest = 0.0f, apart = 0.0f;
  ASSERT_EQ(a->vertices.size(), other->vertices.size());
  for (std::size_t i = 0; i < a->vertices.size(); ++i) {
    EXPECT_EQ(a->vertices[i].position, same->vertices[i].position);
    const float r = glm::length(a->vertices[i].position);
    shortest = std::min(shortest, r);
    longest = std::max(longest, r);
    apart = std::max(apart, glm::length(a->vertices[i].position - other->vertices[i].position));
  }
  EXPECT_GE(shortest, radius * (1.0f - lumpiness) - 1e-4f);
  EXPECT_LE(longest, radius * (1.0f + lumpiness) + 1e-4f);
  EXPECT_GT(longest - shortest, radius * lumpiness * 0.5f) << "lumps show";
  EXPECT_GT(apart, radius * 0.1f) << "another seed, other lumps";
}

}  // namespace
}  // namespace eng
