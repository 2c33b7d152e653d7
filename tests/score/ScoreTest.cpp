// Scoring of merges in the real scene: points with the combo multiplier and the bonus skill, the running
// and best scores in the store by mode, the combo window (2 s, kept by the audio manager), the combo
// counters and texts, the prop fly-in requests, the floating score text and the continuous-merge rate.
#include "GameFixture.h"

#include "engine/runtime/GameObject.h"
#include "engine/ui/Text.h"
#include "game/app/AudioManager.h"
#include "game/app/Device.h"
#include "game/core/FloatValue.h"
#include "game/meta/MapManager.h"
#include "game/scene/GameScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace game::test {
namespace {

// A running endless game; `continuousAdd` overrides the shipped combo base (none: the shipped value).
class ScoreFixture : public ::testing::Test {
 protected:
  explicit ScoreFixture(std::optional<int> continuousAdd) {
    SceneSettings s = RepoSettings();
    if (continuousAdd) s.session.continuousAdd = *continuousAdd;
    g = std::make_unique<GameFixture>(s);
    g->StartEndless();
  }

  // One merge making `value`, as the merge rule makes it: the merged cube appears where a partner was.
  int Merge(int value) {
    const int before = g->Key("currentsource");
    CellBox& source = g->PlaceCube(2, {-8.0f + 4.0f * (n_++ % 5), 0.0f, -30.0f});
    gm().CreatNewCube(value, source.transform(), false);
    // The merged cube is not needed for scoring; keep the board from merging it on.
    for (CellBox* c : g->Cubes()) {
      if (c != gm().cellBoxNow.Get()) g->world().Destroy(c->gameObject());
    }
    return g->Key("currentsource") - before;
  }

  GameManager& gm() { return g->gm(); }
  std::string Text(const eng::Ref<eng::Text>& t) { return t.Get() ? t.Get()->text : "<none>"; }

