// The obstacle cubes and bindings of level mode in the real scene: each built by its level code, touched by
// a numbered cube placed against it, with what must happen to the obstacle, the cube, the steps and the
// level's targets.
#include "LevelFixture.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Look.h"
#include "game/level/TargetCell.h"
#include "game/props/AddStepBox.h"
#include "game/props/CellIceBox.h"
#include "game/props/KunBangItem.h"
#include "game/props/KunBnagBox.h"
#include "game/props/WenHaoBox.h"
#include "game/props/XuanWoBox.h"

#include <gtest/gtest.h>

#include <map>

namespace game::test {
namespace {

// A numbered cube placed against `obstacle` on its +x side, its trigger reaching into it.
CellBox& Against(LevelFixture& g, const eng::GameObject& obstacle, int value) {
  const glm::vec3 at = obstacle.transform().localPosition();
  const float gap = 0.5f * (obstacle.transform().localScale().x + g.gm().DealSize(value)) + 0.02f;
  return g.PlaceCube(value, {at.x + gap, 0.0f, at.z});
}

template <class T>
T& Only(LevelFixture& g) {
  std::vector<T*> all = g.All<T>();
  EXPECT_EQ(all.size(), 1u);
  return *all.at(0);
}

// Lets the level's cubes come to rest (they grow into their size as they are placed).
void Settle(LevelFixture& g) { g.StepSeconds(1.0f); }

TEST(AddStepBox, ShowsEightThenFourThenTwoAndGrantsSixStepsInAll) {
  LevelFixture g;
  g.Play(Level("10001,8", "16x3", "5"));
  Settle(g);
  AddStepBox& box = Only<AddStepBox>(g);
  ASSERT_EQ(box.gameObject().tag(), "8");
  EXPECT_NEAR(box.transform().localScale().x, 2.725f, 1e-3f);

  // An 8 becomes a 16 (counted for the target) and the box shows 4 and grants 3.
  Against(g, box.gameObject(), 8);
  g.StepSeconds(0.4f);
  EXPECT_EQ(box.gameObject().tag(), "4");
  EXPECT_NEAR(box.transform().localScale().x, 2.275f, 1e-3f);
  EXPECT_EQ(box.gameObject().GetComponent<eng::Look>()->texture, "Obstacle/AddStep4");
  EXPECT_EQ(g.gm().stepCount, 8);
  EXPECT_EQ(g.TextOf("stepText"), "8<size=20>步</size>");
  EXPECT_EQ(g.Cell(0).count, 2);

  // A second 8 does nothing to it now.
  CellBox& second = Against(g, box.gameObject(), 8);
  g.StepSeconds(0.4f);
  EXPECT_EQ(box.gameObject().tag(), "4");
  EXPECT_EQ(g.gm().stepCount, 8);
  EXPECT_EQ(second.id, 8);
  g.world().Destroy(second.gameObject());

  // A 4 and then a 2 take it down: +2 and +1.
  Against(g, box.gameObject(), 4);
  g.StepSeconds(0.4f);
  EXPECT_EQ(box.gameObject().tag(), "2");
  EXPECT_EQ(g.gm().stepCount, 10);
  const eng::ObjectRef ref(box.gameObject());
  Against(g, box.gameObject(), 2);
  g.StepSeconds(0.4f);
  EXPECT_FALSE(ref.Get()) << "gone after its third touch";
  EXPECT_EQ(g.gm().stepCount, 11);
}

TEST(CellIceBox, CostsEveryCubeThatRunsIntoItAndBreaksAfterThreeTouches) {
  LevelFixture g;
  g.Play(Level("43000,8", "-1x1,32x1", "5"));
  Settle(g);
  CellIceBox& ice = Only<CellIceBox>(g);
  const eng::ObjectRef iceRef(ice.gameObject());

  // Two cubes within 0.05 s: both lost, one life.
  const eng::ObjectRef a(Against(g, ice.gameObject(), 4).gameObject());
  g.StepFrames(1);
  const eng::ObjectRef b(Against(g, ice.gameObject(), 2).gameObject());
  g.StepSeconds(0.4f);
  EXPECT_FALSE(a.Get());
  EXPECT_FALSE(b.Get());
  EXPECT_EQ(ice.lifeCount, 2);
  EXPECT_NEAR(ice.transform().localScale().x, 2.275f, 1e-3f);

  const eng::ObjectRef c(Against(g, ice.gameObject(), 8).gameObject());
  g.StepSeconds(0.4f);
  EXPECT_FALSE(c.Get());
  EXPECT_EQ(ice.lifeCount, 1);
  EXPECT_TRUE(g.All<KunBangItem>().empty()) << "the binding waits for the ice to break";
  Against(g, ice.gameObject(), 16);
  g.StepSeconds(0.4f);
  EXPECT_FALSE(iceRef.Get()) << "broken";
  const std::vector<KunBangItem*> loose = g.All<KunBangItem>();
  ASSERT_EQ(loose.size(), 1u) << "the bound ice frees its binding";
  EXPECT_TRUE(loose[0]->enabled());
  EXPECT_EQ(loose[0]->size, -1);
}

TEST(KunBnagBox, OpensIntoItsValueForAnyCubeThatTouchesIt) {
  struct Case {
    const char* code;
    bool bound;        // the cube it opens into carries a binding
    int counted;       // 32s still needed afterwards (of 2)
  };
  for (const Case& c : {Case{"20032,8", false, 1}, Case{"50032,8", true, 2}}) {
    SCOPED_TRACE(c.code);
    LevelFixture g;
    g.Play(Level(c.code, "32x2,16x1", "5"));
    Settle(g);
    KunBnagBox& sealed = Only<KunBnagBox>(g);
    EXPECT_EQ(sealed.gameObject().tag(), "32");
    EXPECT_EQ(sealed.gameObject().GetComponent<eng::Look>()->texture, "Obstacle/KunBnag32");
    const eng::ObjectRef hitter(Against(g, sealed.gameObject(), 4).gameObject());
    g.StepSeconds(0.4f);
    EXPECT_FALSE(hitter.Get()) << "the hitter is lost";
    ASSERT_EQ(g.CountValue(32), 1);
    CellBox* opened = nullptr;
    for (CellBox* cube : g.Cubes()) opened = cube->id == 32 ? cube : opened;
    EXPECT_EQ(opened->haveKunBang, c.bound);
    EXPECT_EQ(g.Cell(0).count, c.counted);
  }
}

TEST(BoundCube, AnEqualCubeFreesItsBindingWhichTheNextCubeCollects) {
  LevelFixture g;
  g.Play(Level("40016,8|40032,2", "-1x2,64x1", "5"));
  Settle(g);
  CellBox* bound16 = nullptr;
  CellBox* bound32 = nullptr;
  for (CellBox* cube : g.Cubes()) (cube->id == 16 ? bound16 : bound32) = cube;
  ASSERT_TRUE(bound16 && bound32 && bound16->haveKunBang && bound32->haveKunBang);

  // A 16 on the bound 32: nothing; the decoration of a bound cube never collects.
  CellBox& other = Against(g, bound32->gameObject(), 16);
  g.StepSeconds(0.6f);
  EXPECT_EQ(g.CountValue(16), 2);
  EXPECT_EQ(g.Cell(0).count, 2);
  g.world().Destroy(other.gameObject());

  // A 16 on the bound 16: both go and a loose binding jumps up.
  const eng::ObjectRef freed(bound16->gameObject());
  Against(g, bound16->gameObject(), 16);
  g.StepSeconds(0.3f);
  EXPECT_FALSE(freed.Get());
  EXPECT_EQ(g.CountValue(16), 0);
  std::vector<KunBangItem*> loose = g.All<KunBangItem>();
  ASSERT_EQ(loose.size(), 1u);
  const eng::ObjectRef item(loose[0]->gameObject());
  EXPECT_GT(loose[0]->rb.Get()->velocity().y, 3.0f) << "it jumps";
  ASSERT_TRUE(g.StepUntil([&] { return item.Get() && item->GetComponent<eng::Rigidbody>()->IsSleeping(); }, 8.0f) ||
              !item.Get());
  // Whatever numbered cube it touches collects it: the next one put against it.
  if (item.Get() && g.Cell(0).count == 2) Against(g, *item.Get(), 2);
  ASSERT_TRUE(g.StepUntil([&] { return !item.Get(); }, 2.0f));
  EXPECT_EQ(g.Cell(0).count, 1) << "one of the two bindings collected";
}

TEST(XuanWoBox, SwallowsACubeThenLetsCubesPassForTenSeconds) {
  LevelFixture g;
  g.Play(Level("10004,8", "16x1", "5"));
  Settle(g);
  XuanWoBox& vortex = Only<XuanWoBox>(g);
  const eng::ObjectRef first(Against(g, vortex.gameObject(), 8).gameObject());
  g.StepSeconds(0.4f);
  EXPECT_FALSE(first.Get()) << "swallowed";
  EXPECT_FLOAT_EQ(vortex.alpha, 0.2f);
  EXPECT_EQ(vortex.gameObject().GetComponent<eng::Look>()->material, "Obstacle_Faded");
  EXPECT_TRUE(vortex.gameObject().GetComponent<eng::Rigidbody>()->isKinematic());
  for (eng::BoxCollider* c : vortex.gameObject().GetComponents<eng::BoxCollider>()) EXPECT_FALSE(c->enabled());

  // A cube in it while it is faded passes (here: stays untouched).
  g.StepSeconds(5.0f);
  const eng::ObjectRef passing(Against(g, vortex.gameObject(), 4).gameObject());
  g.StepSeconds(0.4f);
  EXPECT_TRUE(passing.Get());
  g.world().Destroy(*passing.Get());

  g.StepSeconds(4.5f);
  EXPECT_FLOAT_EQ(vortex.alpha, 1.0f) << "solid again after 10 s";
  EXPECT_FALSE(vortex.gameObject().GetComponent<eng::Rigidbody>()->isKinematic());
  const eng::ObjectRef next(Against(g, vortex.gameObject(), 2).gameObject());
  g.StepSeconds(0.4f);
  EXPECT_FALSE(next.Get()) << "and swallows the next";
}

TEST(WenHaoBox, TurnsIntoEachValueFromTwoTo128AsLikely) {
  LevelFixture g;
  g.Play(Level("8,7", "16x1", "5"));
  std::map<int, int> made;
  constexpr int kBoxes = 7000;
  for (int i = 0; i < kBoxes; ++i) {
    eng::GameObject* o = g.world().Instantiate(g.gm().wenHaoBoxPrefab, &g.gm().shootPool->transform());
    o->transform().SetLocalPosition({0.0f, 20.0f, -20.0f});
    const std::size_t before = g.gm().sessionLog.merges().size();
    o->GetComponent<WenHaoBox>()->OnGetHitted();
    ASSERT_EQ(g.gm().sessionLog.merges().size(), before + 1) << "one cube made per question mark";
    made[g.gm().sessionLog.merges().back().value] += 1;
    // The made cube, the opened box, the flash and the floating score go; only the count matters.
    for (const eng::ObjectRef& holder : {g.gm().shootPool, g.gm().effectPool, g.gm().floatValueTransform}) {
      for (eng::Transform* t : holder->transform().children()) {
        const CellBox* cube = t->gameObject().GetComponent<CellBox>();
        if (!cube || !cube->inscene) g.world().Destroy(t->gameObject());
      }
    }
    if (i % 100 == 99) {
      g.gm().sessionLog.Clear();
      g.StepFrames(1);
    }
  }
  ASSERT_EQ(made.size(), 7u);
  for (const auto& [value, n] : made) {
    EXPECT_NEAR(static_cast<double>(n) / kBoxes, 1.0 / 7.0, 0.02) << value;
    EXPECT_TRUE(value >= 2 && value <= 128) << value;
  }
}

}  // namespace
}  // namespace game::test
