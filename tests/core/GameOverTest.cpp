// The red line's crossing and the end of a game, through the real scene: the one revive offer of a game
// and what each answer to it does, the final end's records and results (shown on real time), and every way
// out of a session stopping what the end had started.
#include "GameFixture.h"

#include "engine/runtime/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/app/AdFunctionScript.h"
#include "game/app/AdVideoPanel.h"
#include "game/app/AudioManager.h"
#include "game/app/ModeManager.h"
#include "game/app/UIManager.h"
#include "game/core/GameOver.h"
#include "game/props/PropManager.h"
#include "game/scene/GameScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace game::test {
namespace {

// The ads of these games: the local test network, with 2-second rewarded videos, or none ever ready.
SceneSettings AdsOf(bool videos) {
  // showSeconds sets the length every wait in this file counts on: stepping 2.1 s passes the end
  // of a 2-second video, and 1.2 s or 1.5 s stops inside it.
  SceneSettings s = RepoSettings();
  s.ads.rewarded.showSeconds = 2.0f;
  s.ads.rewarded.noAdReady = !videos;
  return s;
}

// An endless game started once the ad network has its first video (it loads 4 s after the scene).
class Ending : public GameFixture {
 public:
  explicit Ending(bool videos = true) : GameFixture(AdsOf(videos)) {
    StepSeconds(4.6f);
    StartEndless();
  }

  PropManager& props() { return *gm().propManager; }
  UIManager& ui() { return *gm().uIManager; }
  // Read from the scene's own line object, so cubes placed at this z stay on the line wherever the
  // scene puts it.
  float RedZ() { return gm().flashRedLine->transform().position().z; }

