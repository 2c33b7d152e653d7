// The projectile mode: its opening volley of 50 cubes from the sweeping nozzle, counted down on the
// instruction line; the volley's cubes lying inert until they all wake at once; and every way out of the
// session stopping the volley where it stands.
#include "GameFixture.h"

#include "engine/physics/Rigidbody.h"
#include "engine/runtime/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/app/AdFunctionScript.h"
#include "game/app/UIManager.h"
#include "game/core/AutoAimPlayer.h"
#include "game/core/SessionPart.h"
#include "game/core/WaterFrie.h"
#include "game/core/WaterMode.h"
#include "game/meta/Prefs.h"
#include "game/scene/GameScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace game::test {
namespace {

WaterMode& Volley(GameFixture& g) { return *g.world().Find("WaterMode")->GetComponent<WaterMode>(); }
eng::GameObject& Nozzle(GameFixture& g) { return *g.gm().waterFrie.Get(); }
std::string Bottom(GameFixture& g) { return g.gm().buttomText->text; }

// Steps until the volley has fired `shots` (at most 10 s).
bool StepToShot(GameFixture& g, int shots) {
  return g.StepUntil([&] { return Volley(g).shotsFired() >= shots; }, 10.0f);
}

TEST(Volley, CountsFiftyShotsDownFrom49To0InAboutSixPointSevenSeconds) {
  GameFixture g;
  auto& gm = g.gm();
  g.StartWater();
  const double start = g.world().clock().time;
  EXPECT_EQ(gm.waterCount, 50);
  EXPECT_TRUE(gm.waterMode);
  EXPECT_FALSE(gm.nextTextObj->activeSelf());
  EXPECT_TRUE(Nozzle(g).activeSelf()) << "the nozzle comes up for the warm-up";
  const float speed = Nozzle(g).GetComponent<WaterFrie>()->speed;
  EXPECT_GE(speed, 20.0f);
  EXPECT_LE(speed, 50.0f);

  // The lines the player reads, in order, and whether anything could be aimed, paused or shot meanwhile.
  std::vector<std::string> lines;
  bool sawVolley = false;
  double playAt = 0.0;
  while (g.world().clock().time - start < 10.0) {
    g.StepFrames(1);
    if (lines.empty() || lines.back() != Bottom(g)) lines.push_back(Bottom(g));
    sawVolley = sawVolley || gm.startwater;
    if (sawVolley && !gm.startwater) {
      playAt = g.world().clock().time;
      break;
    }
    if (gm.startwater) {
      EXPECT_FALSE(gm.quitBtn->activeSelf());
    }
  }
  ASSERT_GT(playAt, 0.0) << "the volley never ended";

  std::vector<std::string> expected;
  for (int left = 49; left >= 0; --left) expected.push_back("剩余(" + std::to_string(left) + "/50)");
  expected.push_back("");
  expected.push_back("按住并左右滑动来瞄准");
  // The first line is the start's empty one, before the first shot.
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "");
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()), expected);
  EXPECT_EQ(gm.shootCount, 50);
  EXPECT_EQ(gm.shootCountText->text, "已发射50次");

  // 0.5 + 0.53 + 49 x 0.08 + 0.05 + 0.2 + 1.5 s, each of its 104 waits rounded up to a whole frame.
  const double nominal = 0.5 + 0.53 + 49 * 0.08 + 0.05 + 0.2 + 1.5;
  EXPECT_GE(playAt - start, nominal - 1e-6);
  EXPECT_LE(playAt - start, nominal + 104.0 / 64.0);

  // Play: the player's cube on the launcher, the preview's label and the quit button back, the nozzle gone.
  EXPECT_TRUE(g.WaitForLauncher(0.5f));
  EXPECT_FALSE(gm.cellBoxNow->waterbox);
  EXPECT_TRUE(gm.nextTextObj->activeSelf());
  EXPECT_TRUE(gm.quitBtn->activeSelf());
  g.StepSeconds(0.5f);
  EXPECT_FALSE(Nozzle(g).activeSelf());
  EXPECT_EQ(Volley(g).phase(), WaterMode::Phase::Play);
}

