// The card panel's offers against the rest of the game: the rescue taken (five universal cubes, the stock
// untouched) or left (it closes at 8.35 s and play goes on), a big merge while the revive card is open, and
// restarts in the middle of a card's countdown.
#include "PropsFixture.h"

#include "engine/runtime/GameObject.h"
#include "game/app/ModeManager.h"
#include "game/props/ClearCard.h"
#include "game/core/CellBox.h"

#include <gtest/gtest.h>

namespace game::test {
namespace {

class Cards : public PropsGame {
 public:
  explicit Cards(const SceneSettings& s = RepoSettings()) : PropsGame(s) { StartEndless(); }
  void OpenRescue() {
    gm().TestCard(2);
    StepFrames(2);
  }
  // A settled cube on the red line: the first crossing of the game opens the revive card.
  void CrossTheLine() {
    PlaceCube(4, {6.0f, 0.0f, -16.0f});
    StepSeconds(0.3f);
  }
  bool WanWaits() {
    const eng::GameObject* o = gm().WanNow.Get();
    return gm().currentBoxisWan && o && o->transform().parent() == &gm().firePoint->transform();
  }
};

TEST(RescueCard, TakenWithACubeWaitingItAndTheNextFourLoadsAreUniversal) {
  Cards g;
  g.store().SetInt("wan", 3);
  g.OpenRescue();
  ASSERT_TRUE(g.props().fullovernow);
  EXPECT_EQ(g.TextOf("btnText"), "立即获得");
  EXPECT_EQ(g.TextOf("achieveCountTextDown"), "x5");
  EXPECT_NE(g.TextOf("t1Hint"), "<hidden>");
  g.StepSeconds(1.0f);
  g.Click("btn");
  EXPECT_FALSE(g.props().fullovernow);
  EXPECT_FALSE(g.gm().thisFullTurnOver);
  ASSERT_EQ(g.Requests(6), 1);
  g.WatchAndClose();
  EXPECT_EQ(g.LastOutcome(6), "paid");
  int universal = 0;
  for (int shot = 0; shot < 6; ++shot) {
    ASSERT_TRUE(g.StepUntil([&] { return g.gm().canShoot && (g.CubeWaits() || g.WanWaits()); }, 4.0f)) << shot;
    universal += g.WanWaits() ? 1 : 0;
    EXPECT_EQ(g.WanWaits(), shot < 5) << shot;
    g.Shoot();
    g.StepSeconds(2.2f);
  }
  EXPECT_EQ(universal, 5);
  EXPECT_EQ(g.Key("wan"), 3);
}

TEST(RescueCard, LeftAloneItClosesAfterItsCountdownAndPlayGoesOn) {
  Cards g;
  const double opened = g.world().clock().time;
  g.OpenRescue();
  ASSERT_TRUE(g.StepUntil([&] { return !g.props().fullovernow; }, 10.0f));
  EXPECT_NEAR(g.world().clock().time - opened, 8.35, 0.05);
  EXPECT_FALSE(g.gm().thisFullTurnOver);
  EXPECT_FALSE(g.gm().overrrr);
  EXPECT_EQ(g.Requests(6), 0);
  const int shots = g.gm().shootCount;
  ASSERT_TRUE(g.WaitForLauncher(1.0f));
  g.Shoot();
  EXPECT_EQ(g.gm().shootCount, shots + 1);
}

TEST(RescueCard, ItsCloseMarkClosesItAndARewardAfterARestartGivesNothing) {
  Cards g;
  g.OpenRescue();
  g.Click("GiveUpBtn");
  EXPECT_FALSE(g.props().fullovernow);
  EXPECT_FALSE(g.props().cardCountingDown());
  g.OpenRescue();
  ASSERT_TRUE(g.props().fullovernow) << "a second rescue in a test run";
  g.Click("btn");
  g.gm().ResetLevel(false, true);
  g.WatchAndClose();  // the video of the old game pays after the restart
  EXPECT_FALSE(g.gm().jiujiTime);
}

TEST(ReviveCard, ABigMergeUnderTheCardLeavesItAndOpensNoOffer) {
  Cards g;
  g.CrossTheLine();
  ASSERT_TRUE(g.props().over);
  for (int value : {1024, 512, 2048}) {
    g.gm().DealSourceCurrent(value);
    g.StepSeconds(1.0f);
  }
  EXPECT_TRUE(g.props().over);
  EXPECT_TRUE(g.props().cardCountingDown());
  EXPECT_FALSE(g.props().on2048);
  EXPECT_FALSE(g.props().flyinnow);
  // The card still works: taken, its video is asked for.
  g.Click("btn");
  EXPECT_EQ(g.Requests(888), 1);
}

TEST(ReviveCard, ARestartDuringTheCountdownEndsNothing) {
  for (bool fromPause : {true, false}) {
    SCOPED_TRACE(fromPause ? "restart" : "mode start");
    Cards g;
    g.CrossTheLine();
    ASSERT_TRUE(g.props().over);
    g.StepSeconds(3.0f);
    g.gm().ResetLevel(false, !fromPause);
    g.StepSeconds(10.0f);
    EXPECT_EQ(g.Key("jiesuo5"), 0);
    EXPECT_FALSE(g.gm().overrrr);
    EXPECT_FALSE(g.props().over);
    EXPECT_FALSE(g.props().cardCountingDown());
  }
}

TEST(Session, ARestartStopsEveryOfferAndDropsAWaitingBomb) {
  Cards g;
  g.store().SetInt("bomb", 1);
  g.Click("bombBtn");
  g.gm().DealSourceCurrent(512);
  g.StepSeconds(1.0f);
  ASSERT_TRUE(g.props().flyingOut());
  g.gm().DealSourceCurrent(1024);
  g.StepFrames(1);
  ASSERT_TRUE(g.props().on2048);
  g.gm().ResetLevel(false, false);
  EXPECT_FALSE(g.gm().BombNow);
  EXPECT_FALSE(g.props().on2048);
  EXPECT_FALSE(g.props().flyingOut());
  EXPECT_EQ(g.TextOf("late2NoThkbtnText"), "<hidden>");
  g.StepSeconds(8.0f);
  EXPECT_FALSE(g.props().flyinnow);
  EXPECT_EQ(g.TextOf("late2NoThkbtnText"), "<hidden>") << "no decline button of the old offer";
  EXPECT_TRUE(g.CubeWaits());
}

// Leaving to the menu from the pause panel in the middle of each of the props' timed work: nothing of the
// old game follows on the menu (no free prop, no ad, no end of a game, no cube loaded).
TEST(Session, LeavingToTheMenuMidwayLetsNothingOfTheGameFollow) {
  struct Case {
    const char* name;
    void (*start)(Cards&);
  };
  const Case cases[] = {
      {"a merge offer with an ad due", [](Cards& g) {
         g.props().onfullYime = true;
         g.gm().DealSourceCurrent(512);
         g.StepSeconds(1.5f);
         ASSERT_TRUE(g.props().flyingOut());
       }},
      {"the revive card", [](Cards& g) {
         g.CrossTheLine();
         ASSERT_TRUE(g.props().over);
       }},
      {"the rescue card", [](Cards& g) {
         g.OpenRescue();
         ASSERT_TRUE(g.props().fullovernow);
       }},
      {"a bomb in flight", [](Cards& g) {
         g.store().SetInt("bomb", 1);
         g.Click("bombBtn");
         g.StepSeconds(0.5f);
         g.Shoot();
         g.StepFrames(2);
       }},
      {"a clear card's sweep", [](Cards& g) {
         for (float x : {-6.0f, -2.0f, 2.0f, 6.0f}) g.PlaceCube(2, {x, 0.0f, -30.0f});
         g.store().SetInt("card248", 1);
         g.Click("card248Btn");
         ASSERT_TRUE(g.gm().clearCard->sweeping());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Cards g;
    c.start(g);
    ModeManager::instance->OnBackMenu();
    g.StepSeconds(12.0f);
    EXPECT_FALSE(g.props().flyingOut() || g.props().cardCountingDown() || g.gm().clearCard->sweeping());
    EXPECT_FALSE(g.props().over || g.props().fullovernow || g.props().flyinnow);
    EXPECT_EQ(g.Key("bomb") + g.Key("wan"), 0) << "no free prop";
    EXPECT_EQ(g.Interstitials(), 0);
    EXPECT_EQ(g.Key("jiesuo5"), 0) << "no game ended";
    EXPECT_FALSE(g.gm().BombNow);
    EXPECT_FALSE(g.gm().BoxNow) << "no cube loaded behind the menu";
  }
}

}  // namespace
}  // namespace game::test
