/*
 * Checks the conversion between Euler angles in degrees and quaternions, then the transform
 * hierarchy that turns objects with such angles. The conversion tests go from angles to a
 * quaternion and back, and judge the result by the directions it gives or by comparing
 * quaternions, since different angles can describe one rotation. The transform tests build small
 * parent and child trees in a World and read local and world values after each change.
 */
#include "engine/log/Assert.h"
#include "engine/runtime/Euler.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

namespace {

void ExpectVec(const glm::vec3& a, const glm::vec3& b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

struct EulerCase {
  glm::vec3 in;
  glm::vec3 readBack;  // in [0, 360)
  glm::vec3 forward;
  glm::vec3 up;
};

// Read-back angles are wrapped into one turn: 748 comes back as 748 - 720 = 28, and its forward is
// (sin 28, 0, cos 28). With X at 90, Y and Z turn about the same axis, so that row also pins which
// of the equal triples is returned.
TEST(Euler, ConventionTable) {
  const EulerCase cases[] = {
      {{0, 0, 0}, {0, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 90, 0}, {0, 90, 0}, {1, 0, 0}, {0, 1, 0}},
      {{0, -90, 0}, {0, 270, 0}, {-1, 0, 0}, {0, 1, 0}},
      {{90, 0, 0}, {90, 0, 0}, {0, -1, 0}, {0, 0, 1}},
      {{0, 0, 90}, {0, 0, 90}, {0, 0, 1}, {-1, 0, 0}},
      {{0, 0, 300}, {0, 0, 300}, {0, 0, 1}, {0.8660254f, 0.5f, 0}},
      {{30, 45, 0}, {30, 45, 0}, {0.6123724f, -0.5f, 0.6123724f}, {0.3535534f, 0.8660254f, 0.3535534f}},
      {{0, 360, 0}, {0, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 720 + 28, 0}, {0, 28, 0}, {0.4694716f, 0, 0.8829476f}, {0, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "in " << c.in.x << "," << c.in.y << "," << c.in.z);
    const glm::quat q = eng::EulerToQuat(c.in);
    ExpectVec(eng::QuatToEuler(q), c.readBack, 2e-3f);
    ExpectVec(q * glm::vec3(0, 0, 1), c.forward);
    ExpectVec(q * glm::vec3(0, 1, 0), c.up);
  }
}

// A quaternion product applies its rightmost factor first, so the factors stand in the reverse of
// the turning order.
TEST(Euler, OrderIsZThenXThenY) {
  // (10, 20, 30) must equal a rotation of 30 about Z, then 10 about X, then 20 about Y.
  const glm::quat composed = glm::angleAxis(glm::radians(20.0f), glm::vec3(0, 1, 0)) *
                             glm::angleAxis(glm::radians(10.0f), glm::vec3(1, 0, 0)) *
                             glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1));
  const glm::quat q = eng::EulerToQuat({10, 20, 30});
  // q and -q are the same rotation, so a dot product of -1 is as good a match as 1.
  EXPECT_NEAR(std::abs(glm::dot(q, composed)), 1.0f, 1e-6f);
  ExpectVec(eng::QuatToEuler(q), {10, 20, 30}, 1e-3f);
}

TEST(Euler, ReadBackRoundTripsArbitraryAngles) {
  eng::Random rng(7);
  for (int i = 0; i < 500; ++i) {
    const glm::vec3 e(rng.Range(-720.0f, 720.0f), rng.Range(-720.0f, 720.0f), rng.Range(-720.0f, 720.0f));
    const glm::quat q = eng::EulerToQuat(e);
    const glm::vec3 back = eng::QuatToEuler(q);
    for (int k = 0; k < 3; ++k) {
      EXPECT_GE(back[k], 0.0f);
      EXPECT_LT(back[k], 360.0f);
    }
    // Rotations are compared, not angles: (100, 0, 0) and (80, 180, 180) are the same rotation, so
    // the triple read back may differ from the wrapped input.
    EXPECT_NEAR(std::abs(glm::dot(eng::EulerToQuat(back), q)), 1.0f, 1e-4f);
  }
}

TEST(Transform, AxesAndWorldPoseThroughParents) {
  eng::World world;
  auto& parent = world.CreateObject("parent");
  parent.transform().SetLocalPosition({0, 0, -6});
  parent.transform().SetLocalEulerAngles({0, 90, 0});
  parent.transform().SetLocalScale(2.0f);
  auto& child = world.CreateObject("child", &parent.transform());
  child.transform().SetLocalPosition({0, 0, 1});
  // The parent's scale, rotation and position apply in that order: (0, 0, 1) becomes (0, 0, 2),
  // then (2, 0, 0), then (2, 0, -6).
  ExpectVec(child.transform().position(), {2, 0, -6});
  ExpectVec(child.transform().forward(), {1, 0, 0});
  ExpectVec(child.transform().right(), {0, 0, -1});
  ExpectVec(child.transform().lossyScale(), {2, 2, 2});

  child.transform().SetPosition({0, 0, 0});
  ExpectVec(child.transform().position(), {0, 0, 0});
  // The same steps undone: (0, 0, 6) from the parent, turned back to (-6, 0, 0), halved to (-3, 0,
  // 0).
  ExpectVec(child.transform().localPosition(), {-3, 0, 0});
}

TEST(Transform, SetParentKeepsWorldPoseOrLocalValues) {
  eng::World world;
  auto& a = world.CreateObject("a");
  a.transform().SetLocalPosition({10, 0, 0});
  a.transform().SetLocalEulerAngles({0, 0, 90});
  auto& b = world.CreateObject("b");
  b.transform().SetLocalPosition({1, 2, 3});
  b.transform().SetLocalEulerAngles({0, 45, 0});

  b.transform().SetParent(&a.transform(), true);
  ExpectVec(b.transform().position(), {1, 2, 3});
  ExpectVec(b.transform().eulerAngles(), {0, 45, 0}, 1e-3f);

  auto& c = world.CreateObject("c");
  c.transform().SetLocalPosition({1, 0, 0});
  c.transform().SetParent(&a.transform(), false);
  ExpectVec(c.transform().localPosition(), {1, 0, 0});
  // The kept local (1, 0, 0) is turned 90 degrees about Z to (0, 1, 0) and moved by a's (10, 0,
  // 0).
  ExpectVec(c.transform().position(), {10, 1, 0});

  EXPECT_EQ(a.transform().childCount(), 2u);
  EXPECT_EQ(a.transform().GetChild(0), &b.transform());
  c.transform().SetAsFirstSibling();
  EXPECT_EQ(a.transform().GetChild(0), &c.transform());
  // No cycles: a cannot become a child of its own child (with the engine's checks on, the attempt stops
  // the program instead: ProgrammerErrorTest).
  if (!eng::kAssertsOn) {
    a.transform().SetParent(&b.transform());
    EXPECT_EQ(a.transform().parent(), nullptr);
  }
}

}  // namespace
