// The red line's watch: the rescue check fires once per session and only when every condition holds, the
// objects under the shooting pool count for the crowding while only live cubes count for the launcher end,
// and the line then flashes three times.
#include "GameFixture.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "game/core/RedLineWatch.h"
#include "game/props/PropManager.h"
#include "game/scene/GameScene.h"

#include <gtest/gtest.h>

#include <functional>

namespace game::test {
namespace {

// A crowded lane late in a good game: 18 resting 2s far up the lane (apart, so none merge) and two short
// of the red line at the launcher end, 31 s played, 4000 points.
class Crowded : public GameFixture {
 public:
  Crowded() {
    StartEndless();
    for (int i = 0; i < 18; ++i) {
      const float x = -8.0f + 4.0f * static_cast<float>(i % 5), z = -42.0f + 4.2f * static_cast<float>(i / 5);
      far.push_back(&PlaceCube(2, {x, 0.0f, z}));
    }
    near.push_back(&PlaceCube(4, {-6.0f, 0.0f, -18.2f}));
    near.push_back(&PlaceCube(8, {6.0f, 0.0f, -18.2f}));
    gm().totolTime = 31.0f;
    gm().currentSource = 4000;
  }
  std::vector<CellBox*> far, near;
};

TEST(RescueCheck, FiresOnceWhenEveryConditionHolds) {
  Crowded g;
  auto& gm = g.gm();
  g.StepFrames(1);
  EXPECT_TRUE(gm.maybeFull);
  EXPECT_TRUE(gm.onover);
  EXPECT_TRUE(gm.thisFullTurnOver);
  EXPECT_TRUE(gm.fullOver);
  EXPECT_TRUE(gm.gameObject().GetComponent<RedLineWatch>()->IsInvoking(GameManager::kTriggrtFull));
  g.StepSeconds(0.25f);
  EXPECT_FALSE(gm.gameObject().GetComponent<RedLineWatch>()->IsInvoking(GameManager::kTriggrtFull))
      << "the offer opened";

  // Once per session: the offer closing and the conditions holding again fire nothing more.
  gm.thisFullTurnOver = false;
  g.StepSeconds(3.0f);
  EXPECT_FALSE(gm.thisFullTurnOver);
  // A new session may fire again.
  GameScene::StartEndless(gm);
  EXPECT_FALSE(gm.onover);
}

TEST(RescueCheck, NeedsEveryCondition) {
  struct Case {
    const char* name;
    std::function<void(Crowded&)> spoil;
  };
  const Case cases[] = {
      {"19 objects in the pool", [](Crowded& g) { g.world().Destroy(g.far.back()->gameObject()); }},
      {"one cube at the launcher end", [](Crowded& g) { g.world().Destroy(g.near.back()->gameObject()); }},
      {"a dying cube at the launcher end", [](Crowded& g) { g.near.back()->die = true; }},
      {"30 s played", [](Crowded& g) { g.gm().totolTime = 30.0f - 1.0f / 64.0f; }},
      {"3999 points", [](Crowded& g) { g.gm().currentSource = 3999; }},
      {"an offer flying in", [](Crowded& g) { g.gm().propManager->flyinnow = true; }},
      {"a rescue already open", [](Crowded& g) { g.gm().thisFullTurnOver = true; }},
      {"the game over", [](Crowded& g) { g.gm().overrrr = true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Crowded g;
    c.spoil(g);
    g.StepFrames(1);
    EXPECT_FALSE(g.gm().onover);
    EXPECT_FALSE(g.gm().fullOver);
  }
}

TEST(RescueCheck, EveryObjectOfThePoolCountsForTheCrowdingButOnlyLiveCubesNearTheLauncher) {
  {
    Crowded g;
    g.world().Destroy(g.far.back()->gameObject());
    g.StepFrames(1);
    ASSERT_FALSE(g.gm().onover) << "19 objects";
    // Any object under the pool (an obstacle, a loose binding) makes the twentieth.
    g.world().CreateObject("KunBangItem", &g.gm().shootPool->transform()).transform().SetLocalPosition({0, 1, -44});
    g.StepFrames(1);
    EXPECT_TRUE(g.gm().onover);
  }
  {
    Crowded g;
    // At the launcher end an object without a cube does not count.
    g.world().CreateObject("Obstacle", &g.gm().shootPool->transform()).transform().SetLocalPosition({0, 1, -17.5f});
    g.world().Destroy(g.near.back()->gameObject());
    g.StepFrames(1);
    EXPECT_FALSE(g.gm().maybeFull);
    EXPECT_FALSE(g.gm().onover);
  }
}

TEST(RedLineFlash, RisesAndFallsThreeTimes) {
  Crowded g;
  auto& gm = g.gm();
  g.StepFrames(1);
  ASSERT_TRUE(gm.fullOver);
  // Each rise takes 0.32 s (to 0.8 at 2.5/s), each fall 0.4 s (at 2/s).
  float top = 0.0f;
  int rises = 0;
  bool wasUp = false;
  const double start = g.world().clock().time;
  while (gm.fullOver && g.world().clock().time - start < 5.0) {
    g.StepFrames(1);
    top = std::max(top, gm.flashRedLineNum);
    if (gm.upRedNum && !wasUp) ++rises;
    wasUp = gm.upRedNum;
  }
  const double took = g.world().clock().time - start;
  EXPECT_FALSE(gm.fullOver);
  EXPECT_EQ(rises, 3);
  EXPECT_FLOAT_EQ(top, RedLineWatch::kFlashTop);
  EXPECT_NEAR(took, 3 * (0.32 + 0.4), 0.1);
  EXPECT_EQ(gm.fullIndex, 0);
  EXPECT_FLOAT_EQ(gm.flashRedLineNum, 0.0f);
}

TEST(RedLineFlash, AnEndedSessionStopsTheFlashAndTheRescue) {
  Crowded g;
  g.StepFrames(1);
  ASSERT_TRUE(g.gm().fullOver);
  g.gm().ResetLevel(false, false);
  EXPECT_FALSE(g.gm().fullOver);
  EXPECT_FALSE(g.gm().thisFullTurnOver);
  EXPECT_FLOAT_EQ(g.gm().flashRedLineNum, 0.0f);
  EXPECT_FALSE(g.gm().gameObject().GetComponent<RedLineWatch>()->IsInvoking(GameManager::kTriggrtFull));
}

}  // namespace
}  // namespace game::test