  std::unique_ptr<GameFixture> g;
  int n_ = 0;
};

// The combo rule's own numbers are easiest to read without the base bonus.
class Score : public ScoreFixture {
 protected:
  Score() : ScoreFixture(0) {}
};

// The game as it ships: data/scene.json's combo base.
class ShippedScore : public ScoreFixture {
 protected:
  ShippedScore() : ScoreFixture(std::nullopt) {}
};

TEST_F(Score, ALoneMergeScoresItsValue) {
  EXPECT_EQ(Merge(8), 8);
  EXPECT_EQ(gm().currentSource, 8);
  EXPECT_EQ(g->Key("bestsource"), 8);
  EXPECT_EQ(Text(gm().currentSourceText), "8<size=30>分</size>");
  EXPECT_EQ(Text(gm().bestSourceText), "<color=#FFE900>最佳:8</color>");
  EXPECT_EQ(gm().lianxuCount, 0);
  EXPECT_FALSE(gm().lianxuObj.Get()->activeSelf());
}

TEST_F(Score, AQuickRowMultipliesItsComboMerges) {
  // First merge opens the window; the second is combo merge 1 (x1.005), the third combo merge 2 (x1.01).
  EXPECT_EQ(Merge(512), 512);
  g->StepFrames(10);
  EXPECT_EQ(Merge(512), 514);  // floor(514.56)
  EXPECT_TRUE(gm().lianxuObj.Get()->activeSelf());
  g->StepFrames(10);
  EXPECT_EQ(Merge(512), 517);  // floor(517.12)
  EXPECT_EQ(gm().lianxuCount, 2);
  EXPECT_EQ(gm().continuousCount, 2);
  EXPECT_EQ(gm().mixashootCount, 1);
  EXPECT_NEAR(gm().jiachengSource, 2.56f + 5.12f, 1e-3f);
  EXPECT_EQ(Text(gm().lianxuText), "2");
  EXPECT_EQ(Text(gm().addBeiSourceText), "得分 x1.01 倍");
  EXPECT_EQ(g->Key("currentsource"), 512 + 514 + 517);
  EXPECT_EQ(g->Key("bestsource"), 512 + 514 + 517);

  // The window runs out: the combo display goes, and the next merge is a lone one again.
  g->StepSeconds(2.1f);
  EXPECT_FALSE(gm().lianxuObj.Get()->activeSelf());
  EXPECT_EQ(Merge(512), 512);
  EXPECT_EQ(gm().lianxuCount, 0);
  g->StepFrames(5);
  Merge(16);
  EXPECT_EQ(gm().mixashootCount, 2);  // a second combo started
}

TEST_F(Score, MergesTwoSecondsApartBreakTheCombo) {
  Merge(32);
  g->StepFrames(128);  // exactly the 2 s window at 64 frames a second
  EXPECT_EQ(Merge(32), 32);
  EXPECT_EQ(gm().lianxuCount, 0);
  g->StepFrames(127);  // just inside it
  EXPECT_EQ(Merge(32), 32);  // floor(32 * 1.005)
  EXPECT_EQ(gm().lianxuCount, 1);
}

TEST_F(Score, TheBonusSkillMultipliesAndShowsItsExtra) {
  gm().jiacheng = 1.2f;
  EXPECT_EQ(Merge(64), 76);  // floor(76.8)
  g->StepFrames(1);
  eng::GameObject* pool = gm().floatValueTransform.Get();
  ASSERT_NE(pool, nullptr);
  ASSERT_FALSE(pool->transform().children().empty());
  FloatValue* fv = pool->transform().children().back()->gameObject().GetComponentInChildren<FloatValue>();
  ASSERT_NE(fv, nullptr);
  EXPECT_EQ(fv->valueText.Get()->text, "+64.0<size=92> +12.8</size>");
}

TEST_F(Score, LevelModeScoresNothing) {
  g->store().SetInt("currentsource", 40);
  gm().levelMode = true;
  Merge(256);
  g->StepFrames(3);
  Merge(256);
  EXPECT_EQ(g->Key("currentsource"), 40);
  EXPECT_EQ(g->Key("bestsource"), 0);
  EXPECT_EQ(gm().lianxuCount, 0);
  EXPECT_FALSE(gm().IsInvoking(GameManager::kShowFlyPropPanel));
}

TEST_F(Score, TheBestKeyFollowsTheMode) {
  g->store().SetInt("bestsource", 1000);
  gm().waterMode = true;
  Merge(128);
  EXPECT_EQ(g->Key("bestsourceHD"), 128);
  EXPECT_EQ(g->Key("bestsource"), 1000);
  EXPECT_EQ(gm().bestSource, 128);
  EXPECT_EQ(Text(gm().bestSourceText), "<color=#FF0000>最佳:128</color>");

  // Endless: the best stays while the running score is below it, and follows it once it is higher.
  gm().waterMode = false;
  g->store().SetInt("currentsource", 990);
  g->StepSeconds(2.1f);
  Merge(8);
  EXPECT_EQ(g->Key("bestsource"), 1000);
  EXPECT_EQ(gm().bestSource, 1000);
  g->StepSeconds(2.1f);
  Merge(4);
  EXPECT_EQ(g->Key("currentsource"), 1002);
  EXPECT_EQ(g->Key("bestsource"), 1002);
  EXPECT_EQ(Text(gm().bestSourceText), "<color=#FFE900>最佳:1002</color>");

  // Two-scene match: the own score goes to its own text.
  gm().matchMode = true;
  g->StepSeconds(2.1f);
  Merge(2);
  EXPECT_EQ(Text(gm().currentSelfSourceText), "1004");
}

TEST_F(Score, PointsGoToTheSceneBeingBuilt) {
  auto* map = gm().mapManager.Get()->GetComponent<MapManager>();
  ASSERT_NE(map, nullptr);
  Merge(64);
  EXPECT_EQ(g->Key("buildMap0"), 0);  // scene 1 has no build task
  map->currentSelect = 3;
  g->StepSeconds(2.1f);
  gm().jiacheng = 1.2f;
  Merge(64);
  EXPECT_EQ(g->Key("buildMap2"), 76);
  map->tiyanNow = true;  // a trial builds nothing
  g->StepSeconds(2.1f);
  Merge(64);
  EXPECT_EQ(g->Key("buildMap2"), 76);
}

TEST_F(Score, BigMergesAskForThePropFlyIn) {
  Merge(64);
  EXPECT_FALSE(gm().IsInvoking(GameManager::kShowFlyPropPanel));
  Merge(256);
  EXPECT_TRUE(gm().IsInvoking(GameManager::kShowFlyPropPanel));
  EXPECT_EQ(gm().currentFlySize, 256);
  Merge(128);  // not above the waiting one: ignored
  EXPECT_EQ(gm().currentFlySize, 256);
  Merge(512);  // above it: replaces it
  EXPECT_EQ(gm().currentFlySize, 512);
  g->StepSeconds(0.85f);
  EXPECT_FALSE(gm().IsInvoking(GameManager::kShowFlyPropPanel));
  EXPECT_EQ(gm().currentFlySize, 0);  // ran

  Merge(1024);  // at once, every time
  EXPECT_EQ(gm().currentFlySize, 1024);
  g->StepFrames(1);
  EXPECT_EQ(gm().currentFlySize, 0);

  gm().autoShoot = true;
  Merge(2048);
  EXPECT_FALSE(gm().IsInvoking(GameManager::kShowFlyPropPanel));
  EXPECT_EQ(gm().currentFlySize, 0);
}

TEST_F(Score, TheMultiplierLinePulses) {
  Merge(8);
  g->StepFrames(2);
  Merge(8);
  eng::GameObject* jump = gm().jumpTextObj.Get();
  ASSERT_NE(jump, nullptr);
  g->StepSeconds(0.15f);
  EXPECT_NEAR(jump->transform().localScale().x, 1.18f, 0.02f);
  g->StepSeconds(0.2f);
  EXPECT_FLOAT_EQ(jump->transform().localScale().x, 1.0f);
}

TEST_F(ShippedScore, ComboMergesGainTheShippedBonus) {
  ASSERT_EQ(gm().continuousAdd, 10) << "the shipped combo base changed; check the table below";
  // Multiplier of combo merge k: 1 + 10 / 100 + 0.005 k. A lone merge keeps its value.
  struct Row {
    int framesBefore, value, points, lianxuCount;
    const char* multiplierText;
  };
  const Row rows[] = {
      {0, 512, 512, 0, nullptr},               // opens the window
      {10, 512, 565, 1, "得分 x1.11 倍"},      // floor(512 * 1.105) = floor(565.76); shown rounded
      {10, 512, 568, 2, "得分 x1.11 倍"},      // floor(568.32)
      {10, 2, 2, 3, "得分 x1.12 倍"},          // floor(2.23): small cubes gain nothing yet
      {10, 1024, 1146, 4, "得分 x1.12 倍"},    // floor(1146.88)
      {130, 64, 64, 0, nullptr},               // the window (2 s) ran out: a lone merge again
  };
  int total = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.value);
    g->StepFrames(r.framesBefore);
    EXPECT_EQ(Merge(r.value), r.points);
    total += r.points;
    EXPECT_EQ(gm().lianxuCount, r.lianxuCount);
    if (r.multiplierText) {
      EXPECT_EQ(Text(gm().addBeiSourceText), r.multiplierText);
    }
  }
  EXPECT_EQ(g->Key("currentsource"), total);
  EXPECT_EQ(g->Key("bestsource"), total);
  EXPECT_EQ(gm().continuousCount, 4);
  EXPECT_EQ(gm().mixashootCount, 1);
  EXPECT_NEAR(gm().jiachengSource, 53.76f + 56.32f + 0.23f + 122.88f, 1e-2f);
}

