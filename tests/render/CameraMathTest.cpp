/*
 * Checks the conversions between world points, screen pixels and rays for orthographic and
 * perspective cameras, with plain parameters and no world or renderer. Round trips show that the
 * two directions agree with each other. The tests with a camera at the origin pin the absolute
 * conventions, which a round trip alone would not catch if both directions shared the same
 * mistake.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/CameraMath.h"
#include "engine/runtime/Euler.h"

namespace eng {
namespace {

// A portrait screen, 540 wide and 1170 high: with unequal sides, mixing up width and height shows
// in the results.
constexpr glm::vec2 kScreen{540.0f, 1170.0f};

// Fills in both the orthographic size and the field of view, so one flag switches the projection
// while the pose stays the same.
CameraParams LaneCamera(bool orthographic) {
  CameraParams c;
  c.orthographic = orthographic;
  c.orthographicSize = 23.0f;
  c.fieldOfView = 50.0f;
  c.nearClip = 0.3f;
  c.farClip = 300.0f;
  c.position = {0.0f, 39.9f, 6.0f};
  c.rotation = EulerToQuat({52.0f, 180.0f, 0.0f});
  return c;
}

TEST(CameraMath, WorldToScreenAndBackRoundTripsForBothKinds) {
  // All lie in front of the camera, which stands at z = 6 and looks down towards -Z.
  const glm::vec3 points[] = {{0, 0, -20}, {7.5f, 2.0f, -35}, {-9.0f, 0.5f, -6}, {3, 10, -12}};
  for (bool ortho : {true, false}) {
    const CameraParams cam = LaneCamera(ortho);
    for (const glm::vec3& p : points) {
      const glm::vec3 s = CameraMath::WorldToScreen(cam, kScreen, p);
      EXPECT_GT(s.z, 0.0f) << "in front of the camera";
      // s.z carries the depth, without which a pixel would only name a line of world points.
      const glm::vec3 back = CameraMath::ScreenToWorld(cam, kScreen, s);
      EXPECT_NEAR(back.x, p.x, 1e-3f) << (ortho ? "ortho" : "perspective");
      EXPECT_NEAR(back.y, p.y, 1e-3f);
      EXPECT_NEAR(back.z, p.z, 1e-3f);
    }
    // And from the screen side: pixel → world at a depth → the same pixel.
    const glm::vec3 pixel{100.0f, 900.0f, 40.0f};
    const glm::vec3 w = CameraMath::ScreenToWorld(cam, kScreen, pixel);
    const glm::vec3 again = CameraMath::WorldToScreen(cam, kScreen, w);
    EXPECT_NEAR(again.x, pixel.x, 1e-2f);
    EXPECT_NEAR(again.y, pixel.y, 1e-2f);
    EXPECT_NEAR(again.z, pixel.z, 1e-3f);
  }
}

TEST(CameraMath, OrthographicSizeIsHalfTheVerticalExtentAndOriginIsBottomLeft) {
  CameraParams cam;  // at the origin looking along +Z
  cam.orthographic = true;
  cam.orthographicSize = 10.0f;
  const glm::vec3 top = CameraMath::WorldToScreen(cam, kScreen, {0, 10, 50});
  EXPECT_NEAR(top.y, kScreen.y, 1e-2f);
  EXPECT_NEAR(top.x, kScreen.x * 0.5f, 1e-2f);
  EXPECT_NEAR(top.z, 50.0f, 1e-4f);
  // The half width follows from the aspect: 10 * 540 / 1170 = 4.615 world units reach the right
  // edge.
  const glm::vec3 bottomRight = CameraMath::WorldToScreen(cam, kScreen, {10.0f * kScreen.x / kScreen.y, -10, 5});
  EXPECT_NEAR(bottomRight.x, kScreen.x, 1e-2f) << "the camera's +X is screen right";
  EXPECT_NEAR(bottomRight.y, 0.0f, 1e-2f) << "screen y grows upwards from the bottom";
  // Depth does not change an orthographic projection.
  EXPECT_NEAR(CameraMath::WorldToScreen(cam, kScreen, {1, 2, 3}).x, CameraMath::WorldToScreen(cam, kScreen, {1, 2, 90}).x, 1e-3f);
}

TEST(CameraMath, PerspectiveFieldOfViewIsVertical) {
  CameraParams cam;
  cam.orthographic = false;
  cam.fieldOfView = 60.0f;
  const float d = 20.0f;
  // Half of 60 degrees is 30, so at depth 20 the top edge is at 20 * tan 30 = 11.55.
  const glm::vec3 top = CameraMath::WorldToScreen(cam, kScreen, {0, d * std::tan(glm::radians(30.0f)), d});
  EXPECT_NEAR(top.y, kScreen.y, 0.05f);
  // At depth 40 the top edge is at 23.09, so the same height of 11.55 lands halfway between centre
  // and top: 585 + 292.5 = 877.5, or 0.75 * 1170.
  const glm::vec3 far = CameraMath::WorldToScreen(cam, kScreen, {0, d * std::tan(glm::radians(30.0f)), 2 * d});
  EXPECT_NEAR(far.y, kScreen.y * 0.75f, 0.05f) << "twice as far, half as high above the centre";
}

TEST(CameraMath, RaysLeaveThroughThePixel) {
  for (bool ortho : {true, false}) {
    const CameraParams cam = LaneCamera(ortho);
    const glm::vec2 pixel{400.0f, 300.0f};
    const Ray ray = CameraMath::ScreenPointToRay(cam, kScreen, pixel);
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    // Several distances are needed: an orthographic ray that is not parallel to the view axis
    // would drift off the pixel as t grows.
    for (float t : {1.0f, 25.0f, 60.0f}) {
      const glm::vec3 s = CameraMath::WorldToScreen(cam, kScreen, ray.origin + ray.direction * t);
      EXPECT_NEAR(s.x, pixel.x, 1e-2f);
      EXPECT_NEAR(s.y, pixel.y, 1e-2f);
    }
  }
}

}  // namespace
}  // namespace eng