  // A settled cube on the red line, as a pile that reached it leaves one.
  void Cross(float x = 0.0f) {
    // Both values are taken before the cube is placed, because a crossing shows in one of two
    // ways: an offered revive takes life from 1 to 0, and a final end turns overrrr true. Waiting
    // for ov alone would not tell a new crossing from one already under way.
    const int before = gm().life;
    const bool ended = gm().overrrr;
    PlaceCube(2, {x, 0.0f, RedZ()});
    // A failed ASSERT leaves only Cross, not the test that called it, so the caller's later checks
    // still run and may fail as well.
    ASSERT_TRUE(StepUntil([&] { return gm().ov && (gm().life != before || gm().overrrr != ended); }, 1.0f))
        << "the crossing was not seen";
  }
  // The card's button, as the player presses it.
  void PressRevive() { Find("btn")->GetComponent<eng::Button>()->Click(); }
  // The video panel's close button, as the player presses it.
  void CloseVideo() { Find(AdVideoPanel::kCloseButton)->GetComponent<eng::Button>()->Click(); }
  // The revive's video watched to its end and closed; its reward comes 0.4 s later.
  void WatchVideo() {
    StepSeconds(2.1f);
    CloseVideo();
    StepSeconds(0.5f);
  }
  // The stored count of finished games. It tells a recorded end from a pending decision: it stays
  // 0 while the card or the video is open and goes to 1 with the final end.
  int Finished() { return Key("jiesuo5"); }
};

TEST(Revive, TheFirstCrossingOffersARevive) {
  Ending g;
  g.Cross(-6.0f);
  auto& gm = g.gm();
  EXPECT_TRUE(gm.ov);
  EXPECT_EQ(gm.life, 0);
  EXPECT_FALSE(gm.overrrr);
  EXPECT_TRUE(g.props().over);
  EXPECT_FALSE(gm.canShoot);
  const auto shots = AudioManager::instance->RecentOneShots();
  ASSERT_FALSE(shots.empty());
  EXPECT_EQ(shots.back().clip->name, "success");
  g.StepSeconds(0.7f);  // slid in over 0.6 s
  EXPECT_FLOAT_EQ(g.props().cardPanel->transform().localPosition().y, PropManager::kCardShownY);
  EXPECT_EQ(g.props().btnText->text, "复活");
  EXPECT_TRUE(g.props().t2->activeSelf());
  EXPECT_FALSE(g.props().t1->activeSelf());
  EXPECT_EQ(g.props().achieveCountTextDown->text, "x1");
  EXPECT_FALSE(gm.canShoot) << "the card keeps the launcher blocked";
}

// The second cube reaches the line when life is already 0, the state in which a crossing otherwise
// ends the game. The one-second wait stays well inside the card's countdown, so an end seen here
// could only come from the second contact.
TEST(Revive, FurtherContactsWhileTheDecisionIsPendingAreIgnored) {
  Ending g;
  g.Cross(-6.0f);
  g.PlaceCube(4, {6.0f, 0.0f, g.RedZ()});
  g.StepSeconds(1.0f);
  EXPECT_EQ(g.gm().life, 0);
  EXPECT_FALSE(g.gm().overrrr);
  EXPECT_EQ(g.Finished(), 0);
  EXPECT_TRUE(g.props().over);
}

TEST(Revive, AWatchedVideoClearsTheZoneAndPlayGoesOnWithTheSameScore) {
  Ending g;
  auto& gm = g.gm();
  // The two cubes stand on either side of the cleared zone's far edge: z -29 must go and z -31
  // must stay. Their values, 8 and 16, differ from each other and from the 2 that Cross places, so
  // no merge can remove one of them instead.
  CellBox& near = g.PlaceCube(8, {-7.0f, 0.0f, -29.0f});
  CellBox& far = g.PlaceCube(16, {7.0f, 0.0f, -31.0f});
  gm.currentSource = 1234;
  g.StepSeconds(0.3f);
  g.Cross(0.0f);
  g.StepSeconds(1.0f);
  g.PressRevive();
  EXPECT_FALSE(g.props().over);
  EXPECT_GT(g.props().cardPanel->transform().localPosition().y, 1000.0f) << "the card goes at once";
  EXPECT_FALSE(AdFunctionScript::Instance->neterror);
  g.StepSeconds(2.1f);  // the video plays to its end
  EXPECT_TRUE(gm.ov);
  g.CloseVideo();
  // The reward arrives 0.4 s after the panel is closed, so 0.6 s leaves a small margin. The revive
  // is recognised by ov going back to false.
  ASSERT_TRUE(g.StepUntil([&] { return !gm.ov; }, 0.6f)) << "the reward revives";
  EXPECT_TRUE(near.die) << "the zone is marked at once";
  EXPECT_FALSE(far.die);
  // The refs are taken while both objects still exist: near is only marked at this point and is
  // destroyed during the sweep. After that the CellBox reference must not be used, while an
  // ObjectRef can still be tested and reads false.
  const eng::ObjectRef nearRef = near.gameObject().ref(), farRef = far.gameObject().ref();
  ASSERT_TRUE(g.StepUntil([&] { return gm.canShoot; }, 3.0f)) << "the launcher comes back";
  g.StepSeconds(0.3f);
  EXPECT_FALSE(nearRef) << "world z -29 is removed";
  EXPECT_TRUE(farRef) << "world z -31 stays";
  EXPECT_EQ(gm.currentSource, 1234);
  EXPECT_FALSE(gm.overrrr);
  EXPECT_EQ(g.Finished(), 0);
  const int shots = gm.shootCount;
  g.Shoot();
  EXPECT_EQ(gm.shootCount, shots + 1) << "play goes on";

  // Revived once: the next crossing ends the game at once, with no second offer.
  g.StepSeconds(1.0f);
  g.Cross(5.0f);
  EXPECT_TRUE(gm.overrrr);
  EXPECT_FALSE(g.props().over);
  EXPECT_EQ(g.Finished(), 1);
}

TEST(Revive, IgnoringTheCardEndsTheGameAfterItsCountdownAndSlideOut) {
  Ending g;
  g.Cross();
  // The end is due 6.6 + 0.25 + 0.5 = 7.35 s after the crossing. This step stops at 7.30 s with
  // the card still open, and the next one reaches 7.40 s, so the moment is held to within 0.05 s
  // on each side.
  g.StepSeconds(6.6f + 0.25f + 0.5f - 0.05f);
  EXPECT_FALSE(g.gm().overrrr);
  EXPECT_TRUE(g.props().over);
  g.StepSeconds(0.1f);
  EXPECT_TRUE(g.gm().overrrr);
  EXPECT_FALSE(g.props().over);
  EXPECT_FALSE(g.props().btn->activeSelf());
  EXPECT_EQ(g.Finished(), 1);
}

TEST(Revive, AnUnavailableVideoEndsTheGameOneSecondAfterThePress) {
  Ending g(false);
  g.Cross();
  g.StepSeconds(2.0f);
  g.PressRevive();
  EXPECT_TRUE(AdFunctionScript::Instance->neterror);
  // The two steps look at 0.95 s and 1.05 s after the press, on either side of the one-second
  // wait.
  g.StepSeconds(0.95f);
  EXPECT_FALSE(g.gm().overrrr);
  g.StepSeconds(0.1f);
  EXPECT_TRUE(g.gm().overrrr);
  EXPECT_EQ(g.Finished(), 1);
  // The reward callback is called directly, after the end. ov staying true shows that it no longer
  // revives a finished game.
  g.props().AdBack888();  // a reward that would come anyway is too late
  EXPECT_TRUE(g.gm().ov);
}

TEST(Revive, AVideoClosedBeforeItsEndEndsTheGameAsWhenTheCardRunsOut) {
  Ending g;
  g.Cross();
  g.StepSeconds(1.0f);
  g.PressRevive();
  // Only 1.2 s of the 2-second video have run, so closing it now earns no reward.
  g.StepSeconds(1.2f);
  EXPECT_FALSE(g.gm().overrrr) << "the video still plays";
  g.CloseVideo();
  // The end must fall between 0.5 s and 0.7 s after the close. That is later than the 0.4 s a
  // reward takes, so a reward on its way would not be beaten by the end.
  g.StepSeconds(0.5f);
  EXPECT_FALSE(g.gm().overrrr) << "a reward may still come";
  g.StepSeconds(0.2f);
  EXPECT_TRUE(g.gm().overrrr);
  EXPECT_EQ(g.Finished(), 1);
  EXPECT_TRUE(g.StepUntil([&] { return g.ui().gameOverOpen(); }, 2.0f));
}

TEST(Revive, GivingTheCardUpEndsTheGameAtOnce) {
  Ending g;
  g.Cross();
  g.StepSeconds(1.0f);
  g.Find("GiveUpBtn")->GetComponent<eng::Button>()->Click();
  EXPECT_TRUE(g.gm().overrrr);
  EXPECT_EQ(g.Finished(), 1);
  // Eight seconds is longer than the 7.35 s an ignored card takes, so a countdown left running
  // would have recorded a second end by now.
  g.StepSeconds(8.0f);
  EXPECT_EQ(g.Finished(), 1) << "the countdown ended with the card";
}

TEST(FinalEnd, RecordsTheGameAndOpensTheResultsOnRealTime) {
  Ending g;
  auto& gm = g.gm();
  // The end adds the score to this stored total: 500 + 300 = 800, checked below.
  g.store().SetInt("totolsource", 500);
  gm.currentSource = 300;
  gm.shootCount = 12;
  gm.totolTime = 9.4f;
  // 12.5 and 33.25 are exact in binary and lie halfway between two shown values. The expected
  // texts, 13 and 33.3, therefore fix rounding halves up, where printf's usual rounding to even
  // would give 12 and 33.2.
  gm.jiachengSource = 12.5f;
  gm.conRate = 33.25f;
  gm.autoShoot = true;
  // With life already 0 there is no revive left to offer, so the crossing goes straight to the
  // final end.
  gm.life = 0;
  g.Cross();
  EXPECT_TRUE(gm.overrrr);
  EXPECT_TRUE(gm.lockToSuccess);
  EXPECT_FALSE(gm.autoShoot);
  EXPECT_EQ(g.Finished(), 1);
  EXPECT_EQ(g.Key("playwjone"), 1);
  EXPECT_EQ(g.Key("totolsource"), 800);
  EXPECT_EQ(gm.buttomText->text, "");
  EXPECT_EQ(gm.gameOverSText->text, "<color=#FFE900>300</color><color=black><size=45>分</size></color>");
  // A find result of 0 means the text starts with this part; what follows it is not checked.
  EXPECT_EQ(gm.gameOverShootCountText->text.find("共发射<color=#FF0000>12</color>次"), 0u);
  EXPECT_EQ(gm.lianxiaoJText->text, "加成<color=#FF0000>13</color>分    连续合成率<color=#FF0000>33.3</color>%.");

  // The waits are real time: a stopped game clock does not hold the results back.
  g.world().clock().timeScale = 0.0f;
  // The results must open between 1.55 s and 1.65 s after the end, and lockToSuccess holds until
  // they do. With timeScale at 0, a wait on game time would never finish.
  g.StepSeconds(1.55f);
  EXPECT_FALSE(g.ui().gameOverOpen());
  EXPECT_TRUE(gm.lockToSuccess);
  g.StepSeconds(0.1f);
  EXPECT_TRUE(g.ui().gameOverOpen());
  EXPECT_FALSE(gm.lockToSuccess);
  EXPECT_FALSE(gm.modeManager->ingameUI->activeSelf()) << "the in-game HUD goes";
  EXPECT_EQ(g.ui().outText->text, "自动关");
  EXPECT_EQ(g.ui().outText2->text, "自动关");
  // This key is still 0 when the results have just opened and is written within the next second,
  // so it has a wait of its own.
  EXPECT_EQ(g.Key("iospj"), 0);
  g.StepSeconds(1.0f);
  EXPECT_EQ(g.Key("iospj"), 1);

  // A second end of the same game counts nothing.
  gm.RealOver();
  EXPECT_EQ(g.Finished(), 1);
  EXPECT_EQ(g.Key("totolsource"), 800);
}

TEST(FinalEnd, TheNewBestMarkShowsForAScoreThatIsTheBest) {
  struct Case {
    const char* name;
    bool projectile;
    int score;
    int bestsource, bestsourceHD;
    bool mark;
    const char* colour;
  };
  // Each mode compares the score with its own key, and the other key holds a misleading value. In
  // the second case 640 equals bestsourceHD, but the endless best is 700, so there is no mark. A
  // score equal to the stored best counts as the best, except 0, which would otherwise match an
  // empty record.
  const Case cases[] = {
      {"endless best", false, 640, 640, 9000, true, "#FFE900"},
      {"endless below the best", false, 640, 700, 640, false, "#FFE900"},
      {"projectile best", true, 256, 9000, 256, true, "#DC143C"},
      {"no point is no record", false, 0, 0, 0, false, "#FFE900"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ending g;
    g.store().SetInt("bestsource", c.bestsource);
    g.store().SetInt("bestsourceHD", c.bestsourceHD);
    g.gm().waterMode = c.projectile;
    g.gm().currentSource = c.score;
    g.gm().life = 0;
    g.Cross();
    EXPECT_EQ(g.gm().gameOverSText->text.find(std::string("<color=") + c.colour + ">" + std::to_string(c.score)), 0u);
    // The mark is still hidden at 0.25 s and decided by 0.35 s, so a case without a mark is
    // checked after the moment it would have appeared.
    g.StepSeconds(0.25f);
    EXPECT_FALSE(g.gm().highSoc->activeSelf());
    g.StepSeconds(0.1f);
    EXPECT_EQ(g.gm().highSoc->activeSelf(), c.mark);
    const int sum = c.score;
    EXPECT_EQ(g.Key("totolsource"), sum);
  }
}

TEST(FinalEnd, LevelModeNeverEndsOnTheLine) {
  Ending g;
  // The cube is placed directly and not through Cross, which would fail here because it insists
  // that a crossing is seen.
  g.gm().levelMode = true;
  g.PlaceCube(2, {0.0f, 0.0f, g.RedZ()});
  g.StepSeconds(1.0f);
  EXPECT_FALSE(g.gm().ov);
  EXPECT_EQ(g.gm().life, 1);
  EXPECT_FALSE(g.props().over);
}

// Every way out of a session, at every moment the end has something under way: nothing of it reaches the
// next game or the menu.
struct Exit {
  const char* name;
  std::function<void(Ending&)> run;
  // False for leaving to the menu, where the checks on the new game's state do not apply.
  bool startsAGame;
};

const Exit kExits[] = {
    {"restart from the pause panel", [](Ending& g) { g.ui().ReSetLevel(); }, true},
    {"restart from the results", [](Ending& g) { g.ui().OnReStartGame(); }, true},
    {"mode start", [](Ending& g) { GameScene::StartEndless(g.gm()); }, true},
    {"leaving to the menu",
     [](Ending& g) {
       g.gm().ClearSceneWhenBackToMenu();
       g.gm().inGame = false;
     },
     false},
};

struct Moment {
  const char* name;
  // Brings a freshly started game to the moment, with the step under test still unfinished or, for
  // the last entry, the results open.
  std::function<void(Ending&)> reach;
};

const Moment kMoments[] = {
    {"the card's countdown", [](Ending& g) { g.Cross(), g.StepSeconds(3.0f); }},
    {"the card sliding out", [](Ending& g) { g.Cross(), g.StepSeconds(6.7f); }},
    {"the video check",
     [](Ending& g) {
       g.Cross();
       g.PressRevive();
       g.StepSeconds(0.5f);
     }},
    {"the video playing",
     [](Ending& g) {
       g.Cross();
       g.PressRevive();
       // 1.5 s after the press the 2-second video has not reached its end.
       g.StepSeconds(1.5f);
     }},
    {"the zone's sweep",
     [](Ending& g) {
       // Six cubes with the values 2, 4, 8, 16, 32 and 64 stand at x -8 to 8, 3.2 apart. No two
       // are equal, so they do not merge, and the sweep has several cubes to remove when the exit
       // comes.
       for (int i = 0; i < 6; ++i) g.PlaceCube(2 << i, {-8.0f + 3.2f * static_cast<float>(i), 0.0f, -26.0f});
       g.StepSeconds(0.2f);
       g.Cross(0.0f);
       g.PressRevive();
       g.StepSeconds(2.1f);
       g.CloseVideo();
       ASSERT_TRUE(g.StepUntil([&] { return !g.gm().ov; }, 0.6f));
       g.StepSeconds(0.5f);
     }},
    {"the new-best wait",
     [](Ending& g) {
       // A score equal to the stored best makes the mark due. Stopping at 0.1 s leaves it pending,
       // since it appears only after 0.25 s.
       g.gm().currentSource = 50;
       g.store().SetInt("bestsource", 50);
       g.gm().life = 0;
       g.Cross();
       g.StepSeconds(0.1f);
     }},
    {"the results' wait",
     [](Ending& g) {
       g.gm().life = 0;
       g.Cross();
       g.StepSeconds(1.0f);
     }},
    {"the results shown", [](Ending& g) { g.gm().life = 0, g.Cross(), g.StepSeconds(2.0f); }},
};

// Eight moments with four exits, less the one skipped pair, give 31 sessions. Each has its own
// fixture, so nothing carries over from one pair to the next.
TEST(SessionEnd, NothingTheEndStartedOutlivesItsSession) {
  for (const Moment& moment : kMoments) {
    for (const Exit& exit : kExits) {
      SCOPED_TRACE(std::string(moment.name) + ", " + exit.name);
      // Over the results the pause panel cannot be opened.
      const bool resultsShown = std::string(moment.name) == "the results shown";
      if (resultsShown && std::string(exit.name) == "restart from the pause panel") continue;
      Ending g;
      moment.reach(g);
      // Read before the exit because some moments lie after a recorded end: the count is already 1
      // in the last three and 0 in the others. Only a change after the exit is an error.
      const int finished = g.Finished();
      const int iospj = g.Key("iospj");
      exit.run(g);
      // Nine seconds outlasts the longest wait an end can start, the card's 7.35 s, so any
      // leftover would have acted by now.
      g.StepSeconds(9.0f);
      auto& gm = g.gm();
      EXPECT_EQ(g.Finished(), finished) << "a game ended after its session";
      EXPECT_FALSE(g.ui().gameOverOpen());
      EXPECT_FALSE(g.props().over);
      EXPECT_GT(g.props().cardPanel->transform().localPosition().y, 1000.0f);
      EXPECT_FALSE(gm.highSoc->activeSelf() && g.ui().gameOverOpen());
      // The key may still go from 0 to 1, but not beyond that.
      EXPECT_LE(g.Key("iospj"), std::max(iospj, 1));
      if (exit.startsAGame) {
        EXPECT_FALSE(gm.ov);
        EXPECT_FALSE(gm.overrrr);
        EXPECT_EQ(gm.life, 1);
        EXPECT_TRUE(gm.canShoot) << "the new game's launcher is the player's";
        EXPECT_TRUE(gm.modeManager->ingameUI->activeSelf());
      }
    }
  }
}

TEST(SessionEnd, PressingRestartTwiceStartsOneGame) {
  Ending g;
  g.gm().life = 0;
  g.Cross();
  g.StepSeconds(2.0f);
  ASSERT_TRUE(g.ui().gameOverOpen());
  g.ui().OnReStartGame();
  g.ui().OnReStartGame();
  ASSERT_TRUE(g.WaitForLauncher(3.0f));
  g.StepSeconds(1.0f);
  // A second start would show as a second cube under firePoint2 or as a higher times, which is 2
  // after one start and goes up with the next load.
  EXPECT_EQ(g.gm().firePoint2->transform().childCount(), 1u);
  EXPECT_EQ(g.gm().times, 2);
  EXPECT_FALSE(g.gm().overrrr);
}

}  // namespace
}  // namespace game::test