TEST_F(ShippedScore, TheBonusSkillMultipliesTheComboBonusToo) {
  gm().jiacheng = 1.2f;
  EXPECT_EQ(Merge(64), 76);  // floor(64 * 1.2)
  g->StepFrames(5);
  EXPECT_EQ(Merge(64), 84);  // floor(64 * 1.105 * 1.2) = floor(84.864)
  auto* map = gm().mapManager.Get()->GetComponent<MapManager>();
  ASSERT_NE(map, nullptr);
  map->currentSelect = 3;
  g->StepFrames(5);
  Merge(64);  // floor(1.2 * 1.11 * 64) = floor(85.248) to the scene being built
  EXPECT_EQ(g->Key("buildMap2"), 85);
}

TEST_F(ShippedScore, MergesOfRealPlayFormACombo) {
  // Three touching pairs far apart: the merge cooldown lets them merge one after another, 0.3 s apart, all
  // inside one combo window; the order comes from the physics, so the points follow the session's log.
  g->PlaceCube(4, {-7, 0, -30});
  g->PlaceCube(4, {-7, 0, -32.3f});
  g->PlaceCube(16, {0, 0, -30});
  g->PlaceCube(16, {0, 0, -33.2f});
  g->PlaceCube(64, {7, 0, -30});
  g->PlaceCube(64, {7, 0, -34.1f});
  ASSERT_TRUE(g->StepUntil([&] { return gm().sessionLog.merges().size() >= 3; }, 3.0f));
  int expected = 0;
  int k = 0;
  for (const SessionLog::Merge& m : gm().sessionLog.merges()) {
    const float mult = k == 0 ? 1.0f : 1.0f + 10.0f / 100.0f + 0.005f * static_cast<float>(k);
    expected += static_cast<int>(mult * static_cast<float>(m.value));
    ++k;
  }
  EXPECT_EQ(g->Key("currentsource"), expected);
  EXPECT_EQ(gm().lianxuCount, 2);
}

