// The offers of big merges: which merges open a merge offer and how often, the free prop of a game, the
// offer's video, the very first offer (free, with the tip that shows the universal cube), the launch-pool
// offer with its decline and its upgrade, and the full-screen ads that the offers' ends bring: one when due,
// none after an offer video for two ends, never two within their interval.
#include "PropsFixture.h"

#include "engine/render/Screen.h"
#include "engine/runtime/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/core/CellBox.h"
#include "game/level/HighLightTarget.h"

#include <gtest/gtest.h>

#include <vector>

namespace game::test {
namespace {

class Offers : public PropsGame {
 public:
  explicit Offers(const SceneSettings& s = RepoSettings()) : PropsGame(s) {
    // A player past the first offer and the universal cube's tip.
    store().SetInt("wanyd", 1);
    store().SetInt("shootwan", 1);
    StartEndless();
  }
  // A merge of `value` scored, as the merge rule scores it (which asks for its offer).
  void Merge(int value) {
    gm().DealSourceCurrent(value);
    StepFrames(1);
  }
  // Waits out the 0.8 s a smaller merge's offer waits; true when an offer is in progress.
  bool OfferAfterMerge(int value) {
    Merge(value);
    StepSeconds(0.9f);
    return props().flyinnow;
  }
  void LetTheOfferRunOut() { StepSeconds(6.2f); }
  int Stocks() { return Key("bomb") + Key("wan"); }
};

TEST(MergeOffer, A128OffersOnceAGameA512Always) {
  Offers g;
  ASSERT_TRUE(g.OfferAfterMerge(128));
  EXPECT_EQ(g.TextOf("achieveText"), "恭喜达成了128");
  EXPECT_EQ(g.TextOf("btnText"), "双倍领取");
  EXPECT_EQ(g.TextOf("achieveCountText"), "x1");
  EXPECT_EQ(g.TextOf("achieveCountTextDown"), "x2");
  g.StepSeconds(0.5f);
  EXPECT_NEAR(g.props().flyInPanel->transform().localPosition().y, PropManager::kFlyInShownY, 1.0f);
  g.LetTheOfferRunOut();
  EXPECT_FALSE(g.props().flyinnow);
  EXPECT_EQ(g.Stocks(), 1) << "the offer left alone gave the game's free prop";
  EXPECT_FALSE(g.OfferAfterMerge(128)) << "a 128 offers once a game";
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(g.OfferAfterMerge(512)) << i;
    EXPECT_EQ(g.TextOf("btnText"), "免费领取") << "the free prop of the game is given";
    EXPECT_EQ(g.TextOf("achieveCountText"), "x2");
    g.LetTheOfferRunOut();
  }
  EXPECT_EQ(g.Stocks(), 1) << "one free prop a game";
  // A new game offers a 128 again, and its free prop.
  g.gm().ResetLevel(false, true);
  ASSERT_TRUE(g.WaitForLauncher());
  EXPECT_TRUE(g.OfferAfterMerge(128));
}

TEST(MergeOffer, AWatchedOfferVideoGivesTwoOfItsProp) {
  Offers g;
  ASSERT_TRUE(g.OfferAfterMerge(512));
  const int prop = g.props().c;
  g.Click("btn");
  EXPECT_FALSE(g.props().flyinnow);
  EXPECT_EQ(g.Requests(2), 1);
  g.WatchAndClose();
  EXPECT_EQ(g.Key(prop == 1 ? "wan" : "bomb"), 2);
  EXPECT_EQ(g.Key(prop == 1 ? "bomb" : "wan"), 0);
  EXPECT_EQ(g.props().freeGive, 0) << "a taken offer gives no free prop";
}

TEST(MergeOffer, TheFirstOfferEverGivesAUniversalCubeWithoutAVideo) {
  PropsGame g;
  g.store().SetInt("wanyd", 0);  // a store from before the first offer
  g.StartEndless();
  g.gm().DealSourceCurrent(512);
  g.StepSeconds(0.9f);
  ASSERT_TRUE(g.props().flyinnow);
  EXPECT_EQ(g.props().c, 1);
  EXPECT_EQ(g.Key("wanyd"), 1);
  EXPECT_NE(g.TextOf("adimg2"), "<hidden>") << "the free mark, not the video's";
  {
    // In the video mark's place, beside the label, not over it (the video mark shown a moment to compare).
    eng::UiSystem& ui = eng::UiSystem::Of(g.world());
    ui.Layout();
    const glm::vec2 mark = g.Find("adimg2")->GetComponent<eng::RectTransform>()->ScreenCenter();
    g.props().adimg->SetActive(true);
    ui.Layout();
    EXPECT_NEAR(glm::distance(mark, g.props().adimg->GetComponent<eng::RectTransform>()->ScreenCenter()), 0.0f, 1.0f);
    g.props().adimg->SetActive(false);
  }
  g.Click("btn");
  EXPECT_EQ(g.Requests(2), 0);
  EXPECT_EQ(g.Key("wan"), 1);
  EXPECT_FALSE(g.props().noad);
  // A second later the tip shows how: its bubble over the universal-cube button, whole on the screen.
  g.StepSeconds(1.1f);
  HighLightTarget& tip = *g.gm().highLightTarget.Get();
  ASSERT_TRUE(tip.showing());
  EXPECT_FALSE(g.gm().canShoot);
  eng::UiSystem::Of(g.world()).Layout();
  auto rectOf = [](const eng::ObjectRef& o) { return o->GetComponent<eng::RectTransform>()->screenRect(); };
  const eng::UiRect button = rectOf(g.Find("wanBtn")->ref());
  EXPECT_TRUE(button.Contains(glm::vec2(tip.panel->transform().position()))) << "it points at the button";
  const glm::vec2 screen(eng::Screen::Size());
  for (const eng::ObjectRef& bubble : tip.tups) {
    if (!bubble->activeSelf()) continue;
    const eng::UiRect r = rectOf(bubble);
    EXPECT_GT(r.min.y, button.max.y) << "above the button";
    EXPECT_GE(r.min.x, 0.0f);
    EXPECT_LE(r.max.x, screen.x);
  }
  g.StepSeconds(1.0f);  // the close button shows
  const eng::UiRect close = rectOf(g.gm().tipCloseBtn);
  EXPECT_GE(close.min.x, 0.0f);
  EXPECT_LE(close.max.x, screen.x);
  g.Click("tipCloseBtn");
  EXPECT_FALSE(tip.showing());
  // The next offer shows as usual.
  g.gm().DealSourceCurrent(512);
  g.StepSeconds(0.9f);
  EXPECT_TRUE(g.props().flyinnow);
  EXPECT_TRUE(g.props().shownow);
}

TEST(PoolOffer, A1024OffersTheMiddlePoolAgainAfterADeclineAndA2048ThenTheHighPool) {
  Offers g;
  g.Merge(1024);
  ASSERT_TRUE(g.props().on2048);
  EXPECT_FALSE(g.props().flyinnow);
  EXPECT_NE(g.TextOf("poolObjs0Title"), "<hidden>");
  EXPECT_EQ(g.TextOf("poolObjs1Title"), "<hidden>");
  g.StepSeconds(3.0f);
  EXPECT_EQ(g.TextOf("late2NoThkbtnText"), "<hidden>") << "the decline waits 3.2 s";
  g.StepSeconds(0.3f);
  ASSERT_NE(g.TextOf("late2NoThkbtnText"), "<hidden>");
  g.Click("late2NoThkbtn");
  EXPECT_FALSE(g.props().on2048);
  EXPECT_EQ(g.gm().strListCurrent, g.gm().strListLow);

  g.Merge(1024);
  ASSERT_TRUE(g.props().on2048) << "declined, it comes again";
  g.Click("OkIGetUpGradePoolBtn");
  EXPECT_EQ(g.Requests(2048), 1);
  g.WatchAndClose();
  EXPECT_EQ(g.gm().strListCurrent, g.gm().strListMid);
  EXPECT_TRUE(g.props().get20488);
  EXPECT_EQ(g.props().valuePlayerIndex, 2);

  g.Merge(1024);
  EXPECT_FALSE(g.props().on2048) << "the middle pool is taken: a 1024 is a merge offer now";
  EXPECT_TRUE(g.props().flyinnow);
  g.LetTheOfferRunOut();
  g.Merge(2048);
  ASSERT_TRUE(g.props().on2048);
  EXPECT_NE(g.TextOf("poolObjs1Title"), "<hidden>");
  g.Click("OkIGetUpGradePoolBtn");
  g.WatchAndClose();
  EXPECT_EQ(g.gm().strListCurrent, g.gm().strListHigh);
}

SceneSettings WithAdEvery(float seconds) {
  SceneSettings s = RepoSettings();
  s.props.fulladTime = seconds;
  return s;
}

TEST(OfferAds, ADueAdComesAtTheNextOfferEndWithItsNoteAndNotAfterAnOfferVideo) {
  Offers g;
  g.StepSeconds(299.0f);
  EXPECT_FALSE(g.props().onfullYime);
  g.StepSeconds(1.2f);
  ASSERT_TRUE(g.props().onfullYime);
  ASSERT_TRUE(g.OfferAfterMerge(512));
  EXPECT_NE(g.TextOf("thisTimeShowText"), "<hidden>") << "the offer says an ad follows";
  EXPECT_EQ(g.Interstitials(), 0);
  g.LetTheOfferRunOut();
  EXPECT_EQ(g.Interstitials(), 1);
  EXPECT_FALSE(g.props().onfullYime);
  g.CloseInterstitial();

  // An offer video taken: the two next offer ends show none even when one is due.
  ASSERT_TRUE(g.OfferAfterMerge(512));
  g.Click("btn");
  g.WatchAndClose();
  g.StepSeconds(301.0f);
  ASSERT_TRUE(g.props().onfullYime);
  for (int end = 0; end < 2; ++end) {
    ASSERT_TRUE(g.OfferAfterMerge(512)) << end;
    EXPECT_EQ(g.TextOf("thisTimeShowText"), "<hidden>");
    g.LetTheOfferRunOut();
    EXPECT_EQ(g.Interstitials(), 1) << end;
  }
  ASSERT_TRUE(g.OfferAfterMerge(512));
  g.LetTheOfferRunOut();
  EXPECT_EQ(g.Interstitials(), 2);
}

TEST(OfferAds, AnOfferEndingOverAVideoAsksForNoAdAndTheNextEndShowsIt) {
  Offers g;
  g.StepSeconds(300.5f);
  ASSERT_TRUE(g.props().onfullYime);
  ASSERT_TRUE(g.OfferAfterMerge(512));
  g.Click("bombBtn");  // an empty stock: the bomb's video, longer than the offer
  ASSERT_EQ(g.Requests(55), 1);
  g.LetTheOfferRunOut();
  ASSERT_TRUE(g.network().IsShowing());
  EXPECT_EQ(g.Interstitials(), 0) << "none asked for over the video";
  EXPECT_TRUE(g.props().onfullYime) << "still due";
  g.network().PressClose();  // closed early: nothing paid
  g.StepSeconds(0.5f);
  ASSERT_TRUE(g.OfferAfterMerge(512));
  g.LetTheOfferRunOut();
  EXPECT_EQ(g.Interstitials(), 1);
  EXPECT_FALSE(g.props().onfullYime);
}

TEST(OfferAds, OverTwentyMinutesOfOffersTheAdsComeAtOfferEndsTheirIntervalApart) {
  Offers g;
  std::vector<double> ads;
  int seen = 0;
  const double start = g.world().clock().time;
  while (g.world().clock().time - start < 20.0 * 60.0) {
    g.OfferAfterMerge(512);
    const bool due = g.props().onfullYime;
    g.LetTheOfferRunOut();
    if (g.Interstitials() > seen) {
      EXPECT_TRUE(due) << "an ad only when one was due";
      ads.push_back(g.world().clock().time);
      seen = g.Interstitials();
      g.CloseInterstitial();
    }
    g.StepSeconds(33.0f);
  }
  ASSERT_GE(ads.size(), 3u);
  for (std::size_t i = 1; i < ads.size(); ++i) EXPECT_GE(ads[i] - ads[i - 1], 300.0) << i;
}

TEST(OfferAds, TheAdsClockCountsPlayOnlyAndRestartsWithEachGame) {
  Offers g(WithAdEvery(20.0f));
  g.StepSeconds(15.0f);
  g.gm().ResetLevel(false, true);
  g.StepSeconds(15.0f);
  EXPECT_FALSE(g.props().onfullYime) << "each start counts from the full interval";
  g.gm().inGame = false;  // the menu
  g.StepSeconds(30.0f);
  EXPECT_FALSE(g.props().onfullYime);
  g.gm().inGame = true;
  g.StepSeconds(5.5f);
  EXPECT_TRUE(g.props().onfullYime);
}

}  // namespace
}  // namespace game::test