TEST(Volley, ItsCubesAreInertUntilTheWakeUpThenEqualOnesMergeOnePerCooldown) {
  GameFixture g;
  auto& gm = g.gm();
  g.StartWater();
  ASSERT_TRUE(g.StepUntil([&] { return Volley(g).phase() == WaterMode::Phase::WakeUp; }, 10.0f));
  // Fifty cubes in a heap at the far end, many of them equal and touching, and not one merge.
  EXPECT_TRUE(gm.sessionLog.merges().empty());
  EXPECT_EQ(gm.allCellBoxList.size(), 50u);
  for (const auto& ref : gm.allCellBoxList) {
    const CellBox* c = ref.Get();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->waterbox);
    EXPECT_FALSE(c->canCheck);
  }
  EXPECT_EQ(gm.times, 51) << "volley cubes never load the next one";

  ASSERT_TRUE(g.StepUntil([&] { return Volley(g).woken(); }, 1.0f));
  const double wokeAt = g.world().clock().time;
  g.StepSeconds(3.0f);
  const auto& merges = gm.sessionLog.merges();
  ASSERT_GE(merges.size(), 3u) << "the heap's equal neighbours merge once awake";
  EXPECT_LT(merges.front().time - wokeAt, 0.1) << "in a burst right after the wake-up";
  for (std::size_t i = 1; i < merges.size(); ++i) {
    EXPECT_GE(merges[i].time - merges[i - 1].time, gm.coldtime - 1.0 / 64.0) << "merge " << i;
  }
}

TEST(Volley, ACubeOnTheRedLineEndsTheGameOnlyOnceItWoke) {
  GameFixture g;
  auto& gm = g.gm();
  g.StartWater();
  ASSERT_TRUE(StepToShot(g, 1));
  g.StepFrames(3);  // its push is spent
  // The first volley cube, put down across the red line at the side of the lane, at rest.
  CellBox& cube = *gm.allCellBoxList.front().Get();
  eng::tween::Kill(cube.gameObject().ref());
  cube.transform().SetLocalScale(gm.DealSize(cube.id));
  const float redZ = gm.flashRedLine->transform().position().z;
  cube.transform().SetPosition({-8.0f, gm.DealSize(cube.id) * 0.5f, redZ});
  cube.transform().SetEulerAngles({-90.0f, 0.0f, 0.0f});
  auto* body = cube.gameObject().GetComponent<eng::Rigidbody>();
  body->SetVelocity(glm::vec3(0.0f));
  body->SetAngularVelocity(glm::vec3(0.0f));

  ASSERT_TRUE(g.StepUntil([&] { return Volley(g).woken(); }, 10.0f));
  EXPECT_FALSE(cube.die) << "asleep on the red line through the whole volley";
  EXPECT_FALSE(gm.ov);
  g.StepSeconds(WaterMode::kSettle - 0.1f);
  EXPECT_FALSE(cube.die) << "still settling";
  EXPECT_TRUE(g.StepUntil([&] { return cube.die; }, 0.5f)) << "a woken, settled cube on the line ends the game";
  EXPECT_TRUE(gm.ov) << "the crossing is handled: the revive offer";
}