TEST(FloatValueText, SizeByValue) {
  const std::pair<int, float> table[] = {{2, 1.0f},     {4, 1.1f},    {8, 1.1f},     {16, 1.2f},   {64, 1.2f},
                                         {128, 1.3f},   {256, 1.3f},  {512, 1.5f},   {1024, 1.6f}, {2048, 1.7f},
                                         {4096, 1.7f},  {8192, 1.8f}, {65536, 1.8f}, {3, 2.0f},    {131072, 2.0f}};
  for (const auto& [value, size] : table) EXPECT_FLOAT_EQ(FloatValue::GetSize(value), size) << value;
}

TEST(FloatValueText, GrowsShowsAndRemovesItself) {
  GameFixture g;
  g.StartEndless();
  GameManager& gm = g.gm();
  CellBox& c = g.PlaceCube(2, {0.0f, 0.0f, -30.0f});
  gm.ShowFloatValue(512, c.transform());
  eng::GameObject* pool = gm.floatValueTransform.Get();
  ASSERT_EQ(pool->transform().children().size(), 1u);
  eng::GameObject& root = pool->transform().children()[0]->gameObject();
  FloatValue* fv = root.GetComponentInChildren<FloatValue>();
  ASSERT_NE(fv, nullptr);
  EXPECT_EQ(fv->valueText.Get()->text, "+512");
  EXPECT_FLOAT_EQ(fv->sizer, 1.0f);
  // Placed over the cube's screen point, 30 pixels higher: on screen, above the lane's middle.
  const glm::vec3 p = root.transform().position();
  EXPECT_GT(p.x, 0.0f);
  EXPECT_LT(p.x, 1080.0f);
  EXPECT_GT(p.y, 30.0f);
  EXPECT_LT(p.y, 2340.0f);
  g.StepSeconds(0.45f);
  EXPECT_NEAR(fv->valueText.Get()->transform().localScale().x, 1.5f * 1.2f, 1e-3f);
  const eng::ObjectRef ref(root);
  g.StepSeconds(fv->lifeTime);
  EXPECT_FALSE(ref.Get()) << "DesSelf removes the whole floating text";
  EXPECT_TRUE(gm.floatValueTransform.Get());
}

TEST(FloatValueText, SmallScreensShowSmallerNumbers) {
  SceneSettings s = RepoSettings();
  s.screenWidth = 720;
  s.screenHeight = 1560;
  GameFixture g(s);
  g.StartEndless();
  EXPECT_TRUE(Device::instance->smallScreen);
  CellBox& c = g.PlaceCube(2, {0.0f, 0.0f, -30.0f});
  g.gm().ShowFloatValue(2, c.transform());
  g.StepSeconds(0.45f);
  FloatValue* fv = g.gm().floatValueTransform.Get()->GetComponentInChildren<FloatValue>();
  ASSERT_NE(fv, nullptr);
  EXPECT_FLOAT_EQ(fv->sizer, 0.6f);
  EXPECT_NEAR(fv->valueText.Get()->transform().localScale().x, 1.0f * 1.2f * 0.6f, 1e-3f);
}

TEST(ConRate, ComboMergesOverShotsWithoutCombos) {
  GameFixture g;
  GameManager& gm = g.gm();
  gm.continuousCount = 3;
  gm.shootCount = 10;
  gm.mixashootCount = 1;
  gm.DealConRate();
  EXPECT_FLOAT_EQ(gm.conRate, 25.0f);
  gm.continuousCount = gm.shootCount = gm.mixashootCount = 0;
  gm.DealConRate();
  EXPECT_TRUE(std::isnan(gm.conRate));  // only ever displayed
  // Recomputed at each launch.
  g.StartEndless();
  g.Shoot();
  EXPECT_FLOAT_EQ(gm.conRate, 0.0f);
}

}  // namespace
}  // namespace game::test
