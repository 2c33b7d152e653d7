// The props' rewarded videos: an empty stock turns a press into the prop's video; watched to its end it adds
// one to the stock and leaves the launcher as it was; closed early, failed or not there, it adds nothing.
// Videos come only from presses.
#include "PropsFixture.h"

#include "engine/runtime/GameObject.h"

#include <gtest/gtest.h>

#include <string>

namespace game::test {
namespace {

// What the tests need to know of one prop: its button, the store key of its stock, the index its
// video is requested under, and its count label. The video mark is named after the button with
// "Ad" added.
struct Prop {
  const char* button;
  const char* stock;
  int video;
  const char* counter;
};
constexpr Prop kProps[] = {
    {"bombBtn", "bomb", 55, "bombBtnCount"},
    {"wanBtn", "wan", 66, "wanBtnCount"},
    {"card248Btn", "card248", 248, "card248BtnCount"},
};

TEST(PropVideo, AnEmptyStockAsksForTheVideoAndAWatchedOneAddsOne) {
  for (const Prop& p : kProps) {
    SCOPED_TRACE(p.button);
    // A new game for each prop, so an earlier prop's stock and video do not carry over.
    PropsGame g;
    g.StartEndless();
    EXPECT_EQ(g.TextOf(p.counter), "") << "an empty stock shows no count";
    EXPECT_NE(g.TextOf(std::string(p.button) + "Ad"), "<hidden>") << "and the video mark";
    // Noted before the press, to show afterwards that the video neither replaced the cube nor
    // changed its value.
    const int waiting = g.gm().BoxNow->GetComponent<CellBox>()->id;
    g.Click(p.button);
    ASSERT_EQ(g.Requests(p.video), 1);
    EXPECT_EQ(g.LastOutcome(p.video), "shown");
    g.WatchAndClose();
    EXPECT_EQ(g.LastOutcome(p.video), "paid");
    EXPECT_EQ(g.Key(p.stock), 1);
    EXPECT_EQ(g.TextOf(p.counter), "x1");
    EXPECT_EQ(g.TextOf(std::string(p.button) + "Ad"), "<hidden>");
    ASSERT_TRUE(g.CubeWaits()) << "the launcher is as it was";
    EXPECT_EQ(g.gm().BoxNow->GetComponent<CellBox>()->id, waiting);
    EXPECT_FALSE(g.gm().BombNow);
    EXPECT_FALSE(g.gm().currentBoxisWan);
  }
}

TEST(PropVideo, AVideoClosedEarlyFailedOrMissingAddsNothing) {
  struct Ending {
    // One way for a video to pay nothing, with the outcome text the request log must end on.
    const char* name;
    const char* videos;
    bool closeEarly;
    const char* outcome;
  };
  const Ending endings[] = {
      {"closed early", "ready", true, "closedEarly"},
      {"not there", "none", false, "noAd"},
      {"failed to play", "fail-play", false, "playFailed"},
  };
  for (const Ending& e : endings) {
    for (const Prop& p : kProps) {
      SCOPED_TRACE(std::string(e.name) + " " + p.button);
      PropsGame g(SettingsWithVideos(e.videos));
      g.StartEndless();
      g.Click(p.button);
      // Only a video that is showing can be closed. The other two endings come by themselves
      // within the second stepped below.
      if (e.closeEarly) g.CloseEarly();
      g.StepSeconds(1.0f);
      // Checking the outcome shows that the stock stayed empty for the intended reason, and not
      // because the press did nothing.
      EXPECT_EQ(g.LastOutcome(p.video), e.outcome);
      EXPECT_EQ(g.Key(p.stock), 0);
      EXPECT_TRUE(g.CubeWaits());
    }
  }
}

TEST(PropVideo, NoVideoIsAskedForWhileAnOfferIsOpenOrWithoutAPress) {
  PropsGame g;
  g.StartEndless();
  g.StepSeconds(30.0f);
  EXPECT_EQ(g.Requests(55) + g.Requests(66) + g.Requests(248), 0);
  // The flags are set directly instead of playing up to each card. The first is cleared before the
  // second is set, so each must block the presses alone.
  g.props().over = true;  // the revive card
  for (const Prop& p : kProps) g.Click(p.button);
  g.props().over = false;
  g.props().on2048 = true;  // the launch-pool offer
  for (const Prop& p : kProps) g.Click(p.button);
  // The log is counted from the start of the game, so this covers both rounds of presses.
  EXPECT_EQ(g.Requests(55) + g.Requests(66) + g.Requests(248), 0);
}

TEST(PropVideo, AStockStaysWithinItsLimits) {
  PropsGame g;
  g.StartEndless();
  // The largest 32-bit int: one more would overflow, so the stock must stay where it is.
  g.store().SetInt("bomb", 2147483647);
  g.props().AdBackBomb();
  EXPECT_EQ(g.Key("bomb"), 2147483647);
  // A negative stock counts as empty: the result is 0 + 1 = 1, not -5 + 1 = -4.
  g.store().SetInt("wan", -5);  // a damaged store
  g.props().AdBackWan();
  EXPECT_EQ(g.Key("wan"), 1);
  g.props().ReflashText();
  EXPECT_EQ(g.TextOf("wanBtnCount"), "x1");
}

}  // namespace
}  // namespace game::test
