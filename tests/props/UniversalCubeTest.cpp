// The universal cube: its button swaps the waiting cube for it; shot, it merges with the first cube of 2 to
// 512 it touches, as that cube's equal, and with nothing of 1024 or more; the rescue's series makes the
// waiting cube and the next four loads universal cubes without touching the stock.
#include "PropsFixture.h"

#include "engine/runtime/GameObject.h"
#include "game/core/CellBox.h"

#include <gtest/gtest.h>

namespace game::test {
namespace {

class Wan : public PropsGame {
 public:
  Wan() { StartEndless(); }
  CellBox* WanCube() {
    eng::GameObject* o = gm().WanNow.Get();
    return o ? o->GetComponent<CellBox>() : nullptr;
  }
  bool WanWaits() {
    const eng::GameObject* o = gm().WanNow.Get();
    return gm().currentBoxisWan && o && o->transform().parent() == &gm().firePoint->transform();
  }
};

TEST(UniversalCube, TheButtonSwapsTheWaitingCubeForAUniversalCube) {
  Wan g;
  g.store().SetInt("wan", 3);
  g.Click("wanBtn");
  g.StepSeconds(0.4f);
  EXPECT_FALSE(g.CubeWaits());
  ASSERT_TRUE(g.WanWaits());
  const CellBox* wan = g.WanCube();
  EXPECT_EQ(wan->id, 2);
  EXPECT_TRUE(wan->gameObject().CompareTag("2"));
  EXPECT_NEAR(wan->transform().localScale().x, g.gm().DealSize(2), 1e-3f);
  EXPECT_EQ(g.Key("wan"), 2);
  EXPECT_EQ(g.Key("usedao"), 1);
  EXPECT_EQ(g.TextOf("wanBtnCount"), "x2");
  // The bomb button while it waits asks for the bomb's video, stock or not.
  g.store().SetInt("bomb", 4);
  g.StepSeconds(1.0f);
  g.Click("bombBtn");
  EXPECT_EQ(g.Requests(55), 1);
  EXPECT_EQ(g.Key("bomb"), 4);
}

TEST(UniversalCube, MergesAsTheEqualOfACubeUpTo512AndNotWithMore) {
  struct Case {
    int value;
    bool merges;
  };
  for (const Case c : {Case{512, true}, Case{64, true}, Case{1024, false}}) {
    SCOPED_TRACE(c.value);
    Wan g;
    g.store().SetInt("wan", 1);
    CellBox& target = g.PlaceCube(c.value, {0.0f, 0.0f, -26.0f});
    const glm::vec3 where = target.transform().position();
    g.Click("wanBtn");
    g.StepSeconds(0.4f);
    g.Shoot();
    g.StepSeconds(2.5f);
    if (c.merges) {
      ASSERT_EQ(g.gm().sessionLog.merges().size(), 1u);
      const auto& m = g.gm().sessionLog.merges().front();
      EXPECT_EQ(m.value, 2 * c.value);
      EXPECT_NEAR(m.position.x, where.x, 0.5f) << "made in the cube's place";
      EXPECT_NEAR(m.position.z, where.z, 0.5f);
      EXPECT_EQ(g.CountValue(c.value), 0);
      EXPECT_EQ(g.CountValue(2 * c.value), 1);
    } else {
      EXPECT_TRUE(g.gm().sessionLog.merges().empty());
      EXPECT_EQ(g.CountValue(c.value), 1);
      EXPECT_FALSE(g.gm().overrrr || g.gm().ov) << "the universal cube never ends the game";
    }
  }
}

TEST(UniversalCube, TheRescueSeriesIsTheWaitingCubeAndTheNextFourLoads) {
  Wan g;
  g.store().SetInt("wan", 7);
  g.gm().jiujiTime = true;
  g.gm().ChangeBoxToWanNeng(true, 5);
  int universal = 0;
  for (int shot = 0; shot < 6; ++shot) {
    ASSERT_TRUE(g.StepUntil([&] { return g.gm().canShoot && (g.CubeWaits() || g.WanWaits()); }, 4.0f)) << shot;
    g.StepSeconds(0.4f);
    universal += g.WanWaits() ? 1 : 0;
    EXPECT_EQ(g.WanWaits(), shot < 5) << shot;
    g.Shoot();
    g.StepSeconds(2.2f);
  }
  EXPECT_EQ(universal, 5);
  EXPECT_FALSE(g.gm().jiujiTime);
  EXPECT_EQ(g.Key("wan"), 7) << "the series does not touch the stock";
}

TEST(UniversalCube, ALooseUniversalCubeInThePileIsNoReasonForAVideo) {
  Wan g;
  g.store().SetInt("wan", 1);
  g.store().SetInt("bomb", 1);
  g.Click("wanBtn");
  g.StepSeconds(0.4f);
  g.Shoot();  // into the empty lane: it rolls, the next cube comes
  ASSERT_TRUE(g.WaitForLauncher(3.0f));
  g.StepSeconds(1.0f);
  g.Click("bombBtn");
  EXPECT_EQ(g.Requests(55), 0);
  EXPECT_EQ(g.Key("bomb"), 0) << "the bomb took the waiting cube's place";
  EXPECT_TRUE(g.gm().BombNow);
}

}  // namespace
}  // namespace game::test
