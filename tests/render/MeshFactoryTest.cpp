#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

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

}  // namespace
}  // namespace eng
