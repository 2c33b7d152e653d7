// The exact box tests behind trigger contacts and ray casts. The overlap test is checked on random boxes
// against a plain definition: two boxes meet when a corner of one lies in the other or an edge of one
// passes through the other (pairs within a hair of touching are skipped, where either answer is right).
#include "engine/physics/internal/OrientedBox.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <array>
#include <random>

namespace {

std::array<glm::vec3, 8> Corners(const eng::OrientedBox& b) {
  std::array<glm::vec3, 8> out;
  for (int i = 0; i < 8; ++i) {
    glm::vec3 p = b.center();
    for (int k = 0; k < 3; ++k) p += b.Axis(k) * b.halfExtents()[k] * ((i >> k) & 1 ? 1.0f : -1.0f);
    out[static_cast<std::size_t>(i)] = p;
  }
  return out;
}

bool EdgesOrCornersMeet(const eng::OrientedBox& a, const eng::OrientedBox& b) {
  const auto c = Corners(a);
  for (const glm::vec3& p : c) {
    if (b.Contains(p)) return true;
  }
  for (int i = 0; i < 8; ++i) {
    for (int k = 0; k < 3; ++k) {
      const int j = i | (1 << k);
      if (j == i) continue;
      const glm::vec3 d = c[static_cast<std::size_t>(j)] - c[static_cast<std::size_t>(i)];
      if (b.Raycast(c[static_cast<std::size_t>(i)], glm::normalize(d), glm::length(d))) return true;
    }
  }
  return false;
}

bool Meet(const eng::OrientedBox& a, const eng::OrientedBox& b) {
  return EdgesOrCornersMeet(a, b) || EdgesOrCornersMeet(b, a);
}

eng::OrientedBox Grown(const eng::OrientedBox& b, float by) {
  return eng::OrientedBox(b.center(), b.rotation(), b.halfExtents() + glm::vec3(by));
}

TEST(OrientedBox, OverlapAgreesWithCornersAndEdgesOnRandomBoxes) {
  std::mt19937 rng(12345);
  std::uniform_real_distribution<float> pos(-2.5f, 2.5f), ext(0.1f, 1.5f), ang(-1.0f, 1.0f);
  auto randomBox = [&] {
    glm::quat q = glm::normalize(glm::quat(ang(rng), ang(rng), ang(rng), ang(rng)));
    return eng::OrientedBox({pos(rng), pos(rng), pos(rng)}, q, {ext(rng), ext(rng), ext(rng)});
  };
  int overlapping = 0, apart = 0;
  for (int i = 0; i < 20000; ++i) {
    const eng::OrientedBox a = randomBox(), b = randomBox();
    const bool surely = Meet(Grown(a, -1e-3f), b);
    const bool maybe = Meet(Grown(a, 1e-3f), b);
    if (surely != maybe) continue;  // touching, give or take a hair
    (surely ? overlapping : apart) += 1;
    EXPECT_EQ(a.Overlaps(b), surely) << "case " << i;
    EXPECT_EQ(b.Overlaps(a), surely) << "case " << i;
  }
  EXPECT_GT(overlapping, 1000);
  EXPECT_GT(apart, 1000);
}

TEST(OrientedBox, EdgeAgainstEdgeIsSeparatedOnlyByTheCrossAxis) {
  // Two long bars crossing at right angles, one above the other: every face axis sees them overlap.
  const eng::OrientedBox a({0, 0, 0}, glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1)), {3, 0.1f, 0.1f});
  const eng::OrientedBox below({0, 0, 0.25f}, glm::angleAxis(glm::radians(-45.0f), glm::vec3(0, 0, 1)),
                               {3, 0.1f, 0.1f});
  EXPECT_FALSE(a.Overlaps(below));
  const eng::OrientedBox touching({0, 0, 0.15f}, below.rotation(), below.halfExtents());
  EXPECT_TRUE(a.Overlaps(touching));
}

TEST(OrientedBox, RayEntersThroughTheNearFace) {
  const eng::OrientedBox box({0, 0, -5}, glm::quat(1, 0, 0, 0), {1, 2, 0.5f});
  auto e = box.Raycast({0, 0, 0}, {0, 0, -1}, 100.0f);
  ASSERT_TRUE(e);
  EXPECT_FLOAT_EQ(e->distance, 4.5f);
  EXPECT_EQ(e->normal, glm::vec3(0, 0, 1));
  EXPECT_FALSE(box.Raycast({0, 0, 0}, {0, 0, -1}, 4.0f));           // too short
  EXPECT_FALSE(box.Raycast({0, 0, -5}, {0, 0, -1}, 100.0f));        // starts inside
  EXPECT_FALSE(box.Raycast({1.5f, 0, 0}, {0, 0, -1}, 100.0f));      // parallel, beside it
  e = box.Raycast({0, 10, -5}, {0, -1, 0}, 100.0f);                 // from above
  ASSERT_TRUE(e);
  EXPECT_FLOAT_EQ(e->distance, 8.0f);
  EXPECT_EQ(e->normal, glm::vec3(0, 1, 0));
}

}  // namespace