TEST(Volley, NeitherPauseNorTheAutoPlayerDuringItAndTheGameEndsWithItsOwnResults) {
  GameFixture g;
  auto& gm = g.gm();
  UIManager& ui = *gm.uIManager;
  g.store().SetInt("bestsource", 5000);
  g.StartWater();
  ASSERT_TRUE(StepToShot(g, 10));
  ui.ShowPause();
  ui.OutOpenAI();
  g.StepFrames(2);
  EXPECT_FALSE(ui.pauseOpen());
  EXPECT_FALSE(gm.autoShoot);
  ASSERT_TRUE(g.StepUntil([&] { return Volley(g).phase() == WaterMode::Phase::Play; }, 10.0f));
  ASSERT_TRUE(g.WaitForLauncher(1.0f));
  ui.ShowPause();
  EXPECT_TRUE(ui.pauseOpen()) << "play has begun";
  ui.ClosePause();
  g.StepSeconds(0.5f);

  // The game ends for good: its score in crimson, its best under its own key.
  const int score = gm.currentSource;
  gm.life = 0;
  g.PlaceCube(2, {0.0f, 0.0f, gm.flashRedLine->transform().position().z});
  ASSERT_TRUE(g.StepUntil([&] { return gm.overrrr; }, 1.0f));
  const std::string& line = gm.gameOverSText->text;
  const std::string head = "<color=#DC143C>", tail = "</color><color=black><size=45>分</size></color>";
  ASSERT_EQ(line.rfind(head, 0), 0u) << line;
  ASSERT_GT(line.size(), head.size() + tail.size());
  EXPECT_EQ(line.substr(line.size() - tail.size()), tail);
  const int shown = std::stoi(line.substr(head.size(), line.size() - head.size() - tail.size()));
  EXPECT_GE(shown, score);
  EXPECT_GE(g.Key("bestsourceHD"), shown);
  EXPECT_EQ(g.Key("bestsource"), 5000);
  EXPECT_TRUE(g.StepUntil([&] { return ui.gameOverOpen(); }, 2.0f));
}

struct Exit {
  const char* name;
  std::function<void(GameManager&)> run;
  bool newVolley;  // the exit starts another projectile game
};

const Exit kExits[] = {
    {"restart from the pause panel", [](GameManager& gm) { gm.ResetLevel(false, false); }, true},
    {"restart from the results", [](GameManager& gm) { gm.ResetLevel(true, false); }, true},
    {"projectile start", [](GameManager& gm) { GameScene::StartWater(gm); }, true},
    {"endless start", [](GameManager& gm) { GameScene::StartEndless(gm); }, false},
    {"leaving to the menu",
     [](GameManager& gm) {
       gm.ClearSceneWhenBackToMenu();
       gm.inGame = false;  // as the menu does
     },
     false},
};

TEST(Volley, EveryExitStopsItWhereItStands) {
  for (const Exit& exit : kExits) {
    for (const char* when : {"warm-up", "volley", "wake-up"}) {
      SCOPED_TRACE(std::string(exit.name) + " during the " + when);
      GameFixture g;
      auto& gm = g.gm();
      g.StartWater();
      if (std::string(when) == "volley") {
        ASSERT_TRUE(StepToShot(g, 20));
      }
      if (std::string(when) == "wake-up") {
        ASSERT_TRUE(g.StepUntil([&] { return Volley(g).woken(); }, 10.0f));
      }
      const int shots = gm.shootCount;
      exit.run(gm);
      const bool menu = !gm.inGame;
      EXPECT_FALSE(gm.startwater);
      EXPECT_TRUE(gm.nextTextObj->activeSelf() || exit.newVolley);

      g.StepSeconds(10.0f);
      if (exit.newVolley) {
        // One whole volley of the new game, nothing of the old one's left: its first shots counted from 0.
        EXPECT_EQ(Volley(g).phase(), WaterMode::Phase::Play);
        EXPECT_EQ(gm.shootCount, 50);
        EXPECT_EQ(Volley(g).shotsFired(), 50);
      } else {
        EXPECT_EQ(Volley(g).phase(), WaterMode::Phase::Off);
        EXPECT_FALSE(gm.startwater);
        EXPECT_FALSE(Nozzle(g).activeSelf());
        EXPECT_TRUE(gm.nextTextObj->activeSelf());
        EXPECT_NE(Bottom(g).rfind("剩余", 0), 0u) << Bottom(g);
        // Not one more shot; behind the menu the lane is empty.
        EXPECT_EQ(gm.shootCount, menu ? shots : 0);
        if (menu) {
          EXPECT_TRUE(g.Cubes(true).empty());
        }
        EXPECT_LE(gm.firePoint2->transform().childCount(), 1u);
      }
    }
  }
}

