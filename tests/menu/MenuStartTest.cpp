// The way into a game from the main menu: what the menu shows first, the start lock and the match button's
// cooldown, the online buttons without a service, the starts blocked by a scene trial, each entry's mode
// flags and HUD, the camera rig's move onto the play camera, and the opening skill panel in front of the
// HUD from the fifth finished game on.
#include "MatchFixture.h"
#include "MenuFixture.h"

#include "engine/render/Camera.h"
#include "engine/runtime/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/SessionPart.h"
#include "game/meta/MapManager.h"
#include "game/props/OpeningSkills.h"
#include "game/scene/MenuScene.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <functional>
#include <string>

namespace game::test {
namespace {

// Counts the sessions the mode switch starts and ends (every entry restarts the board once).
class SessionCounter : public eng::Component, public SessionPart {
 public:
  int ends = 0;
  void OnSessionEnd(GameManager&) override { ++ends; }
};

SessionCounter& Count(MenuGame& g) {
  auto& c = g.world().CreateObject("SessionCounter").AddComponent<SessionCounter>();
  g.gm().hooks.Add(c);
  return c;
}


bool Shown(const eng::ObjectRef& o) { return o.Get() && o.Get()->activeInHierarchy(); }

eng::Camera& RigCamera(MenuGame& g) { return *g.mode().cam1->GetComponent<eng::Camera>(); }

TEST(Menu, TheGameOpensOnItsMenuWithNothingOfAGame) {
  MenuGame g;
  g.StepFrames(2);
  EXPECT_EQ(g.mode().screen(), "menu");
  EXPECT_EQ(g.mode().mode(), "");
  EXPECT_EQ(g.menu().group(), "main");
  EXPECT_FLOAT_EQ(g.mode().menuAlpha(), 1.0f);
  for (const char* button : {"BaseBtn", "LevelModeBtn", "NetBtn", "ScenesBtn", "menuSoundBtn", "menuHapticBtn"}) {
    EXPECT_TRUE(g.OnScreen(button)) << button;
  }
  // The choice groups wait below the screen; the shop and the wheel are not unlocked yet.
  for (const char* button : {"EndlessBtn", "StartLevelBtn", "MatchBtn", "ShopBtn", "WheelBtn"}) {
    EXPECT_FALSE(g.OnScreen(button)) << button;
  }
  EXPECT_FALSE(g.gm().inGame);
  EXPECT_FALSE(Shown(g.mode().ingameUI));
  EXPECT_FALSE(Shown(g.mode().cam2));
  EXPECT_TRUE(RigCamera(g).enabled());
  EXPECT_EQ(eng::Camera::main(g.world()), &RigCamera(g));
  EXPECT_TRUE(g.Cubes(true).empty());
  EXPECT_EQ(g.gm().goldText->text, std::to_string(g.Key("gold")));
  EXPECT_EQ(g.mode().levelText->text, "第1关");
}

// Presses that follow the first within the start lock start nothing more, whichever start button they hit;
// a press after the start finds the menu fading and not taking presses.
TEST(Menu, TwoPressesOfStartButtonsStartOneGame) {
  struct Case {
    float after;
    const char* second;
  };
  for (const Case c : {Case{0.05f, "EndlessBtn"}, Case{0.1f, "EndlessBtn"}, Case{0.17f, "EndlessBtn"},
                       Case{0.1f, "WaterBtn"}, Case{0.3f, "EndlessBtn"}, Case{0.3f, "WaterBtn"}}) {
    SCOPED_TRACE(std::string(c.second) + " after " + std::to_string(c.after));
    MenuGame g;
    ASSERT_TRUE(g.Tap("BaseBtn"));
    g.StepSeconds(0.3f);
    SessionCounter& sessions = Count(g);
    ASSERT_TRUE(g.Tap("EndlessBtn"));
    g.StepSeconds(c.after - 2.0f / 64.0f);
    g.Tap(c.second);
    g.StepSeconds(1.5f);
    EXPECT_EQ(sessions.ends, 1);
    EXPECT_EQ(g.mode().mode(), "endless");
    EXPECT_FALSE(g.gm().waterMode);
    EXPECT_FALSE(g.mode().canc);
    EXPECT_TRUE(g.gm().BoxNow);
  }
}

// The service refuses every sign-in, so each press that reaches it asks again: one in the cooldown does
// not.
TEST(Menu, TheMatchButtonAsksTheServiceOnceInItsCooldown) {
  MatchFixture f;
  ModeManager& mode = *f.gm().modeManager;
  f.script().answerAtOnce = false;
  auto refuse = [&] {
    while (f.script().Answer("init", 4)) {
    }
  };
  mode.NewStartBtn(3);
  f.StepSeconds(0.2f);
  refuse();
  EXPECT_EQ(f.script().Count("init"), 1);
  EXPECT_TRUE(mode.mactcbtn);
  f.StepSeconds(0.05f);  // 0.25 s: the press goes through the start lock at 0.43 s, in the cooldown
  mode.NewStartBtn(3);
  f.StepSeconds(0.25f);
  refuse();
  EXPECT_EQ(f.script().Count("init"), 1);
  mode.NewStartBtn(3);  // 0.5 s: through at 0.68 s, the cooldown over at 0.48 s
  f.StepSeconds(0.25f);
  EXPECT_EQ(f.script().Count("init"), 2);
  // The match itself starts when the service says so, not from the button.
  EXPECT_FALSE(f.gm().inGame);
  EXPECT_EQ(mode.screen(), "menu");
}

TEST(Menu, WithoutTheOnlineServiceTheMatchButtonsShowItsFailureText) {
  for (const char* button : {"MatchBtn", "SameSceneBtn"}) {
    SCOPED_TRACE(button);
    MenuGame g;
    g.mode().netMain = {};  // a scene without the online service
    ASSERT_TRUE(g.Tap("NetBtn"));
    g.StepSeconds(0.3f);
    ASSERT_TRUE(g.Tap(button));
    g.StepSeconds(0.3f);
    EXPECT_TRUE(Shown(g.mode().onlineTip));
    EXPECT_EQ(g.mode().onlineTipText->text, ModeManager::kNoService);
    EXPECT_FALSE(g.gm().inGame);
    ASSERT_TRUE(g.Tap("onlineTipOkBtn"));
    EXPECT_FALSE(Shown(g.mode().onlineTip));
    EXPECT_TRUE(g.Tap("BackNetBtn"));  // the menu takes presses again
  }
}

TEST(Menu, StartButtonsDoNothingDuringASceneTrial) {
  MenuGame g;
  SessionCounter& sessions = Count(g);
  g.Find("MapManager")->GetComponent<MapManager>()->tiyanNow = true;
  for (int i : {1, 2, 3}) g.mode().NewStartBtn(i);
  g.StepSeconds(0.5f);
  EXPECT_EQ(sessions.ends, 0);
  EXPECT_FALSE(g.mode().canc);
  EXPECT_EQ(g.mode().screen(), "menu");
}

// Each entry's flags on the controller (the match entries are the service's to call), the red line, and
// the HUD its camera step shows 0.501 s later.
TEST(Menu, EachEntrySetsItsModeFlagsAndShowsItsHud) {
  struct Case {
    const char* mode;
    std::function<void(ModeManager&)> enter;
    bool level, water, match, oneScene, redLine, ingameHud;
    int waterCount;
  };
  const Case cases[] = {
      {"endless", [](ModeManager& m) { m.NewStartBtn(1); }, false, false, false, false, true, true, 0},
      {"water", [](ModeManager& m) { m.NewStartBtn(2); }, false, true, false, false, true, true, 50},
      // Without the level HUD in the scene the level plays on the in-game one.
      {"level", [](ModeManager& m) { m.OnClickLevelMode(); }, true, false, false, false, false, true, 0},
      {"match", [](ModeManager& m) { m.OnStartNormal_MatchMode(); }, false, false, true, false, true, false, 0},
      {"same", [](ModeManager& m) { m.OnStartNormal_MatchMode2(); }, false, false, false, true, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    MenuGame g;
    c.enter(g.mode());
    g.StepSeconds(0.5f);
    EXPECT_FALSE(Shown(g.mode().cam2)) << "the camera step waits for the rig";
    g.StepSeconds(0.3f);
    EXPECT_EQ(g.mode().mode(), c.mode);
    EXPECT_EQ(g.mode().screen(), "inMode");
    const GameManager& gm = g.gm();
    EXPECT_EQ(gm.levelMode, c.level);
    EXPECT_EQ(gm.waterMode, c.water);
    EXPECT_EQ(gm.waterCount, c.waterCount);
    EXPECT_EQ(gm.matchMode, c.match);
    EXPECT_EQ(gm.oneSceneMode, c.oneScene);
    EXPECT_EQ(g.mode().redline->activeSelf(), c.redLine);
    EXPECT_EQ(Shown(g.mode().ingameUI), c.ingameHud);
    EXPECT_TRUE(Shown(g.mode().cam2));
    EXPECT_FALSE(RigCamera(g).enabled()) << "the rig does not draw the same picture again";
    // The same-scene match plays on the shared lane instead of the player's own.
    EXPECT_EQ(Shown(g.mode().selfScene), !c.oneScene);
  }
}

// With no level table the level starts empty (the log says "数据不存在") and with no steps, so no cube
// comes; the in-game HUD's pause leads back to the menu.
TEST(Menu, ALevelWithoutATableStartsEmptyAndThePlayerCanLeaveIt) {
  MenuGame g;
  g.store().SetInt("mlevel", 3);
  ASSERT_TRUE(g.Tap("LevelModeBtn"));
  g.StepSeconds(0.3f);
  EXPECT_EQ(g.menu().levelText->text, "[第3关]");
  ASSERT_TRUE(g.Tap("StartLevelBtn"));
  g.StepSeconds(1.5f);
  EXPECT_TRUE(g.gm().levelMode);
  EXPECT_TRUE(g.gm().inGame);
  EXPECT_EQ(g.gm().levelText->text, "第3关");
  EXPECT_TRUE(g.Cubes(true).empty());
  EXPECT_FALSE(g.gm().BoxNow);
  ASSERT_TRUE(g.Tap("PauseBtn"));
  ASSERT_TRUE(g.Tap("BackMenuBtn"));
  EXPECT_TRUE(g.WaitForMenu());
}

// The rig starts where the menu sees the island, glides onto the play camera (size and all) by the camera
// step, and glides back to exactly where it started after an exit.
TEST(Menu, TheCameraRigMovesInOntoThePlayCameraAndBack) {
  MenuGame g;
  eng::Camera& rig = RigCamera(g);
  eng::Camera& play = *g.gm().cam;
  const glm::vec3 menuAt = rig.transform().position();
  const float menuSize = rig.orthographicSize;
  EXPECT_GT(menuSize, play.orthographicSize * 1.5f);

  g.mode().NewStartBtn(1);
  g.StepSeconds(0.18f + 0.25f);
  const float half = glm::distance(rig.transform().position(), menuAt);
  EXPECT_GT(half, 0.5f);
  EXPECT_GT(glm::distance(rig.transform().position(), play.transform().position()), 0.5f);
  g.StepSeconds(0.3f);
  EXPECT_TRUE(Shown(g.mode().cam2));
  EXPECT_LT(glm::distance(rig.transform().position(), play.transform().position()), 1e-3f);
  EXPECT_NEAR(rig.orthographicSize, play.orthographicSize, 0.05f);

  g.mode().OnBackMenu();
  EXPECT_FALSE(Shown(g.mode().cam2));
  EXPECT_TRUE(rig.enabled());
  g.StepSeconds(0.6f);
  EXPECT_LT(glm::distance(rig.transform().position(), menuAt), 1e-3f);
  EXPECT_FLOAT_EQ(rig.orthographicSize, menuSize);
}

// A phone turned on its side on the menu: the play camera is framed again for the new shape and the rig,
// resting on the menu, stands at the menu's pose over that lane; a game in the new shape leads back there.
TEST(Menu, TheRigFollowsTheScreensShape) {
  MenuGame g;
  eng::Camera& rig = RigCamera(g);
  eng::Camera& play = *g.gm().cam;
  const glm::ivec2 upright = eng::Screen::Size();
  const glm::vec3 uprightAt = rig.transform().position();
  const float playZ = play.transform().position().z;
  auto menuPose = [&] { return play.transform().position() + play.transform().up() * MenuScene::kLift; };
  eng::Screen::SetSize({upright.y, upright.x});
  g.StepFrames(3);
  EXPECT_GT(std::abs(play.transform().position().z - playZ), 0.1f) << "the lane is framed again";
  EXPECT_LT(glm::distance(rig.transform().position(), menuPose()), 1e-3f);
  EXPECT_GT(glm::distance(rig.transform().position(), uprightAt), 0.1f);
  const glm::vec3 sideAt = rig.transform().position();
  g.EnterEndless();
  g.mode().OnBackMenu();
  g.StepSeconds(1.0f);
  EXPECT_LT(glm::distance(rig.transform().position(), sideAt), 1e-3f);
  eng::Screen::SetSize(upright);
  g.StepFrames(3);
  EXPECT_LT(glm::distance(rig.transform().position(), uprightAt), 1e-3f);
}

// From the third finished game the skill panel opens 0.501 s after the start (with the unlock banner at the
// third); from the fifth the HUD stays hidden until the panel is left. Play waits for the panel.
TEST(Menu, TheHudWaitsForTheSkillPanelFromTheFifthFinishedGame) {
  struct Case {
    int finished;
    bool panel, banner, hudWithPanel;
  };
  for (const Case c : {Case{2, false, false, true}, Case{3, true, true, true}, Case{4, true, false, true},
                       Case{5, true, false, false}, Case{12, true, false, false}}) {
    SCOPED_TRACE(c.finished);
    MenuGame g;
    g.store().SetInt("jiesuo5", c.finished);
    g.mode().NewStartBtn(1);
    g.StepSeconds(0.18f + 0.6f);
    OpeningSkills& skills = *g.gm().openingSkills;
    EXPECT_EQ(skills.panelOpen(), c.panel);
    EXPECT_EQ(Shown(g.gm().tioaofu), c.banner);
    EXPECT_EQ(Shown(g.mode().ingameUI), c.hudWithPanel);
    if (!c.panel) {
      EXPECT_TRUE(g.WaitForLauncher(0.5f));
      continue;
    }
    g.StepSeconds(2.0f);
    EXPECT_FALSE(g.gm().BoxNow) << "play waits for the panel";
    EXPECT_FALSE(g.gm().canShoot);
    ASSERT_TRUE(g.Tap("CloseSkillBtn"));
    EXPECT_FALSE(skills.panelOpen());
    EXPECT_FALSE(Shown(g.gm().tioaofu));
    EXPECT_TRUE(Shown(g.mode().ingameUI));
    EXPECT_TRUE(g.WaitForLauncher(0.6f));
  }
}

}  // namespace
}  // namespace game::test
