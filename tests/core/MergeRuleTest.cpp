// The merge rule with the real scene and real physics: who produces the merge, locking, the cooldown, where
// the merged cube appears, one merge per cooldown, and when a launched cube refills the launcher.
#include "GameFixture.h"

#include "engine/physics/Rigidbody.h"
#include "engine/runtime/GameObject.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

namespace game::test {
namespace {

// The pile area, well past the red line.
constexpr float kPileZ = -30.0f;

class MergeRule : public ::testing::Test {
 protected:
  MergeRule() {
    // An empty, running session without a launcher cube: cubes are placed by hand.
    g.gm().inGame = true;
    g.gm().ResetDefaultValue();
  }
  GameFixture g;
};

TEST_F(MergeRule, EqualDistanceToThePivotGivesNoMerge) {
  // Side by side, mirrored about the lane's centre line: both exactly as far from the pivot. Their solid
  // boxes are apart, their trigger volumes overlap.
  CellBox& a = g.PlaceCube(2, {-0.95f, 0, kPileZ});
  CellBox& b = g.PlaceCube(2, {0.95f, 0, kPileZ});
  g.StepSeconds(1.0f);
  EXPECT_EQ(g.CountValue(4), 0);
  EXPECT_EQ(g.CountValue(2), 2);
  EXPECT_TRUE(a.locked);
  EXPECT_TRUE(b.locked);
}

TEST_F(MergeRule, NearerCubeProducesTheMergeAtItsOwnPlace) {
  CellBox& nearer = g.PlaceCube(2, {0, 0, kPileZ});
  g.PlaceCube(2, {0, 0, kPileZ - 1.8f});
  const glm::vec3 where = nearer.transform().position();
  ASSERT_TRUE(g.StepUntil([&] { return g.CountValue(4) == 1; }, 1.0f));
  CellBox* merged = g.Cubes()[0]->id == 4 ? g.Cubes()[0] : g.Cubes().back();
  ASSERT_EQ(merged->id, 4);
  EXPECT_LT(glm::distance(merged->transform().position(), where), 0.25f);
  EXPECT_EQ(merged->gameObject().tag(), "4");
  EXPECT_TRUE(merged->canover);  // a merged cube can end the game at once
  EXPECT_FALSE(merged->newbone);
  EXPECT_EQ(g.gm().currentMax, 4);
  EXPECT_TRUE(g.gm().iscold);
  // Both partners shrink away under the "Die" label and are gone soon after.
  g.StepSeconds(0.5f);
  EXPECT_EQ(g.CountValue(2), 0);
  EXPECT_EQ(g.Cubes(true).size(), 1u);
}

TEST_F(MergeRule, FartherCubeLocksAndStaysLocked) {
  // A nearer equal cube that cannot act (like the cube waiting on the launcher): the farther cube only
  // locks itself.
  CellBox& far = g.PlaceCube(8, {0, 0, kPileZ});
  CellBox& idle = g.PlaceCube(8, {0, 0, kPileZ + 2.8f});
  idle.canCheck = false;
  g.StepSeconds(0.3f);
  EXPECT_TRUE(far.locked);
  EXPECT_EQ(g.CountValue(16), 0);

  // Its partner leaves; an equal cube beyond it that cannot act either: still no merge, far stays locked.
  g.world().Destroy(idle.gameObject());
  CellBox& beyond = g.PlaceCube(8, {0, 0, kPileZ - 2.8f});
  beyond.canCheck = false;
  g.StepSeconds(0.5f);
  EXPECT_TRUE(far.locked);
  EXPECT_EQ(g.CountValue(16), 0);

  // A nearer equal cube that can act merges with it.
  g.world().Destroy(beyond.gameObject());
  g.PlaceCube(8, {0, 0, kPileZ + 2.8f});
  EXPECT_TRUE(g.StepUntil([&] { return g.CountValue(16) == 1; }, 1.0f));
}

TEST_F(MergeRule, CooldownHoldsMergesUntilItEnds) {
  g.gm().coldtime = 1.0f;
  g.gm().currentcoidtime = 1.0f;
  g.PlaceCube(2, {-5, 0, kPileZ});
  g.PlaceCube(2, {-5, 0, kPileZ - 1.8f});
  ASSERT_TRUE(g.StepUntil([&] { return g.CountValue(4) == 1; }, 1.0f));
  const double mergedAt = g.world().clock().time;

  // A second touching pair right after the first merge waits for the cooldown.
  g.PlaceCube(16, {5, 0, kPileZ});
  g.PlaceCube(16, {5, 0, kPileZ - 3.2f});
  ASSERT_TRUE(g.StepUntil([&] { return g.CountValue(32) == 1; }, 2.0f));
  const double secondAt = g.world().clock().time;
  EXPECT_GE(secondAt - mergedAt, 0.98);
  EXPECT_LE(secondAt - mergedAt, 1.1);
}

TEST_F(MergeRule, MergedCubeCanEndTheGameAtOnceOnTheRedLine) {
  // A merge result (here without its hop, as a sealed cube opening makes one) placed on the red line: it
  // may end the game from its creation; the rule runs again as soon as the merge cooldown is over.
  const float redZ = g.gm().flashRedLine->transform().position().z;
  CellBox& source = g.PlaceCube(4, {0, 0, redZ});
  source.canCheck = false;
  source.canover = false;
  g.gm().CreatNewCube(8, source.transform(), false);
  g.world().Destroy(source.gameObject());
  CellBox* merged = g.gm().allCellBoxList.back().Get();
  ASSERT_NE(merged, nullptr);
  EXPECT_TRUE(merged->canover);
  EXPECT_TRUE(g.gm().iscold);
  g.StepSeconds(g.gm().coldtime * 0.5f);
  EXPECT_FALSE(merged->die);
  EXPECT_TRUE(g.StepUntil([&] { return merged->die; }, g.gm().coldtime + 0.1f));

  // A cube still settling there does not.
  CellBox& settling = g.PlaceCube(2, {6, 0, redZ});
  settling.canover = false;
  g.StepSeconds(0.5f);
  EXPECT_FALSE(settling.die);
}

TEST_F(MergeRule, ThreeEqualCubesInARowGiveOneMergePerCooldown) {
  g.gm().coldtime = 2.0f;
  g.gm().currentcoidtime = 2.0f;
  g.PlaceCube(2, {0, 0, kPileZ});
  g.PlaceCube(2, {0, 0, kPileZ - 1.8f});
  g.PlaceCube(2, {0, 0, kPileZ - 3.6f});
  int mostFours = 0;
  for (int i = 0; i < 64; ++i) {
    g.StepFrames(1);
    mostFours = std::max(mostFours, g.CountValue(4));
  }
  EXPECT_EQ(mostFours, 1);
  EXPECT_EQ(g.CountValue(4), 1);
  EXPECT_EQ(g.CountValue(2), 1);
}

TEST_F(MergeRule, UniversalCubeMergesUpTo512Only) {
  CellBox& wan = g.PlaceCube(2, {-5, 0, kPileZ});
  wan.iamWan = true;
  wan.gameObject().SetTag("Untagged");
  g.PlaceCube(1024, {-5, 0, kPileZ - 3.9f});
  g.StepSeconds(0.5f);
  EXPECT_EQ(g.CountValue(2048), 0);
  EXPECT_FALSE(wan.locked);

  CellBox& wan2 = g.PlaceCube(2, {6, 0, kPileZ});
  wan2.iamWan = true;
  wan2.gameObject().SetTag("Untagged");
  CellBox& big = g.PlaceCube(512, {6, 0, kPileZ - 3.6f});
  const glm::vec3 at = big.transform().position();
  ASSERT_TRUE(g.StepUntil([&] { return g.CountValue(1024) == 2; }, 1.0f));
  for (CellBox* c : g.Cubes()) {
    if (c->id != 1024 || c->transform().position().x <= 0) continue;
    EXPECT_LT(glm::distance(c->transform().position(), at), 0.5f);
  }
}

TEST_F(MergeRule, BoundCubeIsNotMerged) {
  CellBox& bound = g.PlaceCube(4, {0, 0, kPileZ - 2.3f});
  bound.haveKunBang = true;
  bound.kunbangType = 2;
  g.PlaceCube(4, {0, 0, kPileZ});
  g.StepSeconds(0.5f);
  EXPECT_EQ(g.CountValue(8), 0);
  EXPECT_EQ(g.CountValue(4), 2);
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

TEST(MergeHop, AimedHopCarriesTheMergedCubeOntoItsEqualPartner) {
  // A merge of two 4s with an 8 lying farther up the lane: with the aimed hop always chosen, the new 8
  // lands on (or against) the lying 8 and they merge into a 16.
  int landed = 0;
  for (std::uint64_t seed = 1; seed <= 4; ++seed) {
    GameFixture g(RepoSettings(), seed);
    g.gm().inGame = true;
    g.gm().ResetDefaultValue();
    g.gm().jumpRate = 100;
    g.PlaceCube(8, {0, 0, -34});
    g.PlaceCube(4, {0, 0, -24});
    g.PlaceCube(4, {0, 0, -26.3f});
    if (g.StepUntil([&] { return g.gm().currentMax == 16; }, 4.0f)) ++landed;
  }
  EXPECT_GE(landed, 2);
}

TEST(MergeHop, PlainHopLiftsTheMergedCubeAndPushesItUpTheLane) {
  GameFixture g;
  g.gm().inGame = true;
  g.gm().ResetDefaultValue();
  g.gm().jumpRate = 0;
  g.PlaceCube(4, {0, 0, -24});
  g.PlaceCube(4, {0, 0, -26.3f});
  ASSERT_TRUE(g.StepUntil([&] { return g.CountValue(8) == 1; }, 1.0f));
  CellBox* merged = nullptr;
  for (CellBox* c : g.Cubes()) merged = c->id == 8 ? c : merged;
  const glm::vec3 start = merged->transform().position();
  float highest = start.y;
  for (int i = 0; i < 40; ++i) {
    g.StepFrames(1);
    highest = std::max(highest, merged->transform().position().y);
  }
  EXPECT_GT(highest - start.y, 1.5f);
  g.StepSeconds(3.0f);
  EXPECT_LT(merged->transform().position().z, start.z - 1.0f);
}

}  // namespace
}  // namespace game::test
