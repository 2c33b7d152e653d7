// Whole games with the real scene and physics: a scripted minute of play, and the pile's physical sanity
// (cubes stay in the lane, come to rest, never tunnel).
#include "GameFixture.h"

#include "engine/input/InputScript.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/GameObject.h"
#include "game/scene/GameScene.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <cmath>

namespace game::test {
namespace {

eng::InputScript ShotEvery(double interval, double until) {
  const float aims[] = {0, -250, 200, -120, 320, -330, 90, 0, -60, 150, -200, 260};
  eng::InputScript s;
  int i = 0;
  for (double t = 1.0; t < until; t += interval, ++i) {
    const float dx = aims[i % 12];
    s.Drag(t, {540, 700}, {540 + dx, 700}, 0.3);
  }
  return s;
}

// Every cube inside the walls, above the floor, below the lid, with finite numbers.
void ExpectInsideLane(GameFixture& g, const SceneSettings& s) {
  for (CellBox* c : g.Cubes(true)) {
    const glm::vec3 p = c->transform().position();
    ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << c->onlyID;
    EXPECT_LT(std::abs(p.x), s.lane.halfWidth) << c->onlyID << " value " << c->id;
    EXPECT_GT(p.z, s.lane.farZ) << c->onlyID;
    EXPECT_LT(p.z, s.lane.backZ) << c->onlyID;
    EXPECT_GT(p.y, 0.0f) << c->onlyID;
    EXPECT_LT(p.y, s.lane.lidHeight) << c->onlyID;
  }
}

class Playthrough : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(Playthrough, AScriptedMinuteMergesUpToAtLeast32AndKeepsEveryCubeInTheLane) {
  const SceneSettings s = RepoSettings();
  GameFixture g(s, GetParam());
  eng::InputSystem::Of(g.world()).SetScript(ShotEvery(0.8, 60.0));
  GameScene::StartEndless(g.gm());
  int merges = 0;
  int lastMax = 0;
  for (int second = 0; second < 60; ++second) {
    g.StepSeconds(1.0f);
    ExpectInsideLane(g, s);
    if (g.gm().currentMax != lastMax) ++merges;
    lastMax = g.gm().currentMax;
  }
  EXPECT_GE(g.gm().shootCount, 20);
  EXPECT_GE(g.gm().currentMax, 32);
  EXPECT_GT(merges, 0);
  // Fewer cubes in play than were launched: merges happened.
  EXPECT_LT(static_cast<int>(g.Cubes().size()), g.gm().shootCount);

  // Without input the pile comes to rest.
  g.StepSeconds(6.0f);
  for (CellBox* c : g.Cubes()) {
    const auto* body = c->gameObject().GetComponent<eng::Rigidbody>();
    EXPECT_LT(glm::length(body->velocity()), 0.2f) << c->onlyID << " value " << c->id;
  }
  ExpectInsideLane(g, s);
}

INSTANTIATE_TEST_SUITE_P(Seeds, Playthrough, ::testing::Values(1u, 2u, 3u));

TEST(Pile, FastCubesStopAtTheFarWallAndNothingFallsThroughTheFloor) {
  const SceneSettings s = RepoSettings();
  GameFixture g(s);
  g.gm().inGame = true;
  g.gm().ResetDefaultValue();
  // Cubes thrown hard at the far wall, the side walls and down at the floor.
  const glm::vec3 pushes[] = {{0, 0, -120}, {-120, 5, -30}, {120, 5, -30}, {0, -150, -10}, {30, 60, -90}};
  int i = 0;
  for (const glm::vec3& v : pushes) {
    CellBox& c = g.PlaceCube(2 << (i % 4), {-6.0f + 3.0f * i, 3.0f, -20.0f - 2.0f * i}, false);
    c.gameObject().GetComponent<eng::Rigidbody>()->SetVelocity(v);
    ++i;
  }
  for (int k = 0; k < 8; ++k) {
    g.StepSeconds(0.5f);
    ExpectInsideLane(g, s);
  }
}

}  // namespace
}  // namespace game::test
