// The props in level mode: a level has one prop button, the universal cube's ("levelWanBtn", in the bomb's
// place, the column of the endless game hidden). It spends the same stock, swaps the waiting cube as in an
// endless game, asks for its video when the stock is empty, and the universal cube's merge counts for the
// level's target. Back in an endless game the column returns and the level's button goes.
#include "PropsFixture.h"

#include "engine/runtime/GameObject.h"
#include "game/level/LevelData.h"
#include "game/props/PropLauncher.h"
#include "game/scene/GameScene.h"
#include "game/scene/LevelScene.h"

#include <gtest/gtest.h>

namespace game::test {
namespace {

class LevelProps : public PropsGame {
 public:
  LevelProps() {
    // An old player: every first-time tip of level mode seen.
    for (const char* key : {"tshcgd", "wcmb1", "wcmb2", "sybs", "inlevel", "shootwan"}) store().SetInt(key, 1);
  }
  void Play(const LvData& level) {
    LevelData table;
    table.levelData = {level};
    LevelScene::UseTable(gm(), std::move(table));
    store().SetInt("mlevel", 1);
    LevelScene::StartLevel(gm());
    ASSERT_TRUE(WaitForLauncher());
  }
  bool Shown(const char* name) {
    eng::GameObject* o = Find(name);
    return o && o->activeInHierarchy();
  }
};

TEST(LevelProps, TheUniversalCubeButtonWorksInALevelAndOnlyThere) {
  LevelProps g;
  g.store().SetInt("wan", 1);
  g.Play(LvData{"8,7", "16x1", "9", ""});
  EXPECT_TRUE(g.Shown("levelWanBtn"));
  EXPECT_FALSE(g.Shown("bombBtn"));
  EXPECT_FALSE(g.Shown("card248Btn"));
  EXPECT_EQ(g.TextOf("levelWanBtnCount"), "x1");

  g.Click("levelWanBtn");
  g.StepFrames(1);
  EXPECT_TRUE(g.gm().currentBoxisWan);
  EXPECT_FALSE(g.CubeWaits());
  EXPECT_EQ(g.Key("wan"), 0);
  EXPECT_EQ(g.Key("usedao"), 1);
  EXPECT_EQ(g.TextOf("levelWanBtnCount"), "");
  EXPECT_TRUE(g.Shown("levelWanBtnAd")) << "an empty stock shows the video mark";

  // The universal cube takes the level's 8 as its equal: the 16 made is the level's target.
  const int steps = g.gm().stepCount;
  g.StepSeconds(0.5f);
  g.Shoot();
  ASSERT_TRUE(g.StepUntil([&] { return g.gm().levelsuccess; }, 4.0f)) << "the 16 of the universal cube counts";
  ASSERT_EQ(g.gm().sessionLog.merges().size(), 1u);
  EXPECT_EQ(g.gm().sessionLog.merges().front().value, 16);
  EXPECT_EQ(g.gm().stepCount, steps) << "a prop's shot costs no step";

  // An empty stock asks for the video; watched, it fills the stock.
  LevelProps next;
  next.Play(LvData{"8,7", "16x1", "9", ""});
  next.Click("levelWanBtn");
  ASSERT_EQ(next.Requests(PropLauncher::kWanVideo), 1);
  next.WatchAndClose();
  EXPECT_EQ(next.Key("wan"), 1);
  EXPECT_EQ(next.TextOf("levelWanBtnCount"), "x1");
  EXPECT_TRUE(next.CubeWaits()) << "the video only fills the stock";

  GameScene::StartEndless(next.gm());
  ASSERT_TRUE(next.WaitForLauncher());
  EXPECT_FALSE(next.Shown("levelWanBtn"));
  EXPECT_TRUE(next.Shown("wanBtn"));
  EXPECT_TRUE(next.Shown("bombBtn"));
}

}  // namespace
}  // namespace game::test
