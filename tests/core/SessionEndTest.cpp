// Restarts, mode starts and leaving to the menu while the session still has work under way: the 0.5 s
// first load, the restart sweep, a cube still flying. Nothing of the old session may reach the new one or
// the menu.
#include "GameFixture.h"

#include "engine/runtime/GameObject.h"
#include "game/scene/GameScene.h"

#include <gtest/gtest.h>

#include <functional>

namespace game::test {
namespace {

std::size_t CubesOnTheLauncher(GameManager& gm) { return gm.firePoint2->transform().childCount(); }

struct Exit {
  const char* name;
  std::function<void(GameManager&)> run;
  bool startsAGame;
};

const Exit kExits[] = {
    {"mode start", [](GameManager& gm) { GameScene::StartEndless(gm); }, true},
    {"restart from the pause panel", [](GameManager& gm) { gm.ResetLevel(false, false); }, true},
    {"restart from the results", [](GameManager& gm) { gm.ResetLevel(true, false); }, true},
    {"leaving to the menu",
     [](GameManager& gm) {
       gm.ClearSceneWhenBackToMenu();
       gm.inGame = false;  // as the menu does
     },
     false},
};

TEST(SessionEnd, APendingFirstLoadDoesNotReachTheNextSession) {
  for (const Exit& exit : kExits) {
    SCOPED_TRACE(exit.name);
    GameFixture g;
    GameScene::StartEndless(g.gm());
    g.StepSeconds(0.3f);  // the first load is 0.2 s away
    ASSERT_TRUE(g.gm().IsInvoking(GameManager::kLinkLoadRandomBox));
    exit.run(g.gm());
    g.StepSeconds(1.5f);
    EXPECT_EQ(CubesOnTheLauncher(g.gm()), exit.startsAGame ? 1u : 0u);
    if (exit.startsAGame) {
      EXPECT_EQ(g.gm().times, 2);  // one load in the new session
      EXPECT_TRUE(g.gm().canShoot);
    } else {
      EXPECT_FALSE(g.gm().BoxNow);
      EXPECT_FALSE(g.gm().quitBtn->activeSelf());
    }
  }
}

TEST(SessionEnd, EveryExitStopsTheRestartSweep) {
  for (const Exit& exit : kExits) {
    SCOPED_TRACE(exit.name);
    GameFixture g;
    g.StartEndless();
    auto& gm = g.gm();
    for (int i = 0; i < 10; ++i) g.PlaceCube(2 << (i % 5), {-7.5f + 3.5f * (i % 5), 0, -26.0f - 5.0f * (i / 5)});
    gm.ResetLevel(false, false);  // sweeps 0.04 s per cube, then starts a game
    g.StepSeconds(0.1f);
    ASSERT_TRUE(gm.sweeping());
    exit.run(gm);
    g.StepSeconds(2.0f);
    EXPECT_FALSE(gm.sweeping());
    EXPECT_TRUE(g.Cubes(true).empty());
    // The sweep's own start of a game never came: one game for a restart, none behind the menu.
    EXPECT_EQ(CubesOnTheLauncher(gm), exit.startsAGame ? 1u : 0u);
    EXPECT_EQ(gm.inGame, exit.startsAGame);
    if (exit.startsAGame) {
      EXPECT_EQ(gm.times, 2);
    }
  }
}

TEST(SessionEnd, ARestartWithACubeInFlightGivesOneCubeOnTheLauncher) {
  GameFixture g;
  g.StartEndless();
  auto& gm = g.gm();
  // A pile across the lane that the shot would run into while the sweep (0.04 s a cube) is under way.
  for (int i = 0; i < 30; ++i) g.PlaceCube(2, {-7.5f + 3.0f * (i % 6), 0, -24.0f - 3.0f * (i / 6)});
  g.Shoot();
  g.StepFrames(2);
  gm.ResetLevel(false, false);
  ASSERT_TRUE(g.StepUntil([&] { return !gm.sweeping(); }, 3.0f));
  g.StepSeconds(2.5f);
  EXPECT_EQ(CubesOnTheLauncher(gm), 1u);
  EXPECT_EQ(gm.times, 2);
}

TEST(SessionEnd, ADyingCubeInFlightNeitherRefillsTheLauncherNorTimesOut) {
  // A cube still new-born when a board clear marks it dying (a bomb's or a universal cube's flight, which
  // the restart does not remove) reacts to nothing: no first contact, no 2 s timer.
  GameFixture g;
  g.StartEndless();
  auto& gm = g.gm();
  g.PlaceCube(4, {0, 0, -30});
  CellBox& flying = g.PlaceCube(2, {0, 0, -26});
  flying.newbone = true;
  flying.die = true;
  const int times = gm.times;
  g.StepSeconds(2.5f);
  EXPECT_EQ(gm.times, times);
  EXPECT_TRUE(flying.newbone);
}

TEST(SessionEnd, ABigMergesPropOfferDoesNotFlyIntoTheNextSession) {
  GameFixture g;
  g.StartEndless();
  auto& gm = g.gm();
  CellBox& source = g.PlaceCube(2, {0, 0, -30});
  gm.CreatNewCube(256, source.transform(), false);
  ASSERT_TRUE(gm.IsInvoking(GameManager::kShowFlyPropPanel));
  GameScene::StartEndless(gm);
  EXPECT_FALSE(gm.IsInvoking(GameManager::kShowFlyPropPanel));
  EXPECT_EQ(gm.currentFlySize, 0);  // a 128 of the new session may ask again
}

}  // namespace
}  // namespace game::test
