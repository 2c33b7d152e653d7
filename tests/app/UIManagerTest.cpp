// The in-game UI through its buttons: pause and its guards, the AI switches (pause panel, in-game button,
// key M) with their labels and icons, the AI off after every restart and game over, the restart from the
// results, the admin switch and the admin panel's switches.
#include "GameFixture.h"

#include "engine/input/InputSystem.h"
#include "engine/runtime/GameObject.h"
#include "engine/services/RecordingHaptics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/app/AdFunctionScript.h"
#include "game/app/AudioManager.h"
#include "game/app/FPSDisplay.h"
#include "game/app/ModeManager.h"
#include "game/app/UIManager.h"
#include "game/props/PropManager.h"
#include "game/scene/GameScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace game::test {
namespace {

// Runs the in-game UI against a live endless game. The fixture starts that game in its
// constructor, so a test begins in play and drives it through named buttons, keys or direct calls
// on the managers. Results are read back from the managers' flags, the label texts and icon paths,
// and the keys in the store. A click takes effect at once, while delayed effects need stepped
// frames or seconds, so the order of clicks, steps and checks matters. The case tables build a new
// game for each case, so none starts from what the previous one did.
class InGame : public GameFixture {
 public:
  explicit InGame(const SceneSettings& s = RepoSettings()) : GameFixture(s) { StartEndless(); }
  UIManager& ui() { return *gm().uIManager; }
  void Click(const char* name) {
    eng::GameObject* o = Find(name);
    // A failed ASSERT returns from this helper only: the calling test carries on with the failure
    // recorded.
    ASSERT_NE(o, nullptr) << name;
    o->GetComponent<eng::Button>()->Click();
  }
  void TapKey(eng::Key key) {
    auto& input = eng::InputSystem::Of(world());
    // The press and the release each get a frame of their own, so a second tap of the same key
    // counts as a new press.
    input.PushKey(key, true);
    StepFrames(1);
    input.PushKey(key, false);
    StepFrames(1);
  }
  // Both labels and both icons say the same.
  void ExpectAi(bool on) {
    EXPECT_EQ(gm().autoShoot, on);
    const char* label = on ? "自动开" : "自动关";
    const char* icon = on ? "UI/AutoOn" : "UI/AutoOff";
    EXPECT_EQ(ui().outText->text, label);
    EXPECT_EQ(ui().outText2->text, label);
    EXPECT_EQ(ui().aiSprite->spritePath(), icon);
    EXPECT_EQ(ui().aiSprite2->spritePath(), icon);
  }
  void EndTheGame() {
    gm().life = 0;
    // With no life left, a cube at the red line ends the game. Its z is read from the line itself,
    // so the helper still works if the line moves.
    PlaceCube(2, {0.0f, 0.0f, gm().flashRedLine->transform().position().z});
    ASSERT_TRUE(StepUntil([&] { return ui().gameOverOpen(); }, 3.0f));
  }
};

SceneSettings WithAdmin() {
  SceneSettings s = RepoSettings();
  s.session.admin = true;
  return s;
}

TEST(Pause, OpensOverPlayAndGivesShootingBackATenthOfASecondAfterItCloses) {
  InGame g;
  g.Click("PauseBtn");
  EXPECT_TRUE(g.ui().pauseOpen());
  EXPECT_FALSE(g.gm().canShoot);
  g.Click("ContinueBtn");
  EXPECT_FALSE(g.ui().pauseOpen());
  // The two steps bracket the delay: 0.08 s is still short of a tenth of a second, 0.08 + 0.05 =
  // 0.13 s is past it.
  g.StepSeconds(0.08f);
  EXPECT_FALSE(g.gm().canShoot);
  g.StepSeconds(0.05f);
  EXPECT_TRUE(g.gm().canShoot);
}

TEST(Pause, OnlyClicksWhereThereIsNothingToPause) {
  struct Case {
    const char* name;
    std::function<void(InGame&)> set;
  };
  const Case cases[] = {
      {"the projectile volley", [](InGame& g) { g.gm().startwater = true; }},
      {"the level's step hint pending",
       [](InGame& g) {
         g.gm().levelMode = true;
         g.store().SetInt("inlevel", 1);
         g.store().SetInt("sybs", 0);
       }},
      {"the revive card", [](InGame& g) { g.gm().TestCard(1), g.StepFrames(1), g.gm().ov = true; }},
      {"the coming results", [](InGame& g) { g.gm().overrrr = g.gm().lockToSuccess = true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InGame g;
    c.set(g);
    // Moves the clock on from the sounds of the setup. No frame runs between ShowPause and the
    // checks, so a click stamped with the current time must come from this call.
    g.StepSeconds(0.2f);
    g.ui().ShowPause();
    EXPECT_FALSE(g.ui().pauseOpen());
    const auto shots = AudioManager::instance->RecentOneShots();
    ASSERT_FALSE(shots.empty());
    EXPECT_EQ(shots.back().clip->name, "click");
    EXPECT_NEAR(shots.back().time, g.world().clock().time, 1e-6);
  }
}

TEST(AiSwitch, ThePausePanelsSwitchClosesThePanelAndLaunchesOnlyWhenSwitchedOn) {
  InGame g;
  g.Click("PauseBtn");
  g.Click("AutoShootBtn");
  g.ExpectAi(true);
  EXPECT_FALSE(g.ui().pauseOpen());
  EXPECT_EQ(g.gm().shootCount, 1) << "the waiting cube goes at once";
  // The next cube has to be waiting before the AI is switched off; otherwise an unchanged shot
  // count would prove nothing.
  ASSERT_TRUE(g.WaitForLauncher(3.0f));
  g.Click("PauseBtn");
  const int shots = g.gm().shootCount;
  g.Click("AutoShootBtn");
  g.ExpectAi(false);
  EXPECT_EQ(g.gm().shootCount, shots) << "switched off, the waiting cube stays for the player";
  g.StepSeconds(0.15f);
  EXPECT_TRUE(g.gm().canShoot);
}

TEST(AiSwitch, TheInGameButtonAndKeyMToggleWithAPulse) {
  // Declared outside the inner block so that it outlives the game that pulses it. The binding is
  // static, so it is cleared at the end, before this local goes away.
  eng::RecordingHaptics haptics;
  ModeManager::BindHaptics(&haptics);
  {
    InGame g;
    g.store().SetInt("haptic", 1);
    g.Click("aiBtn");
    g.ExpectAi(true);
    EXPECT_EQ(haptics.pulses(), 1);
    g.TapKey(eng::Key::M);
    g.ExpectAi(false);
    g.TapKey(eng::Key::M);
    g.ExpectAi(true);
    // Not over the coming results, nor in the menu.
    g.gm().autoShoot = false;
    // The flag was written directly above, and ExpectAi also checks labels and icons, so they are
    // brought in line here.
    g.ui().OutCloseAI();
    g.gm().overrrr = true;
    g.TapKey(eng::Key::M);
    g.ExpectAi(false);
    // Cleared so that in the next tap only inGame being false can hold the key back.
    g.gm().overrrr = false;
    g.gm().inGame = false;
    g.TapKey(eng::Key::M);
    g.ExpectAi(false);
  }
  ModeManager::BindHaptics(nullptr);
}

TEST(AiSwitch, EveryRestartAndGameOverLeavesItOff) {
  struct Case {
    const char* name;
    std::function<void(InGame&)> run;
  };
  const Case cases[] = {
      {"restart from the pause panel", [](InGame& g) { g.Click("PauseBtn"), g.Click("ReSetBtn"); }},
      {"game over", [](InGame& g) { g.EndTheGame(); }},
      {"restart from the results", [](InGame& g) { g.EndTheGame(), g.Click("RestartBtn"); }},
      {"the in-game button again", [](InGame& g) { g.Click("aiBtn"); }},
      {"leaving to the menu", [](InGame& g) { g.ui().OutCloseAI(), g.gm().ClearSceneWhenBackToMenu(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InGame g;
    g.Click("aiBtn");
    g.ExpectAi(true);
    c.run(g);
    // Leaves time for delayed steps of the restart or game over, so an AI that came back on late
    // would be caught.
    g.StepSeconds(0.5f);
    g.ExpectAi(false);
  }
}

TEST(Results, RestartStartsAFreshGameWithTheHudBack) {
  InGame g;
  g.EndTheGame();
  EXPECT_FALSE(g.gm().modeManager->ingameUI->activeSelf());
  // Stopped by hand, so the scale of 1 checked below must have been set by the restart.
  g.world().clock().timeScale = 0.0f;
  g.Click("RestartBtn");
  EXPECT_FLOAT_EQ(g.world().clock().timeScale, 1.0f);
  EXPECT_FALSE(g.ui().gameOverOpen());
  EXPECT_TRUE(g.gm().modeManager->ingameUI->activeSelf());
  ASSERT_TRUE(g.WaitForLauncher(3.0f));
  EXPECT_FALSE(g.gm().overrrr);
  EXPECT_EQ(g.gm().life, 1);
  EXPECT_EQ(g.Key("currentsource"), 0);
}

TEST(Results, RestartShowsAnInterstitialOnceTheResultsHaveBeenSeen) {
  for (const int iospj : {0, 1}) {
    SCOPED_TRACE(iospj);
    InGame g;
    g.EndTheGame();
    // Written after the results open, with no frame stepped before the click, so the delayed store
    // cannot turn the 0 case into 1.
    g.store().SetInt("iospj", iospj);  // GoToCommont stores 1 a second after the results open
    auto interstitials = [] {
      int n = 0;
      for (const auto& e : AdFunctionScript::Instance->requests().entries()) n += e.rewarded ? 0 : 1;
      return n;
    };
    const int before = interstitials();
    g.Click("RestartBtn");
    // iospj doubles as the expected increase: 0 adds no interstitial, 1 adds exactly one.
    // Comparing with the count before leaves out earlier requests.
    EXPECT_EQ(interstitials(), before + iospj);
  }
}

TEST(Admin, TheSwitchGivesGoldEveryTimeAndTogglesTheModesPanel) {
  InGame g(WithAdmin());
  ASSERT_TRUE(g.gm().adminBtn->activeSelf()) << "shown with admin set";
  g.Click("PauseBtn");
  g.Click("adminBtn");
  EXPECT_EQ(g.Key("gold"), 100000);
  EXPECT_TRUE(g.ui().adminPanelObj->activeSelf());
  EXPECT_FALSE(g.ui().adminPanelObj2->activeSelf());
  EXPECT_EQ(g.ui().adminopenText->text, "关闭调试");
  EXPECT_FALSE(g.ui().pauseOpen());

  // Switched on first, so the ExpectAi(false) below shows that the admin switch turns the AI off.
  g.Click("aiBtn");
  // Starting from 5 tells setting from adding: an added amount would give 100005.
  g.store().SetInt("gold", 5);
  g.Click("PauseBtn");
  g.Click("adminBtn");
  EXPECT_EQ(g.Key("gold"), 100000);
  EXPECT_FALSE(g.ui().adminPanelObj->activeSelf());
  EXPECT_EQ(g.ui().adminopenText->text, "打开调试");
  g.ExpectAi(false);

  // During the volley it gives the gold and nothing more.
  g.store().SetInt("gold", 5);
  g.gm().startwater = true;
  // Called directly because the pause panel does not open during the volley.
  g.ui().AdminMode();
  EXPECT_EQ(g.Key("gold"), 100000);
  EXPECT_FALSE(g.ui().adminPanelObj->activeSelf());
  // Level mode has its own panel.
  g.gm().startwater = false;
  // The volley flag is cleared first, since it would keep any panel from opening.
  g.gm().levelMode = true;
  g.ui().AdminMode();
  EXPECT_TRUE(g.ui().adminPanelObj2->activeSelf());
  EXPECT_FALSE(g.ui().adminPanelObj->activeSelf());
}

TEST(Admin, ThePanelsSwitches) {
  InGame g(WithAdmin());
  g.ui().AdminMode();
  g.Click("adminPanelObjBtn");
  EXPECT_TRUE(g.ui().adminPanelOpen());
  EXPECT_FALSE(g.gm().canShoot);

  g.Click("AdminPropsBtn");
  EXPECT_EQ(g.Key("bomb"), 10);
  EXPECT_EQ(g.Key("wan"), 10);
  EXPECT_EQ(g.Key("card248"), 10);
  // The switch enables and disables this same component, so the reference stays good across both
  // clicks.
  eng::Text& fps = *g.gm().fPS->label;
  g.Click("AdminFpsBtn");
  EXPECT_FALSE(fps.enabled());
  EXPECT_EQ(g.ui().adminFpsText->text, "帧率:关");
  g.Click("AdminFpsBtn");
  EXPECT_TRUE(fps.enabled());

  g.Click("AdminCloseBtn");
  EXPECT_FALSE(g.ui().adminPanelOpen());
  // Closing this panel gives shooting back after a delay too; 0.15 s is enough for it.
  g.StepSeconds(0.15f);
  EXPECT_TRUE(g.gm().canShoot);

  g.Click("adminPanelObjBtn");
  g.Click("AdminReviveBtn");
  EXPECT_FALSE(g.ui().adminPanelOpen());
  // The offer is checked one frame after the click, not straight away.
  g.StepFrames(1);
  EXPECT_TRUE(g.gm().propManager->over) << "the revive offer opens";
  g.Click("adminPanelObjBtn");
  g.Click("AdminEndBtn");
  EXPECT_FALSE(g.gm().overrrr) << "not while the revive card is open";
  // Giving up closes the matter at once: overrrr is set with no frame stepped.
  g.Find("GiveUpBtn")->GetComponent<eng::Button>()->Click();
  EXPECT_TRUE(g.gm().overrrr);
}

TEST(Admin, EndingTheGameFromThePanelShowsTheResults) {
  InGame g(WithAdmin());
  g.ui().AdminMode();
  g.Click("adminPanelObjBtn");
  g.Click("AdminEndBtn");
  // Ending has two stages: overrrr is set within the click, and the results panel follows within
  // two seconds of stepping.
  EXPECT_TRUE(g.gm().overrrr);
  EXPECT_TRUE(g.StepUntil([&] { return g.ui().gameOverOpen(); }, 2.0f));
  EXPECT_EQ(g.Key("jiesuo5"), 1);
}

}  // namespace
}  // namespace game::test