TEST(Volley, AnAutoPlayerLeftOnSitsItOutAndPlaysAfterIt) {
  GameFixture g;
  auto& gm = g.gm();
  const auto* player = g.world().Find("AutoAimAI")->GetComponent<AutoAimPlayer>();
  g.StartWater();
  gm.autoShoot = true;
  ASSERT_TRUE(g.StepUntil([&] { return Volley(g).phase() == WaterMode::Phase::Play; }, 10.0f));
  EXPECT_EQ(player->aims(), 0) << "no volley cube is aimed";
  EXPECT_EQ(gm.shootCount, 50);
  ASSERT_TRUE(g.StepUntil([&] { return gm.shootCount > 50; }, 3.0f)) << "the auto player takes the first cube";
  EXPECT_GE(player->aims(), 1);
}

// Holds play back as the opening skill panel does, until the test lets it start.
class HoldingPart : public eng::Component, public SessionPart {
 public:
  bool TakesOverStart(GameManager&) override { return true; }
};

TEST(Volley, AFailedSkillVideoStartsItOnceAndOnlyWithoutAVideo) {
  GameFixture g;
  auto& gm = g.gm();
  gm.hooks.Add(g.world().CreateObject("Skills").AddComponent<HoldingPart>());
  Prefs::SetInt("jiesuo5", 3);
  g.StartWater();
  g.StepSeconds(1.0f);
  EXPECT_EQ(Volley(g).phase(), WaterMode::Phase::Off) << "the skill panel holds play back";

  AdFunctionScript::Instance->neterror = false;
  gm.CaeckAdErrorWaterMode();  // the video is on its way: its reward starts play
  g.StepSeconds(1.0f);
  EXPECT_EQ(Volley(g).phase(), WaterMode::Phase::Off);

  AdFunctionScript::Instance->neterror = true;
  gm.CaeckAdErrorWaterMode();
  EXPECT_EQ(Volley(g).phase(), WaterMode::Phase::WarmUp);
  EXPECT_FALSE(gm.nextTextObj->activeSelf());
  g.StepSeconds(0.2f);
  gm.CaeckAdErrorWaterMode();  // a second start while the warm-up leaves the lane empty
  ASSERT_TRUE(StepToShot(g, 10));
  gm.CaeckAdErrorWaterMode();
  g.StepSeconds(10.0f);
  EXPECT_EQ(gm.shootCount, 50) << "one volley";
  EXPECT_EQ(gm.firePoint2->transform().childCount(), 1u) << "one cube for the player";
}

TEST(Volley, TheModeCountsItsOwnBestInRedFromZero) {
  GameFixture g;
  auto& gm = g.gm();
  Prefs::SetInt("bestsource", 900);
  Prefs::SetInt("bestsourceHD", 500);
  g.StartWater();
  EXPECT_EQ(gm.currentSource, 0);
  EXPECT_EQ(gm.bestSource, 500);
  EXPECT_EQ(gm.bestSourceText->text, "<color=#FF0000>最佳:500</color>");
  EXPECT_EQ(gm.currentSourceText->text, "0<size=30>分</size>");

  g.StartEndless();
  EXPECT_EQ(gm.bestSourceText->text, "<color=#FFE900>最佳:900</color>");
}

TEST(WaterFrie, SweepsToEachEndAndTurnsRound) {
  struct Case {
    float y;
    bool add;
    float dt;
    float y2;
    bool add2;
  };
  // max 30, speed 40 degrees per second.
  const Case cases[] = {
      {0.0f, true, 0.25f, 10.0f, true},     // on its way up
      {25.0f, true, 0.25f, 30.0f, false},   // reaches +max: stops there and turns
      {-25.0f, false, 0.25f, -30.0f, true}, // reaches -max
      {30.0f, false, 0.5f, 10.0f, false},   // on its way down
  };
  GameFixture g;
  WaterFrie& n = *Nozzle(g).GetComponent<WaterFrie>();
  n.max = 30.0f;
  n.speed = 40.0f;
  for (const Case& c : cases) {
    n.y = c.y;
    n.add = c.add;
    n.Sweep(c.dt);
    EXPECT_FLOAT_EQ(n.y, c.y2) << c.y << " " << c.add;
    EXPECT_EQ(n.add, c.add2) << c.y << " " << c.add;
    EXPECT_NEAR(n.transform().localEulerAngles().y, c.y2 < 0 ? c.y2 + 360.0f : c.y2, 1e-3f);
  }
}

}  // namespace
}  // namespace game::test
