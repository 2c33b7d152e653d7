// The five ways back to the menu, each from a game in the state a player leaves it in: every one returns
// a clean menu (no cube, delayed call, panel or HUD text of the last game; the camera back on the menu;
// the menu taking presses), runs its own steps (the interstitial, the room left, the level label), and the
// next game starts as the first did.
#include "MatchFixture.h"
#include "MenuFixture.h"

#include "engine/runtime/GameObject.h"
#include "engine/ui/Text.h"
#include "game/app/AdFunctionScript.h"
#include "game/app/UIManager.h"
#include "game/props/PropManager.h"
#include "game/scene/SessionReport.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace game::test {
namespace {

bool Shown(const eng::ObjectRef& o) { return o.Get() && o.Get()->activeInHierarchy(); }

int Children(const eng::ObjectRef& o) {
  int n = 0;
  if (const eng::GameObject* p = o.Get()) {
    for (const eng::Transform* c : p->transform().children()) n += c->gameObject().destroyed() ? 0 : 1;
  }
  return n;
}

void ExpectCleanMenu(MenuGame& g) {
  ASSERT_TRUE(g.WaitForMenu()) << g.mode().screen();
  g.StepSeconds(1.0f);  // the rest step too
  GameManager& gm = g.gm();
  EXPECT_FALSE(gm.inGame);
  EXPECT_EQ(g.mode().mode(), "");
  for (const eng::ObjectRef* holder : {&gm.shootPool, &gm.firePoint2, &gm.nextPosition, &gm.effectPool}) {
    EXPECT_EQ(Children(*holder), 0) << holder->Get()->name();
  }
  for (const eng::Ref<CellBox>& cube : gm.allCellBoxList) EXPECT_FALSE(cube) << "a cube of the last game lives";
  EXPECT_FALSE(gm.IsInvoking()) << "a delayed call of the last game";
  EXPECT_FALSE(gm.autoShoot);
  EXPECT_FALSE(Shown(gm.aimLine));
  EXPECT_FALSE(Shown(g.mode().ingameUI));
  EXPECT_FALSE(Shown(g.mode().cam2));
  EXPECT_FLOAT_EQ(g.world().clock().timeScale, 1.0f);
  const nlohmann::json r = SessionReport::Build(g.world(), gm, &g.store(), "menu");
  EXPECT_EQ(r["modes"]["screen"], "menu");
  EXPECT_EQ(r["modes"]["menuInteractable"], true);
  EXPECT_EQ(r["modes"]["pending"], (nlohmann::json{{"start", false}, {"cameraStep", false}, {"BackUI", false},
                                                    {"backRest", false}, {"BackRestMatch", false}}));
  for (const auto& [panel, open] : r["ui"]["panels"].items()) EXPECT_FALSE(open.get<bool>()) << panel;
  EXPECT_EQ(r["props"]["cardShown"], false);
  EXPECT_EQ(r["props"]["skills"]["panelOpen"], false);
  // Nothing of the game's screens is on the screen.
  for (const char* text : {"currentSourceText", "bestSourceText", "shootCountText", "buttomText", "nextTextObj",
                           "gameOverSText", "btnText"}) {
    EXPECT_FALSE(r["texts"].contains(text)) << text << ": " << r["texts"].dump();
  }
  EXPECT_TRUE(r["texts"].contains("goldText"));
}

// A crossing with no revive left: the results open 1.6 s later.
void LoseTheGame(MenuGame& g) {
  g.gm().life = 0;
  g.PlaceCube(2, {0.0f, 0.0f, g.gm().flashRedLine->transform().position().z});
  ASSERT_TRUE(g.StepUntil([&] { return g.gm().uIManager->gameOverOpen(); }, 4.0f));
}

struct Exit {
  const char* name;
  std::function<void(MenuGame&)> play;   // into the game and to the moment the player leaves
  std::function<void(MenuGame&)> leave;
};

const Exit kExits[] = {
    {"pause menu button",
     [](MenuGame& g) {
       g.EnterEndless();
       g.Shoot();
       g.StepSeconds(0.3f);
       ASSERT_TRUE(g.Tap("PauseBtn"));
     },
     [](MenuGame& g) { ASSERT_TRUE(g.Tap("BackMenuBtn")); }},
    {"pause menu button with the AI on and a merge flying",
     [](MenuGame& g) {
       g.EnterEndless();
       g.PlaceCube(8, {-4.0f, 0.0f, -30.0f});
       g.PlaceCube(8, {-4.0f, 0.0f, -31.8f});
       ASSERT_TRUE(g.Tap("aiBtn"));
       g.StepSeconds(0.25f);
       ASSERT_TRUE(g.Tap("PauseBtn"));
     },
     [](MenuGame& g) { ASSERT_TRUE(g.Tap("BackMenuBtn")); }},
    {"results menu button",
     [](MenuGame& g) {
       g.EnterEndless();
       LoseTheGame(g);
     },
     [](MenuGame& g) { ASSERT_TRUE(g.Tap("OverMenuBtn")); }},
    {"during the camera's move in",
     [](MenuGame& g) {
       g.mode().NewStartBtn(1);
       g.StepSeconds(0.4f);
     },
     [](MenuGame& g) { g.mode().OnBackMenu(); }},
    {"two-scene match over", [](MenuGame& g) { g.mode().OnStartNormal_MatchMode(); g.StepSeconds(2.0f); },
     [](MenuGame& g) { g.mode().OnBackMenuWhenMatch_Over(); }},
    {"two-scene match left through quit", [](MenuGame& g) { g.mode().OnStartNormal_MatchMode(); g.StepSeconds(2.0f); },
     [](MenuGame& g) {
       g.mode().quit = true;
       g.StepFrames(1);
     }},
    {"two-scene match given up", [](MenuGame& g) { g.mode().OnStartNormal_MatchMode(); g.StepSeconds(2.0f); },
     [](MenuGame& g) { g.mode().QuitMatchRoom(); }},
    {"same-scene match left", [](MenuGame& g) { g.mode().OnStartNormal_MatchMode2(); g.StepSeconds(2.0f); },
     [](MenuGame& g) { g.mode().QuitSameMatchRoom(); }},
};

TEST(MenuExit, EveryExitReturnsACleanMenuAndTheNextGameStartsFresh) {
  for (const Exit& exit : kExits) {
    SCOPED_TRACE(exit.name);
    MenuGame g;
    exit.play(g);
    if (::testing::Test::HasFatalFailure()) return;
    exit.leave(g);
    ExpectCleanMenu(g);
    // Into the next game as the player goes, which starts as the first did.
    g.EnterEndless();
    EXPECT_EQ(g.gm().shootCount, 0);
    EXPECT_EQ(g.gm().currentSource, 0);
    EXPECT_TRUE(Shown(g.mode().ingameUI));
  }
}

// Each match exit leaves the room (the give-ups 0.05 s after their press) and returns a menu on the own
// lane, the match's HUDs gone.
TEST(MenuExit, LeavingAMatchLeavesItsRoom) {
  struct Case {
    const char* name;
    BattleType type;
    void (ModeManager::*leave)();
    float roomLeftAfter;
    bool lose;
  };
  for (const Case c : {Case{"over", BattleType::notsamescene, &ModeManager::OnBackMenuWhenMatch_Over, 0.0f, false},
                       Case{"given up", BattleType::notsamescene, &ModeManager::QuitMatchRoom, 0.05f, true},
                       Case{"same scene", BattleType::samescene, &ModeManager::QuitSameMatchRoom, 0.05f, false}}) {
    SCOPED_TRACE(c.name);
    MatchFixture f;
    ModeManager& mode = *f.gm().modeManager;
    f.ReachMatch(c.type);
    f.StepSeconds(1.0f);
    ASSERT_EQ(mode.screen(), "inMode");
    const int leaves = f.script().Count("leave");
    (mode.*c.leave)();
    EXPECT_EQ(f.script().Count("leave"), leaves + (c.roomLeftAfter > 0.0f ? 0 : 1));
    f.StepSeconds(0.1f);
    EXPECT_EQ(f.script().Count("leave"), leaves + 1);
    EXPECT_EQ(f.gm().lose, c.lose);
    EXPECT_FALSE(f.gm().oneSceneMode);
    EXPECT_TRUE(Shown(mode.selfScene));
    EXPECT_FALSE(Shown(mode.matchGameUI) || Shown(mode.matchOneUI));
    ASSERT_TRUE(f.StepUntil([&] { return mode.screen() == "menu" && mode.menuAlpha() >= 0.9f; }, 2.0f));
  }
}

// The results' way back shows an interstitial while the prop manager has one due, and none otherwise.
TEST(MenuExit, TheResultsExitShowsTheDueInterstitial) {
  for (bool due : {false, true}) {
    SCOPED_TRACE(due);
    MenuGame g;
    g.EnterEndless();
    LoseTheGame(g);
    g.gm().propManager->onfullYime = due;
    ASSERT_TRUE(g.Tap("OverMenuBtn"));
    g.StepFrames(2);
    const nlohmann::json ads = SessionReport::Build(g.world(), g.gm(), &g.store(), "menu")["ads"];
    int interstitials = 0;
    for (const auto& request : ads["requests"]) interstitials += request["kind"] == "interstitial" ? 1 : 0;
    EXPECT_EQ(interstitials, due ? 1 : 0) << ads.dump();
  }
}

TEST(MenuExit, LeavingLevelModeThroughTheResultsShowsTheLevelLabelWithTheNewLevel) {
  MenuGame g;
  g.store().SetInt("mlevel", 4);
  g.mode().OnClickLevelMode();
  g.StepSeconds(1.0f);
  ASSERT_TRUE(g.gm().levelMode);
  g.store().SetInt("mlevel", 5);  // the level was won
  g.mode().OnBackMenuWhenOver();
  EXPECT_EQ(g.mode().levelText->text, "第5关");
  ASSERT_TRUE(g.WaitForMenu());
  EXPECT_FALSE(Shown(g.mode().redline)) << "shown again by the next endless or match entry";
  g.EnterEndless();
  EXPECT_TRUE(Shown(g.mode().redline));
}

}  // namespace
}  // namespace game::test
