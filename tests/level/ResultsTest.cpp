// What follows a decided level: the rewards and their counting lines, the multiplier needle, the advance
// of the level number, the step offers of a failed level, try again, the key jumps, and leaving while a
// result is still on its way.
#include "LevelFixture.h"

#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "game/app/ModeManager.h"
#include "game/level/LevelResults.h"
#include "game/app/RotateSelectGet.h"

#include <gtest/gtest.h>

#include <set>

namespace game::test {
namespace {

bool Active(const eng::ObjectRef& o) { return o.Get() && o.Get()->activeInHierarchy(); }

// Three small levels, each won by one 16.
std::vector<LvData> Table() {
  return {Level("2,1", "16x1", "9"), Level("4,1", "16x1", "9"), Level("2,1", "16x1", "9")};
}

// Wins the level being played with `stepsLeft` steps left; steps until the success panel is up.
void Win(LevelFixture& g, int stepsLeft) {
  g.gm().stepCount = stepsLeft;
  g.gm().DealIfTargetSize(16, g.Cubes().front()->transform());
  ASSERT_TRUE(g.StepUntil([&] { return Active(g.gm().levelSuccessPanel); }, 3.0f));
}

void Click(LevelFixture& g, const char* button) {
  eng::GameObject* o = g.world().Find(button);
  ASSERT_TRUE(o && o->activeInHierarchy()) << button;
  o->GetComponent<eng::Button>()->Click();
}

// Fails the level being played: its last step used, the offer panel up.
void Fail(LevelFixture& g) {
  g.gm().stepCount = 1;
  g.ShootYaw(28.0f);
  ASSERT_TRUE(g.StepUntil([&] { return Active(g.gm().levelFailedPanel); }, 3.0f));
}

TEST(LevelSuccess, PaysThePassAndTwentyAStepLeftAndCountsBothLinesUp) {
  struct Case {
    int stepsLeft;
    int paid;
    const char* stepLine;
    const char* total;
  };
  for (const Case& c : {Case{7, 290, "x140", "x290"}, Case{0, 150, "x0", "x150"}}) {
    SCOPED_TRACE(c.stepsLeft);
    LevelFixture g;
    g.Play(Table());
    const int gold = g.Key("gold");
    Win(g, c.stepsLeft);
    EXPECT_EQ(g.Key("gold"), gold + c.paid) << "paid when the panel opens";
    ASSERT_TRUE(g.StepUntil([&] { return g.gm().dealBtnGold; }, 3.0f));
    EXPECT_FALSE(Active(g.gm().levelSuccessOtherbtn)) << "the plain button waits 1.2 s";
    EXPECT_EQ(g.TextOf("levelStepGoldText"), c.stepLine);
    EXPECT_EQ(g.TextOf("levelGoldText"), "x150") << "the line ends on what was paid";
    EXPECT_EQ(g.TextOf("levelAllGoldText"), c.total);
    EXPECT_EQ(g.gm().btnGolds, c.paid);
    EXPECT_EQ(g.TextOf("goldTextInLevel"), std::to_string(gold + c.paid));
    // The needle swings: the button offers the total times 1, 2, 3 or 4.
    std::set<int> offers;
    for (int i = 0; i < 200; ++i) {
      g.StepFrames(1);
      offers.insert(g.gm().giveg);
      EXPECT_EQ(g.TextOf("btnsSHowText"), "额外+" + std::to_string(g.gm().giveg));
    }
    EXPECT_EQ(offers, (std::set<int>{c.paid, 2 * c.paid, 3 * c.paid, 4 * c.paid}));
    EXPECT_TRUE(Active(g.gm().levelSuccessOtherbtn));
  }
}

TEST(LevelSuccess, TheNeedlesAngleGivesTheMultiplier) {
  struct Case {
    float z;
    int times;
  };
  const Case cases[] = {{357.1f, 4}, {359.9f, 4}, {0.0f, 4}, {2.8f, 4}, {2.9f, 3}, {8.8f, 3}, {8.9f, 2}, {14.2f, 2},
                        {14.3f, 1}, {20.0f, 1}, {300.0f, 1}, {340.0f, 1}, {345.5f, 1}, {345.6f, 2}, {351.1f, 2},
                        {351.2f, 3}, {357.0f, 3}};
  for (const Case& c : cases) EXPECT_EQ(LevelResults::DealHowMuchTimes(c.z), c.times) << c.z;
  // It swings from -20 to +20 and back at 30 degrees a second.
  EXPECT_FLOAT_EQ(RotateSelectGet::AngleAt(0.0), -20.0f);
  EXPECT_FLOAT_EQ(RotateSelectGet::AngleAt(2.0 / 3.0), 0.0f);
  EXPECT_FLOAT_EQ(RotateSelectGet::AngleAt(4.0 / 3.0), 20.0f);
  EXPECT_FLOAT_EQ(RotateSelectGet::AngleAt(2.0), 0.0f);
  EXPECT_FLOAT_EQ(RotateSelectGet::AngleAt(8.0 / 3.0), -20.0f);
}

TEST(LevelSuccess, TakingTheMultiplierShowsItPaysItsVideoAndStartsTheNextLevel) {
  LevelFixture g;
  g.Play(Table());
  Win(g, 3);
  ASSERT_TRUE(g.StepUntil([&] { return g.gm().dealBtnGold; }, 3.0f));
  g.StepFrames(10);
  g.results().OnSelectGetGold();
  g.results().OnSelectGetGold();  // a second press changes nothing
  const int offer = g.gm().giveg;
  const int times = offer / g.gm().btnGolds;
  EXPECT_EQ(g.TextOf("levelEndText"), "额外获得x" + std::to_string(times) + "倍金币,共" + std::to_string(offer) + "枚.");
  g.StepFrames(20);
  EXPECT_EQ(g.gm().giveg, offer) << "the needle has stopped";
  EXPECT_EQ(g.Key("mlevel"), 2);
  const int gold = g.Key("gold");
  ASSERT_TRUE(g.StepUntil([&] { return !Active(g.gm().levelSuccessPanel); }, 3.0f));
  EXPECT_EQ(g.TextOf("levelText"), "第2关");
  // The video's reward comes after the next level has started.
  g.gm().AdBackAddGold();
  EXPECT_EQ(g.Key("gold"), gold + offer);
}

TEST(LevelSuccess, TheLevelNumberAdvancesAndTheLastLevelReplays) {
  struct Case {
    int level;
    int next;
    int iospj;
  };
  for (const Case& c : {Case{1, 2, 0}, Case{3, 3, 0}}) {
    LevelFixture g;
    g.Play(Table(), c.level);
    Win(g, 0);
    EXPECT_EQ(g.Key("mlevel"), c.next);
    EXPECT_EQ(g.Key("iospj"), c.iospj);
    g.results().Level_NextLevel();
    EXPECT_FALSE(Active(g.gm().levelSuccessPanel));
    EXPECT_EQ(g.TextOf("levelText"), "第" + std::to_string(c.next) + "关");
    EXPECT_TRUE(g.WaitForLauncher());
  }
  // Passing level 3 (of more) reaches level 4, which turns on the restart interstitial once.
  std::vector<LvData> four = Table();
  four.push_back(Level("4,1", "16x1", "9"));
  LevelFixture g;
  g.Play(four, 3);
  Win(g, 0);
  EXPECT_EQ(g.Key("mlevel"), 4);
  EXPECT_EQ(g.Key("iospj"), 1);
}

TEST(LevelFailed, OffersStepsForAVideoOrForGoldThenTheFinalPanel) {
  LevelFixture g;
  g.Play(Table());
  Fail(g);
  EXPECT_EQ(g.world().clock().timeScale, 0.0f);

  // 1199 gold: the gold offer does nothing.
  g.store().SetInt("gold", 1199);
  g.results().Level_More5StepsGold();
  EXPECT_TRUE(Active(g.gm().levelFailedPanel));
  EXPECT_EQ(g.Key("gold"), 1199);
  // 1200: all of it, for 5 steps, and the game goes on.
  g.store().SetInt("gold", 1200);
  const int used = g.Key("usegold");
  g.results().Level_More5StepsGold();
  EXPECT_FALSE(Active(g.gm().levelFailedPanel));
  EXPECT_EQ(g.Key("gold"), 0);
  EXPECT_EQ(g.Key("usegold"), used + 1200);
  EXPECT_EQ(g.gm().stepCount, 5);
  EXPECT_EQ(g.world().clock().timeScale, 1.0f);
  EXPECT_FALSE(g.gm().levelfailed);
  EXPECT_TRUE(g.WaitForLauncher()) << "a cube for the new steps";
  EXPECT_EQ(g.TextOf("stepText"), "5<size=20>步</size>");

  // Out again: the video gives 8 (its reward comes through the controller, as the ad routes it).
  Fail(g);
  g.gm().More5StepsAdBack();
  EXPECT_EQ(g.gm().stepCount, 8);
  EXPECT_EQ(g.world().clock().timeScale, 1.0f);
  EXPECT_TRUE(g.WaitForLauncher());
  g.gm().More5StepsAdBack();  // a late second reward gives nothing
  EXPECT_EQ(g.gm().stepCount, 8);

  // Out once more, the offer closed: the final panel; try again replays the level.
  Fail(g);
  g.results().OnCloseLewvFailed();
  EXPECT_FALSE(Active(g.gm().levelFailedPanel));
  EXPECT_TRUE(Active(g.gm().levelFailedPanelReal));
  EXPECT_EQ(g.world().clock().timeScale, 0.0f);
  g.results().Level_TryAgain();
  EXPECT_FALSE(Active(g.gm().levelFailedPanelReal));
  EXPECT_EQ(g.world().clock().timeScale, 1.0f);
  EXPECT_EQ(g.Key("mlevel"), 1);
  EXPECT_EQ(g.gm().stepCount, 9);
  EXPECT_FALSE(g.gm().levelfailed);
  EXPECT_TRUE(g.WaitForLauncher());
}

TEST(LevelKeys, AAndDJumpALevelAndWrapAround) {
  struct Case {
    int from;
    eng::Key key;
    int to;
  };
  for (const Case& c : {Case{3, eng::Key::D, 1}, Case{1, eng::Key::A, 3}, Case{2, eng::Key::A, 1}, Case{2, eng::Key::D, 3}}) {
    LevelFixture g;
    g.Play(Table(), c.from);
    eng::InputSystem::Of(g.world()).PushKey(c.key, true);
    g.StepFrames(1);
    eng::InputSystem::Of(g.world()).PushKey(c.key, false);
    g.StepFrames(1);
    EXPECT_EQ(g.Key("mlevel"), c.to);
    EXPECT_EQ(g.TextOf("levelText"), "第" + std::to_string(c.to) + "关");
    EXPECT_TRUE(g.WaitForLauncher());
  }
}

// The menu's exits as the player takes them: the pause panel's menu button while the win's 1.7 s or the
// failure's 1.2 s still run, the success panel's menu button while the multiplier's 2.5 s run, and the
// final failure panel's.
TEST(LevelExit, TheMenuButtonsLeaveWhatWaitsBehindAndKeepTheWin) {
  using Exit = void (ModeManager::*)();
  for (const Exit exit : {&ModeManager::OnBackMenu, &ModeManager::OnBackMenuWhenOver}) {
    LevelFixture g;
    g.Play(Table());
    const int gold = g.Key("gold");
    g.gm().DealIfTargetSize(16, g.Cubes().front()->transform());
    g.StepSeconds(0.5f);
    (g.mode().*exit)();
    g.StepSeconds(3.0f);
    EXPECT_EQ(g.mode().screen(), "menu");
    EXPECT_FALSE(Active(g.gm().levelSuccessPanel)) << "no panel over the menu";
    EXPECT_EQ(g.Key("gold"), gold + 150 + 9 * 20) << "paid once";
    EXPECT_EQ(g.Key("mlevel"), 2);
  }
  {
    LevelFixture g;
    g.Play(Table());
    g.gm().stepCount = 1;
    g.ShootYaw(28.0f);
    g.StepSeconds(1.0f);
    g.mode().OnBackMenu();
    g.StepSeconds(2.0f);
    EXPECT_FALSE(Active(g.gm().levelFailedPanel));
    EXPECT_FALSE(g.gm().levelfailed);
    EXPECT_EQ(g.world().clock().timeScale, 1.0f);
  }
  {
    LevelFixture g;
    g.Play(Table());
    Win(g, 2);
    ASSERT_TRUE(g.StepUntil([&] { return g.gm().dealBtnGold; }, 3.0f));
    g.results().OnSelectGetGold();
    g.StepSeconds(1.0f);
    Click(g, "SuccessMenuBtn");
    g.StepSeconds(3.0f);
    EXPECT_EQ(g.mode().screen(), "menu");
    EXPECT_FALSE(Active(g.gm().levelSuccessPanel));
    EXPECT_TRUE(g.Cubes().empty()) << "the next level is not started behind the menu";
  }
  {
    LevelFixture g;
    g.Play(Table());
    Fail(g);
    g.results().OnCloseLewvFailed();
    Click(g, "FailedMenuBtn");
    g.StepSeconds(2.0f);
    EXPECT_EQ(g.mode().screen(), "menu");
    EXPECT_FALSE(Active(g.gm().levelFailedPanelReal));
    EXPECT_EQ(g.world().clock().timeScale, 1.0f);
    EXPECT_EQ(g.Key("mlevel"), 1);
  }
}

TEST(LevelExit, AWinOnItsWayIsPaidWhenThePlayerLeavesAndAKeyJumpDropsIt) {
  {
    LevelFixture g;
    g.Play(Table());
    const int gold = g.Key("gold");
    g.gm().DealIfTargetSize(16, g.Cubes().front()->transform());
    g.StepSeconds(0.5f);
    g.gm().ClearSceneWhenBackToMenu();  // the menu button, within the 1.7 s
    EXPECT_EQ(g.Key("gold"), gold + 150 + 9 * 20);
    EXPECT_EQ(g.Key("mlevel"), 2);
    g.StepSeconds(2.0f);
    EXPECT_FALSE(Active(g.gm().levelSuccessPanel)) << "no panel over the menu";
    EXPECT_EQ(g.Key("gold"), gold + 150 + 9 * 20) << "paid once";
  }
  {
    LevelFixture g;
    g.Play(Table());
    const int gold = g.Key("gold");
    g.gm().DealIfTargetSize(16, g.Cubes().front()->transform());
    g.StepSeconds(0.5f);
    g.results().AdminJumpLevel(false);
    g.StepSeconds(2.0f);
    EXPECT_EQ(g.Key("gold"), gold) << "the jump drops the win";
    EXPECT_EQ(g.Key("mlevel"), 2) << "one level on, by the jump alone";
    EXPECT_FALSE(Active(g.gm().levelSuccessPanel));
  }
  {
    LevelFixture g;
    g.Play(Table());
    g.gm().stepCount = 1;
    g.ShootYaw(28.0f);
    g.StepSeconds(1.0f);
    g.gm().ClearSceneWhenBackToMenu();  // while the failure waits
    g.StepSeconds(2.0f);
    EXPECT_FALSE(Active(g.gm().levelFailedPanel));
    EXPECT_EQ(g.world().clock().timeScale, 1.0f);
  }
}

}  // namespace
}  // namespace game::test
