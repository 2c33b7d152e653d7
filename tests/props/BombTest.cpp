// The bomb: its button (what it spends, when it does nothing), the bomb on the launcher and in flight, and
// the blast: exactly the numbered objects of the lane inside its box go, without a score or an obstacle's
// reaction; the next cube comes at the bomb's first contact, or at the explosion of a bomb that only rolled.
#include "PropsFixture.h"

#include "engine/physics/Rigidbody.h"
#include "engine/runtime/GameObject.h"
#include "game/core/CellBox.h"
#include "game/props/CellBomb.h"
#include "game/props/KunBnagBox.h"

#include <gtest/gtest.h>

#include <cmath>

namespace game::test {
namespace {

class Bombs : public PropsGame {
 public:
  Bombs() { StartEndless(); }
  CellBomb* Bomb() {
    eng::GameObject* o = gm().BombNow.Get();
    return o ? o->GetComponent<CellBomb>() : nullptr;
  }
  int Loads() { return static_cast<int>(gm().sessionLog.loads().size()); }
};

TEST(BombButton, ASixteenWaitingMakesWayForABombAndThePressIsSpentOnce) {
  Bombs g;
  g.store().SetInt("bomb", 2);
  g.WaitWith(16);
  eng::GameObject* sixteen = g.gm().BoxNow.Get();
  ASSERT_NE(sixteen, nullptr);
  g.Click("bombBtn");
  g.StepFrames(1);
  EXPECT_FALSE(g.gm().BoxNow) << "the 16 went";
  EXPECT_EQ(g.CountValue(16), 0);
  ASSERT_NE(g.Bomb(), nullptr);
  EXPECT_EQ(g.gm().BombNow->transform().parent(), &g.gm().firePoint->transform());
  EXPECT_EQ(g.Key("bomb"), 1);
  EXPECT_EQ(g.Key("usedao"), 1);
  EXPECT_EQ(g.TextOf("bombBtnCount"), "x1");
  g.StepSeconds(0.4f);
  EXPECT_NEAR(g.gm().BombNow->transform().localScale().x, 4.0f, 1e-3f);

  // Within the second's cool-down, and after it with the bomb already waiting: nothing more is spent.
  g.Click("bombBtn");
  EXPECT_EQ(g.Key("bomb"), 1);
  g.StepSeconds(0.8f);
  g.Click("bombBtn");
  EXPECT_EQ(g.Key("bomb"), 1);
  EXPECT_EQ(g.Requests(55), 0) << "a stock left is no reason for a video";
}

TEST(BombButton, APressWhileTheShotFliesSpendsNothingAndLeavesTheCube) {
  Bombs g;
  g.store().SetInt("bomb", 2);
  g.Shoot();
  g.StepSeconds(0.6f);  // the finger's half second is over; the cube still rolls up the empty lane
  ASSERT_FALSE(g.CubeWaits());
  const int flying = static_cast<int>(g.Cubes().size());
  g.Click("bombBtn");
  g.StepFrames(2);
  EXPECT_EQ(g.Key("bomb"), 2);
  EXPECT_EQ(static_cast<int>(g.Cubes().size()), flying);
  EXPECT_FALSE(g.gm().BombNow);
}

TEST(BombButton, DoesNothingWhileTheGameIsDecidedOrAnOfferIsOpen) {
  struct Case {
    const char* name;
    void (*set)(Bombs&);
  };
  const Case cases[] = {
      {"the red line crossed", [](Bombs& g) { g.gm().ov = true; }},
      {"the game over", [](Bombs& g) { g.gm().overrrr = true; }},
      {"the revive card", [](Bombs& g) { g.props().over = true; }},
      {"the launch-pool offer", [](Bombs& g) { g.props().on2048 = true; }},
      {"the auto player", [](Bombs& g) { g.gm().autoShoot = true; }},
      {"the finger down", [](Bombs& g) { g.gm().canskill = false; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bombs g;
    g.store().SetInt("bomb", 1);
    c.set(g);
    g.Click("bombBtn");
    g.StepFrames(1);
    EXPECT_EQ(g.Key("bomb"), 1);
    EXPECT_TRUE(g.CubeWaits());
    EXPECT_EQ(g.Requests(55), 0);
  }
}

TEST(Bomb, AWaitingBombTouchingACubeStaysAndAShotOneGoesOffOnce) {
  Bombs g;
  g.store().SetInt("bomb", 1);
  g.Click("bombBtn");
  g.StepSeconds(0.4f);
  // A cube pushed back to the launcher lies against the waiting bomb: nothing happens.
  CellBox& near = g.PlaceCube(4, {0.0f, 0.0f, -7.6f});
  g.StepSeconds(0.5f);
  ASSERT_NE(g.Bomb(), nullptr);
  EXPECT_FALSE(g.Bomb()->exploded());
  EXPECT_FALSE(near.die);
  g.gm().DoSmallDestroy(near.gameObject(), 0.0f);
  g.StepSeconds(0.1f);

  const eng::ObjectRef wall = g.PlaceCube(64, {0.0f, 0.0f, -22.0f}).gameObject().ref();
  const int loads = g.Loads();
  g.Shoot();
  ASSERT_TRUE(g.StepUntil([&] { return !g.Bomb() || g.Bomb()->exploded(); }, 3.0f));
  EXPECT_EQ(g.Loads(), loads + 1) << "the first contact loads the next cube";
  EXPECT_TRUE(g.Bomb()->locked);
  g.StepSeconds(0.4f);
  EXPECT_FALSE(g.gm().BombNow) << "the bomb goes 0.25 s after its explosion";
  EXPECT_FALSE(wall.Get()) << "the cube it hit went";
  EXPECT_EQ(g.Loads(), loads + 1) << "one cube loaded for one bomb";
  EXPECT_TRUE(g.CubeWaits());
  EXPECT_EQ(g.gm().currentSource, 0) << "a blast scores nothing";
}

TEST(Bomb, ABombThatOnlyRollsGoesOffAtThreeSecondsAndACubeWaitsAfter) {
  Bombs g;
  g.store().SetInt("bomb", 1);
  g.Click("bombBtn");
  g.StepSeconds(0.4f);
  g.Shoot();
  const double shot = g.world().clock().time;
  ASSERT_TRUE(g.StepUntil([&] { return !g.Bomb() || g.Bomb()->exploded(); }, 4.0f));
  EXPECT_NEAR(g.world().clock().time - shot, 3.0, 0.05);
  EXPECT_TRUE(g.Bomb()->die);
  EXPECT_TRUE(g.WaitForLauncher(0.5f)) << "the explosion loaded the next cube";
  g.StepSeconds(1.0f);
  EXPECT_EQ(g.gm().sessionLog.loads().size(), 2u);
}

// The blast in a placed pile: a bomb set off at a known place over objects in and out of its box, laid out
// so that none of them touches another.
TEST(Bomb, TheBlastTakesExactlyTheNumberedObjectsOfTheLaneInsideItsBox) {
  Bombs g;
  const glm::vec3 at(0.0f, 4.0f, -26.0f);  // the box: x -5 ... 5, y 0 ... 8, z -31 ... -21
  auto place = [&](int value, float x, float z) { return g.PlaceCube(value, {x, 0.0f, z}).gameObject().ref(); };
  const std::vector<eng::ObjectRef> inside = {place(2, -3.5f, -22.5f), place(4, 3.5f, -22.5f),
                                              place(8, 3.5f, -29.5f), place(2, -3.5f, -29.5f)};
  // Outside: their boxes stay clear of the blast's.
  const std::vector<eng::ObjectRef> outside = {place(2, 8.0f, -26.0f), place(16, 0.0f, -18.5f),
                                               place(32, 0.0f, -35.0f)};
  // Obstacles of a level inside the box: they go without their reaction.
  eng::GameObject* pool = g.gm().shootPool.Get();
  eng::GameObject* steps = g.world().Instantiate(g.gm().addStepBoxPrefab, &pool->transform());
  steps->transform().SetLocalPosition({-1.0f, 1.4f, -26.0f});
  eng::GameObject* sealed = g.world().Instantiate(g.gm().kunBnagBoxPrefab, &pool->transform());
  sealed->transform().SetLocalPosition({2.5f, 1.6f, -26.0f});
  sealed->GetComponent<KunBnagBox>()->InitBox(16);
  const eng::ObjectRef stepsRef = steps->ref(), sealedRef = sealed->ref();
  g.StepSeconds(0.5f);
  const int stepsBefore = g.gm().stepCount;
  const std::size_t mergesBefore = g.gm().sessionLog.merges().size();

  g.gm().LoadBomb();
  eng::GameObject* bomb = g.gm().BombNow.Get();
  bomb->transform().SetParent(&pool->transform(), false);
  bomb->transform().SetLocalPosition(at);
  bomb->transform().SetLocalScale(4.0f);
  bomb->GetComponent<CellBomb>()->canCheck = true;
  g.StepFrames(1);
  bomb->GetComponent<CellBomb>()->AutoBomb();
  g.StepSeconds(0.5f);

  for (const eng::ObjectRef& c : inside) EXPECT_FALSE(c.Get()) << "inside";
  for (const eng::ObjectRef& c : outside) {
    ASSERT_TRUE(c.Get()) << "outside";
    EXPECT_FALSE(c->GetComponent<CellBox>()->die);
  }
  EXPECT_FALSE(stepsRef.Get());
  EXPECT_FALSE(sealedRef.Get());
  EXPECT_EQ(g.gm().stepCount, stepsBefore) << "the add-steps cube gave no steps";
  EXPECT_EQ(g.gm().sessionLog.merges().size(), mergesBefore) << "the sealed cube made no cube";
  EXPECT_EQ(g.gm().currentSource, 0);
  EXPECT_TRUE(g.CubeWaits()) << "the cube on the launcher is not in the lane";
}

TEST(Bomb, NumberedLabelsAreTheEighteenValues) {
  for (const char* yes : {"2", "4", "1024", "65536", "131072", "262144"}) EXPECT_TRUE(CellBomb::IsNumbered(yes)) << yes;
  for (const char* no : {"", "1", "3", "0", "02", "524288", "Die", "Bomb", "Untagged", "-2", "16 "}) {
    EXPECT_FALSE(CellBomb::IsNumbered(no)) << no;
  }
}

}  // namespace
}  // namespace game::test
