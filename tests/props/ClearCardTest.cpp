// The clear card: every 2, 4 and 8 in play goes, in list order, 0.05 s apart; bigger cubes and the cube on
// the launcher stay; one sweep at a time, and nothing without a cube on the launcher.
#include "PropsFixture.h"

#include "engine/runtime/GameObject.h"
#include "game/core/CellBox.h"
#include "game/props/ClearCard.h"

#include <gtest/gtest.h>

#include <vector>

namespace game::test {
namespace {

class Clear : public PropsGame {
 public:
  Clear() { StartEndless(); }
  std::vector<eng::ObjectRef> Lay(const std::vector<int>& values) {
    std::vector<eng::ObjectRef> out;
    float x = -7.5f;
    for (int v : values) {
      out.push_back(PlaceCube(v, {x, 0.0f, -30.0f}).gameObject().ref());
      x += 3.75f;
    }
    StepFrames(1);
    return out;
  }
};

TEST(ClearCard, TakesTheSmallCubesOneAfterAnotherAndLeavesTheRest) {
  Clear g;
  g.store().SetInt("card248", 2);
  g.WaitWith(2);
  const std::vector<eng::ObjectRef> cubes = g.Lay({2, 4, 8, 16, 2});
  g.Click("card248Btn");
  EXPECT_EQ(g.Key("card248"), 1);
  EXPECT_EQ(g.Key("usedao"), 1);
  EXPECT_EQ(g.TextOf("card248BtnCount"), "x1");
  // The first goes at once, each next one 0.05 s later.
  std::vector<double> when(cubes.size(), -1.0);
  ASSERT_TRUE(g.StepUntil([&] {
    for (std::size_t i = 0; i < cubes.size(); ++i) {
      if (when[i] < 0 && (!cubes[i].Get() || cubes[i]->CompareTag("Die"))) when[i] = g.world().clock().time;
    }
    return !g.gm().clearCard->sweeping();
  }, 2.0f));
  g.StepSeconds(0.3f);
  const std::vector<int> gone = {0, 1, 2, 4};
  for (std::size_t k = 0; k < gone.size(); ++k) {
    const auto i = static_cast<std::size_t>(gone[k]);
    EXPECT_FALSE(cubes[i].Get()) << gone[k];
    if (k > 0) {
      EXPECT_NEAR(when[i] - when[static_cast<std::size_t>(gone[k - 1])], 0.05, 0.02);
    }
  }
  ASSERT_TRUE(cubes[3].Get());
  EXPECT_FALSE(cubes[3]->GetComponent<CellBox>()->die);
  ASSERT_TRUE(g.CubeWaits()) << "the 2 on the launcher stays";
  EXPECT_EQ(g.gm().BoxNow->GetComponent<CellBox>()->id, 2);
  EXPECT_EQ(g.gm().currentSource, 0);
}

TEST(ClearCard, APressDuringASweepOrWithoutACubeOnTheLauncherSpendsNothing) {
  Clear g;
  g.store().SetInt("card248", 3);
  g.Lay({2, 2, 4, 4, 8});
  g.Click("card248Btn");
  g.Click("card248Btn");  // the sweep is under way
  EXPECT_EQ(g.Key("card248"), 2);
  g.StepSeconds(0.5f);
  g.Shoot();
  g.StepFrames(2);
  ASSERT_FALSE(g.CubeWaits());
  g.Click("card248Btn");
  EXPECT_EQ(g.Key("card248"), 2);
  EXPECT_FALSE(g.gm().clearCard->sweeping());
}

TEST(ClearCard, ARestartStopsTheSweep) {
  Clear g;
  g.store().SetInt("card248", 1);
  g.Lay({2, 4, 8, 2, 4});
  g.Click("card248Btn");
  g.StepFrames(3);
  g.gm().ResetLevel(false, true);
  EXPECT_FALSE(g.gm().clearCard->sweeping());
}

}  // namespace
}  // namespace game::test
