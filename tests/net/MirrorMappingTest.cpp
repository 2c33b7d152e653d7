// The mirror mapping: the board turned half a turn about the vertical line x = 0, z = C/2.
#include "game/net/MirrorMapping.h"

#include "engine/runtime/Euler.h"
#include "engine/runtime/Random.h"
#include "game/net/BoardSpace.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace game::test {
namespace {

TEST(MirrorMapping, PositionsTurnAboutTheBoardsMirrorLine) {
  EXPECT_EQ(MirrorPosition({1.0f, 2.0f, -10.0f}, kTwoSceneMirror), glm::vec3(-1.0f, 2.0f, -82.0f));
  EXPECT_NEAR(MirrorPosition({1.0f, 2.0f, -10.0f}, kSameSceneMirror).z, -24.88f, 1e-5f);
  // The mirror line itself stays put, and the mapping is its own inverse.
  EXPECT_EQ(MirrorPosition({0.0f, 3.0f, -46.0f}, kTwoSceneMirror), glm::vec3(0.0f, 3.0f, -46.0f));
  const glm::vec3 p(4.25f, 1.5f, -30.75f);
  EXPECT_EQ(MirrorPosition(MirrorPosition(p, kTwoSceneMirror), kTwoSceneMirror), p);
}

// Adding 180 degrees to the angle about y, as the rotation is described in angles, is the same rotation as
// the half turn applied after the local one.
TEST(MirrorMapping, RotationIsTheHalfTurnAboutTheVerticalAxis) {
  const glm::quat m = MirrorRotation(eng::EulerToQuat({0.0f, 0.0f, 0.0f}));
  EXPECT_EQ(m.x, 0.0f);
  EXPECT_EQ(m.y, 1.0f);
  EXPECT_EQ(m.z, 0.0f);
  EXPECT_EQ(m.w, 0.0f);

  eng::Random random(7);
  for (int i = 0; i < 200; ++i) {
    const glm::vec3 euler(random.Range(0.0f, 360.0f), random.Range(0.0f, 360.0f), random.Range(0.0f, 360.0f));
    const glm::quat viaAngles = eng::EulerToQuat(euler + glm::vec3(0.0f, 180.0f, 0.0f));
    const glm::quat mirrored = MirrorRotation(eng::EulerToQuat(euler));
    EXPECT_NEAR(std::abs(glm::dot(viaAngles, mirrored)), 1.0f, 1e-5f) << euler.x << ' ' << euler.y << ' ' << euler.z;
    // Twice is the same rotation again (as -q).
    const glm::quat twice = MirrorRotation(mirrored);
    EXPECT_NEAR(glm::dot(twice, eng::EulerToQuat(euler)), -1.0f, 1e-5f);
  }
}

TEST(MirrorMapping, ThePeersBoxIsTheLaneMirroredAndWidened) {
  const BoardSpace space{{{-10.0f, 0.0f, -46.0f}, {10.0f, 24.0f, -2.0f}}, kTwoSceneMirror};
  const PositionBox peer = space.PeerBox();
  EXPECT_EQ(peer.min, glm::vec3(-20.0f, -10.0f, -100.0f));
  EXPECT_EQ(peer.max, glm::vec3(20.0f, 34.0f, -36.0f));
  EXPECT_TRUE(peer.Contains(MirrorPosition({10.0f, 24.0f, -46.0f}, kTwoSceneMirror)));
  EXPECT_FALSE(peer.Contains({0.0f, 1.0f, -20.0f}));  // the receiver's own lane is not where the peer's cubes are
}

}  // namespace
}  // namespace game::test
