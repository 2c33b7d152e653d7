// Targets, steps and tips of level mode: counting made cubes and collected bindings against the target
// cells, the first-time tips in their order (and the success they hold back), the tip's lock of the
// launcher and its bubble variants, and the out-of-steps rule.
#include "LevelFixture.h"

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Text.h"
#include "game/app/EffectManagerFly.h"
#include "game/level/HighLightTarget.h"
#include "game/level/TargetCell.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game::test {
namespace {

bool Active(const eng::ObjectRef& o) { return o.Get() && o.Get()->activeInHierarchy(); }

std::string CountText(TargetCell& cell) { return cell.countText.Get()->text; }

TEST(Targets, EachMadeCubeCountsOnceItsIconHasLanded) {
  LevelFixture g;
  g.Play(Level("8,1", "32x2,16x1", "9"));
  TargetCell& cell = g.Cell(0);
  eng::Transform& where = g.Cubes().front()->transform();
  EXPECT_EQ(CountText(cell), "x2");
  g.gm().DealIfTargetSize(32, where);
  EXPECT_EQ(cell.count, 1) << "counted at once";
  g.StepSeconds(0.3f);
  EXPECT_EQ(CountText(cell), "x2") << "shown when the icon lands";
  EXPECT_EQ(EffectManagerFly::Instance(g.world()).flyingItems(), 1);
  ASSERT_TRUE(g.StepUntil([&] { return CountText(cell) == "x1"; }, 3.0f));
  g.gm().DealIfTargetSize(32, where);
  ASSERT_TRUE(g.StepUntil([&] { return CountText(cell).empty(); }, 3.0f));
  EXPECT_TRUE(Active(cell.right)) << "the tick";
  g.gm().DealIfTargetSize(32, where);
  g.StepSeconds(3.0f);
  EXPECT_EQ(cell.count, 0) << "a third 32 changes nothing";
  EXPECT_EQ(EffectManagerFly::Instance(g.world()).flyingItems(), 0) << "and flies nothing";
  EXPECT_FALSE(g.gm().lockToSuccess) << "16x1 is still to make";
  // A value no target names, and items, count for nothing.
  g.gm().DealIfTargetSize(64, where);
  g.gm().DealIfTargetSize(-1, where);
  EXPECT_EQ(g.Cell(1).count, 1);
  g.gm().DealIfTargetSize(16, where);
  EXPECT_TRUE(g.gm().lockToSuccess) << "every target met: the success is under way";
  EXPECT_TRUE(g.gm().levelsuccess);
}

TEST(Tips, FirstTimeTipsComeInOrderAndHoldTheSuccessUntilTheLastIsClosed) {
  LevelFixture g;
  g.SeenTips(false);
  g.Play(Level("8,1", "16x1", "9"));
  HighLightTarget& tip = g.tip();
  g.gm().DealIfTargetSize(16, g.Cubes().front()->transform());

  const std::vector<std::string> expected{"太厉害了！达成一个目标。", "完成所有目标即可通关呦~", "剩余步数越多，奖励越丰厚呦~"};
  for (const std::string& text : expected) {
    SCOPED_TRACE(text);
    ASSERT_TRUE(tip.showing());
    EXPECT_EQ(tip.tip(), text);
    EXPECT_TRUE(g.gm().holdon);
    EXPECT_FALSE(g.gm().lockToSuccess) << "held back";
    EXPECT_FALSE(g.gm().canShoot);
    // The close button shows 0.5 s after the tip.
    g.StepSeconds(0.4f);
    EXPECT_FALSE(Active(g.gm().tipCloseBtn));
    g.StepSeconds(0.2f);
    ASSERT_TRUE(Active(g.gm().tipCloseBtn));
    tip.OnClose();
  }
  EXPECT_FALSE(tip.showing());
  EXPECT_TRUE(g.gm().lockToSuccess) << "the last close starts the success";
  EXPECT_TRUE(g.gm().levelsuccess);
  EXPECT_FALSE(g.gm().holdon);
  for (const char* key : {"wcmb1", "wcmb2", "sybs"}) EXPECT_EQ(g.Key(key), 1) << key;
}

TEST(Tips, AnOpenTipKeepsTheLauncherLockedAndItsCloseGivesItBack) {
  LevelFixture g;
  g.SeenTips(false);
  g.store().SetInt("wcmb2", 1);
  g.store().SetInt("sybs", 1);
  g.Play(Level("8,1", "16x2", "9"));
  g.gm().DealIfTargetSize(16, g.Cubes().front()->transform());
  g.gm().DealIfTargetSize(16, g.Cubes().front()->transform());
  ASSERT_TRUE(g.tip().showing());
  const int shots = g.gm().shootCount;
  g.StepSeconds(0.6f);
  g.Shoot();
  EXPECT_EQ(g.gm().shootCount, shots) << "a touch while a tip is open shoots nothing";
  g.tip().OnClose();
  EXPECT_TRUE(g.gm().canShoot);
  EXPECT_TRUE(g.gm().lockToSuccess);
}

TEST(Tips, TheBubbleVariantFollowsTheQuarterOfTheScreenItPointsInto) {
  struct Case {
    float x;  // of the width
    int variant;
  };
  const Case cases[] = {{0.05f, 0}, {0.15f, 0}, {0.2f, 1}, {0.35f, 1}, {0.5f, 2}, {0.75f, 2}, {0.76f, 3}, {0.9f, 3}};
  for (const Case& c : cases) EXPECT_EQ(HighLightTarget::DealIndex({c.x * 1080.0f, 900.0f}, 1080.0f), c.variant) << c.x;

  LevelFixture g;
  g.Play(Level("8,1", "16x1", "9"));
  const eng::Camera& cam = *g.gm().cam.Get();
  for (const Case& c : {Case{0.5f, 2}, Case{0.9f, 3}}) {
    SCOPED_TRACE(c.x);
    // A point of the lane that the camera shows at x = c.x of the width.
    const glm::vec2 screen(c.x * static_cast<float>(eng::Screen::Size().x), 0.7f * static_cast<float>(eng::Screen::Size().y));
    const glm::vec3 at = cam.ScreenToWorldPoint({screen.x, screen.y, 40.0f});
    eng::GameObject& anchor = g.world().CreateObject("anchor");
    anchor.transform().SetPosition(at);
    g.tip().OutSetTip(anchor.transform(), "tip", true);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Active(g.tip().tups[static_cast<std::size_t>(i)]), i == c.variant) << i;
    EXPECT_EQ(g.tip().texts[static_cast<std::size_t>(c.variant)].Get()->text, "tip");
    g.tip().OnClose();
  }
}

