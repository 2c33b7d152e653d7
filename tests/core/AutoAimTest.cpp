// The auto-aim player through the real scene and physics: which cube it aims at (line of sight by a real ray
// cast, the 50-unit reach, the side rule), when it launches, what it never launches, and whole games played
// by it.
#include "GameFixture.h"

#include "engine/physics/Rigidbody.h"
#include "engine/runtime/GameObject.h"
#include "game/core/AutoAimPlayer.h"
#include "game/scene/GameScene.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <cmath>
#include <optional>
#include <vector>

namespace game::test {
namespace {

using Kind = AutoAimPlayer::AimKind;

AutoAimPlayer& Player(GameFixture& g) {
  eng::GameObject* o = g.Find("AutoAimAI");
  EXPECT_NE(o, nullptr);
  return *o->GetComponent<AutoAimPlayer>();
}

float LauncherYaw(GameFixture& g) {
  const float y = g.gm().firePoint->transform().localEulerAngles().y;
  return y > 180.0f ? y - 360.0f : y;
}

glm::vec3 LauncherPoint(GameFixture& g) { return g.gm().firePoint->transform().position(); }

// The yaw that points a shot from the launcher at `p` (the shooting pool looks along +z, so backward is -z).
float YawAt(GameFixture& g, glm::vec3 p) { return AutoAimPlayer::AimYawToward(LauncherPoint(g), {0, 0, -1}, p); }

// A game with a cube waiting on a ready launcher and the auto player not yet on.
struct Board {
  GameFixture g;
  int value = 0;  // the waiting cube's
  Board() {
    g.StartEndless();
    value = g.gm().cellBoxNow->id;
  }
  CellBox& Same(glm::vec3 p) { return g.PlaceCube(value, p); }
  CellBox& Other(glm::vec3 p) { return g.PlaceCube(value * 2, p); }
  void Aim() {
    g.gm().autoShoot = true;
    Player(g).AutoAimAI(g.gm());
  }
};

TEST(AutoAimRule, TheLauncherYawPointsAtTheTargetWithTheSideRule) {
  const glm::vec3 from(0, 1, -6), back(0, 0, -1);
  // Straight up the lane: no turn. Left of the lane (x < 0) turns positive, right and x = 0 negative.
  EXPECT_NEAR(AutoAimPlayer::AimYawToward(from, back, {0, 1, -30}), 0.0f, 1e-4f);
  EXPECT_NEAR(AutoAimPlayer::AimYawToward(from, back, {-10, 1, -16}), 45.0f, 1e-3f);
  EXPECT_NEAR(AutoAimPlayer::AimYawToward(from, back, {10, 1, -16}), -45.0f, 1e-3f);
  // x = 0 counts as the right-hand side: the height difference alone makes the angle, and it is negative.
  const float atZero = AutoAimPlayer::AimYawToward(from, back, {0, 5, -10});
  EXPECT_NEAR(atZero, -45.0f, 1e-3f);
  EXPECT_GT(AutoAimPlayer::AimYawToward(from, back, {-0.001f, 5, -10}), 44.9f);
  // A launch along the yaw travels toward the target: the launcher fires along its backward axis.
  for (const glm::vec3 t : {glm::vec3(-7, 1, -20), glm::vec3(6, 1, -35)}) {
    const float yaw = glm::radians(AutoAimPlayer::AimYawToward(from, back, t));
    const glm::vec3 shot(-std::sin(yaw), 0, -std::cos(yaw));
    EXPECT_GT(glm::dot(glm::normalize(shot), glm::normalize(t - from)), 0.9999f);
  }
}

TEST(AutoAimSight, ARealRayDecidesWhetherATargetCanBeHit) {
  struct Case {
    const char* name;
    bool blockerInFront;  // a cube of another value halfway
    bool equalInFront;    // a cube of the waiting value halfway
    float targetZ;
    bool blocked;
  };
  const Case cases[] = {
      {"clear lane", false, false, -30, false},
      {"another value in the way", true, false, -30, true},
      {"an equal cube in the way counts as clear", false, true, -30, false},
      {"within 50 units with nothing between", false, false, -52, false},
      {"beyond 50 units with nothing between", false, false, -60, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Board b;
    // Beyond the far wall there is nothing to hit: take the wall away so that only the reach decides.
    if (c.targetZ < -40) b.g.Find("WallFar")->SetActive(false);
    if (c.blockerInFront) b.Other({0, 0, -18});
    if (c.equalInFront) b.Same({0, 0, -18});
    // At the launcher's height, so the ray runs level; it is cast before any physics step moves the cube.
    CellBox& target = b.g.PlaceCube(b.value, {0, 1.0f, c.targetZ}, false);
    EXPECT_EQ(Player(b.g).HaveBlockFoeward(b.g.gm(), target.gameObject()), c.blocked);
    if (!c.blocked) {
      EXPECT_NE(b.g.gm().hit.collider, nullptr);
    }
  }
}

TEST(AutoAimChoice, EachBoardGetsItsAim) {
  struct Case {
    const char* name;
    std::vector<std::pair<bool, glm::vec3>> cubes;  // (same value?, position)
    Kind kind;
    int chosen;  // index into cubes of the aimed cube, -1 for none
  };
  const Case cases[] = {
      // The larger-z equal cube is hidden behind another value: the visible one further up is aimed.
      {"hidden first, visible second", {{true, {2, 0, -20}}, {false, {2, 0, -12}}, {true, {-8, 0, -30}}}, Kind::Aimed, 2},
      // Both in sight: the one with the largest z, whatever the list order.
      {"largest z first", {{true, {-6, 0, -36}}, {true, {5, 0, -22}}}, Kind::Aimed, 1},
      {"the right-hand side turns negative", {{true, {7, 0, -26}}}, Kind::Aimed, 0},
      {"the left-hand side turns positive", {{true, {-7, 0, -26}}}, Kind::Aimed, 0},
      // Every equal cube hidden: beside the last one (smallest z).
      {"all hidden", {{true, {-3, 0, -24}}, {true, {3, 0, -34}}, {false, {-1.5f, 0, -13}}, {false, {1.5f, 0, -13}}},
       Kind::Beside, 1},
      {"no equal cube", {{false, {0, 0, -25}}, {false, {-5, 0, -30}}}, Kind::Random, -1},
      {"empty board", {}, Kind::Kept, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Board b;
    b.g.gm().firePoint->transform().SetLocalEulerAngles({0, 7, 0});
    std::vector<CellBox*> placed;
    for (const auto& [same, p] : c.cubes) placed.push_back(same ? &b.Same(p) : &b.Other(p));
    b.Aim();
    const AutoAimPlayer& player = Player(b.g);
    EXPECT_EQ(AutoAimPlayer::NameOf(player.lastAim().kind), AutoAimPlayer::NameOf(c.kind));
    const float yaw = LauncherYaw(b.g);
    switch (c.kind) {
      case Kind::Aimed: {
        const glm::vec3 p = placed[static_cast<std::size_t>(c.chosen)]->transform().position();
        EXPECT_EQ(b.g.gm().cellBoxSelect.Get(), placed[static_cast<std::size_t>(c.chosen)]);
        EXPECT_NEAR(yaw, YawAt(b.g, p), 1e-3f);
        EXPECT_EQ(yaw > 0, p.x < 0);
        break;
      }
      case Kind::Beside: {
        const glm::vec3 p = placed[static_cast<std::size_t>(c.chosen)]->transform().position();
        const float aimed = YawAt(b.g, p);
        const float r = std::abs(aimed) - std::abs(yaw);  // degrees moved toward straight ahead
        EXPECT_GE(r, 2.4f - 1e-3f);
        EXPECT_LE(r, 3.5f + 1e-3f);
        EXPECT_EQ(yaw > 0, aimed > 0);
        EXPECT_FALSE(b.g.gm().cellBoxSelect);
        break;
      }
      case Kind::Random:
        EXPECT_GE(yaw, -12.5f);
        EXPECT_LE(yaw, 12.5f);
        EXPECT_FALSE(b.g.gm().cellBoxSelect);
        break;
      default:
        EXPECT_NEAR(yaw, 7.0f, 1e-3f);
        break;
    }
    // Candidates are the cubes of the waiting value, sorted by z, largest first.
    int same = 0;
    for (const auto& cube : c.cubes) same += cube.first ? 1 : 0;
    ASSERT_EQ(b.g.gm().okTargetList.size(), static_cast<std::size_t>(same));
    for (std::size_t i = 1; i < b.g.gm().okTargetList.size(); ++i) {
      EXPECT_GE(b.g.gm().okTargetList[i - 1]->transform().position().z,
                b.g.gm().okTargetList[i]->transform().position().z);
    }
    // The waiting cube's own tilt is the launcher's business, not the auto player's.
    EXPECT_NEAR(b.g.gm().BoxNow->transform().localEulerAngles().y, 0.0f, 1e-3f);
  }
}

TEST(AutoAimChoice, DestroyedCubesAreSkippedAndDropped) {
  Board b;
  CellBox& gone = b.Same({-4, 0, -30});
  CellBox& kept = b.Same({4, 0, -26});
  b.g.world().Destroy(gone.gameObject());
  b.Aim();
  EXPECT_EQ(b.g.gm().cellBoxSelect.Get(), &kept);
  for (const auto& ref : b.g.gm().allCellBoxList) EXPECT_TRUE(ref);
}

TEST(AutoAimTiming, ALaunchFollowsEachReadyCubeAfterTheAimTime) {
  GameFixture g;
  const float aimTime = g.gm().aIAimTime;
  g.gm().autoShoot = true;
  GameScene::StartEndless(g.gm());
  // First load at 0.5 s, ready 0.01 s later, launched aIAimTime after that.
  g.StepSeconds(0.5f + aimTime - 0.05f);
  EXPECT_EQ(g.gm().shootCount, 0);
  EXPECT_TRUE(g.gm().aimLine->activeSelf());  // shown while the auto player aims
  g.StepSeconds(0.1f);
  EXPECT_EQ(g.gm().shootCount, 1);
  EXPECT_FALSE(g.gm().aimLine->activeSelf());
  // It keeps going by itself.
  g.StepSeconds(20.0f);
  EXPECT_GE(g.gm().shootCount, 5);
  EXPECT_EQ(Player(g).launches(), g.gm().shootCount);
}

TEST(AutoAimTiming, TheDemoLaunchesAtOnceThenTwentyTimesSlower) {
  GameFixture g;
  const float aimTime = g.gm().aIAimTime;
  GameScene::StartEndless(g.gm());
  g.gm().StartAIPlay();  // before the start's own first load is due
  EXPECT_TRUE(g.gm().aiplay);
  EXPECT_TRUE(g.gm().autoShoot);
  EXPECT_EQ(g.gm().shootCount, 1);
  // The start's pending first load does not put a second cube on the launcher.
  g.StepSeconds(3.0f);
  EXPECT_LE(g.gm().firePoint2->transform().children().size(), 1u);
  // The next cube comes with the first one's first contact (within its 2 s timer) and waits 20 x aIAimTime.
  g.StepSeconds(20.0f * aimTime - 3.0f);
  EXPECT_EQ(g.gm().shootCount, 1);
  g.StepSeconds(3.5f);
  EXPECT_EQ(g.gm().shootCount, 2);
  g.gm().StopAIPlay();
  EXPECT_FALSE(g.gm().aiplay);
  EXPECT_FALSE(g.gm().autoShoot);
}

// The demo's loop: its game ends with a board clear and StartAIPlay a second later; the next demo game
// starts after the clear, from a fresh session, so that it can end again.
TEST(AutoAimTiming, AfterADemoGameEndsTheNextOneStartsFreshOnceTheBoardIsClear) {
  GameFixture g;
  g.StartEndless();
  GameManager& gm = g.gm();
  for (int i = 0; i < 40; ++i) g.PlaceCube(2 << (i % 5), {-8.0f + 4.0f * static_cast<float>(i % 5), 0, -20.0f - 0.6f * static_cast<float>(i)});
  gm.StartAIPlay();
  // What the end of a demo game leaves: the end's flags, the score, a clear of 40 cubes at 0.04 s each.
  gm.ov = gm.overrrr = gm.lockToSuccess = true;
  gm.life = 0;
  gm.currentSource = 700;
  gm.autoShoot = false;
  gm.DestroyPart(true, 0.04f);
  g.StepSeconds(1.0f);
  gm.StartAIPlay();
  EXPECT_EQ(gm.shootCount, 1);  // not yet: the clear is still under way
  ASSERT_TRUE(g.StepUntil([&] { return !gm.sweeping(); }, 5.0f));
  g.StepSeconds(0.2f);
  EXPECT_FALSE(gm.ov || gm.overrrr || gm.lockToSuccess);
  EXPECT_EQ(gm.life, 1);
  EXPECT_EQ(gm.currentSource, 0);
  EXPECT_EQ(gm.shootCount, 1);  // the new game's first shot
  EXPECT_TRUE(gm.aiplay && gm.autoShoot);
  EXPECT_EQ(g.Cubes().size(), 1u);  // it survived the clear
}

// A launch pending from an earlier aim does nothing once the game no longer wants it.
TEST(AutoAimTiming, APendingLaunchLapsesWhenTheGameMovesOn) {
  struct Case {
    const char* name;
    void (*change)(GameFixture&);
  };
  const Case cases[] = {
      {"switched off", [](GameFixture& g) { g.gm().autoShoot = false; }},
      {"launcher locked (a revive offer, the results)", [](GameFixture& g) { g.gm().canShoot = false; }},
      {"restart", [](GameFixture& g) { g.gm().ResetLevel(false, true); g.gm().autoShoot = false; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameFixture g;
    g.StartEndless();
    g.gm().autoShoot = true;
    Player(g).AutoAimAI(g.gm());
    ASSERT_TRUE(Player(g).IsInvoking(AutoAimPlayer::kLinkReleaseToShoot));
    c.change(g);
    g.StepSeconds(g.gm().aIAimTime + 1.0f);
    EXPECT_EQ(g.gm().shootCount, 0);
  }
}

// A universal cube or bomb on the launcher is the player's to shoot.
TEST(AutoAimTiming, AUniversalCubeOrBombIsNeverAimedOrLaunched) {
  for (bool bomb : {false, true}) {
    SCOPED_TRACE(bomb ? "bomb" : "universal cube");
    GameFixture g;
    g.gm().autoShoot = true;
    GameScene::StartEndless(g.gm());
    ASSERT_TRUE(g.WaitForLauncher());
    AutoAimPlayer& player = Player(g);
    const int aims = player.aims();
    ASSERT_TRUE(player.IsInvoking(AutoAimPlayer::kLinkReleaseToShoot));
    // What swapping the waiting cube for a prop does: the cube goes, the prop waits in the holder.
    GameManager& gm = g.gm();
    g.world().Destroy(*gm.BoxNow);
    CellBox* prop = gm.MakeCube(2, gm.firePoint2->transform());
    ASSERT_NE(prop, nullptr);
    prop->gameObject().GetComponent<eng::Rigidbody>()->SetIsKinematic(true);
    (bomb ? gm.BombNow : gm.WanNow) = prop->gameObject().ref();
    (bomb ? gm.currentBoxisBomb : gm.currentBoxisWan) = true;
    gm.SetCanShoot();
    gm.AutoShootPrepare();  // switching the auto player on again does not launch it either
    g.StepSeconds(gm.aIAimTime + 2.0f);
    EXPECT_EQ(player.aims(), aims);
    EXPECT_EQ(prop->transform().parent(), &gm.firePoint2->transform());
    EXPECT_FALSE(prop->canCheck);
  }
}

// Whole games played by the auto player: it merges, the score rises, and every cube stays in the lane.
TEST(AutoAimPlay, AMinuteOfAutoPlayMerges) {
  const SceneSettings s = RepoSettings();
  for (std::uint64_t seed : {1u, 5u}) {
    SCOPED_TRACE(seed);
    GameFixture g(s, seed);
    g.gm().autoShoot = true;
    GameScene::StartEndless(g.gm());
    int lastScore = 0;
    for (int i = 0; i < 6; ++i) {
      g.StepSeconds(10.0f);
      EXPECT_GE(g.gm().currentSource, lastScore);
      lastScore = g.gm().currentSource;
      for (CellBox* c : g.Cubes(true)) {
        const glm::vec3 p = c->transform().position();
        EXPECT_LT(std::abs(p.x), s.lane.halfWidth);
        EXPECT_GT(p.z, s.lane.farZ);
        EXPECT_LT(p.z, s.lane.backZ);
      }
    }
    EXPECT_GE(g.gm().shootCount, 20);
    EXPECT_GT(g.gm().sessionLog.merges().size(), 5u);
    EXPECT_GT(g.gm().currentSource, 0);
    EXPECT_GT(Player(g).aimsOf(Kind::Aimed), Player(g).aims() / 3);
  }
}

}  // namespace
}  // namespace game::test