// The out-of-steps check watches the same-scene match's container, as the game always has, so a level with
// no steps left fails 1.7 s after its last shot unless its targets are met before.
TEST(Steps, TheLastShotLeavesOnePointSevenSecondsToMeetTheTargets) {
  for (float mergeAfter : {1.0f, 2.0f}) {
    SCOPED_TRACE(mergeAfter);
    LevelFixture g;
    g.Play(Level("2,1", "16x1", "1"));
    g.ShootYaw(28.0f);  // into the far right, away from the level's cube
    const double shot = g.world().clock().unscaledTime;
    EXPECT_EQ(g.gm().stepCount, 0);
    EXPECT_EQ(g.TextOf("stepText"), "0<size=20>步</size>");
    g.StepSeconds(0.6f);
    EXPECT_FALSE(g.gm().BoxNow && g.gm().BoxNow->transform().parent() == &g.gm().firePoint2->transform())
        << "no cube without steps";
    g.StepUntil([&] { return g.world().clock().unscaledTime - shot >= mergeAfter; }, 3.0f);
    if (mergeAfter < 1.5f) {
      // Two 8s meet and make the 16.
      g.PlaceCube(8, {-4.0f, 0.0f, -28.0f});
      g.PlaceCube(8, {-4.0f + g.gm().DealSize(8) + 0.02f, 0.0f, -28.0f});
      g.StepSeconds(2.0f);
      EXPECT_TRUE(g.gm().levelsuccess) << "in time";
      EXPECT_FALSE(g.gm().levelfailed);
      EXPECT_FALSE(Active(g.gm().levelFailedPanel));
    } else {
      EXPECT_TRUE(g.gm().levelfailed) << "too late";
      EXPECT_TRUE(Active(g.gm().levelFailedPanel));
      EXPECT_EQ(g.world().clock().timeScale, 0.0f) << "the game stands still behind the offer";
      g.gm().DealIfTargetSize(16, g.Cubes().front()->transform());
      EXPECT_FALSE(g.gm().levelsuccess);
    }
  }
}

TEST(Steps, TheFailurePanelOpensOnePointTwoSecondsAfterTheCheck) {
  LevelFixture g;
  g.Play(Level("2,1", "16x1", "1"));
  g.ShootYaw(28.0f);
  const double shot = g.world().clock().unscaledTime;
  ASSERT_TRUE(g.StepUntil([&] { return g.gm().levelfailed; }, 3.0f));
  EXPECT_NEAR(g.world().clock().unscaledTime - shot, 1.7, 0.05);
  EXPECT_TRUE(Active(g.gm().levelFailedPanel));
}

}  // namespace
}  // namespace game::test
