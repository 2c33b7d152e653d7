// The prop manager's revive card: its countdown fills and the launcher it keeps blocked, the test key R
// and where it acts, a reward that arrives for a game already gone, and the admin gesture.
#include "GameFixture.h"

#include "engine/input/InputSystem.h"
#include "engine/runtime/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "game/props/PropManager.h"
#include "game/scene/GameScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace game::test {
namespace {

// Each test builds its own game of this kind, already in endless play. That is one of the two
// states in which R opens the offer, so a test that wants another state changes flags afterwards.
class Card : public GameFixture {
 public:
  Card() { StartEndless(); }
  PropManager& props() { return *gm().propManager; }
  // Holds the key for one stepped frame and releases it for the next, so a second call is a new
  // press and not a key still held. Those two frames already run on the card's countdown.
  void TapR() {
    auto& input = eng::InputSystem::Of(world());
    input.PushKey(eng::Key::R, true);
    StepFrames(1);
    input.PushKey(eng::Key::R, false);
    StepFrames(1);
  }
};

TEST(ReviveCard, CountsDownOnBothFillsAndKeepsTheLauncherBlocked) {
  Card g;
  g.TapR();
  ASSERT_TRUE(g.props().over);
  for (int i = 0; i < 3; ++i) {
    g.gm().canShoot = true;  // whatever gives it back, the open card takes it again
    g.StepSeconds(1.5f);
    EXPECT_FALSE(g.gm().canShoot);
    const PropManager& p = g.props();
    // The two fills have their own timers and full lengths: ft out of 6.6 and fillt out of 7.
    EXPECT_NEAR(p.fillc->fillAmount(), p.ft / 6.6f, 1e-5f);
    EXPECT_NEAR(p.btnFillc->fillAmount(), p.fillt / 7.0f, 1e-5f);
    // The 2/64 is the two frames TapR stepped. The first pass expects 6.6 - 1.5 - 0.031 = 5.069
    // and the third 2.069, so the card is still open at the last check.
    EXPECT_NEAR(p.ft, 6.6f - 1.5f * static_cast<float>(i + 1) - 2.0f / 64.0f, 0.05f);
  }
}

TEST(ReviveCard, TheTestKeyOpensTheOfferOnlyInAnEndlessOrProjectileGameInPlay) {
  struct Case {
    const char* name;
    std::function<void(Card&)> set;
    bool opens;
  };
  // Each case changes at most one flag of a running endless game, so a wrong result points at that
  // flag alone.
  const Case cases[] = {
      {"endless", [](Card&) {}, true},
      {"projectile", [](Card& g) { g.gm().waterMode = true; }, true},
      {"level", [](Card& g) { g.gm().levelMode = true; }, false},
      {"two-scene match", [](Card& g) { g.gm().matchMode = true; }, false},
      {"same-scene match", [](Card& g) { g.gm().oneSceneMode = true; }, false},
      {"the menu", [](Card& g) { g.gm().inGame = false; }, false},
      {"a revive pending", [](Card& g) { g.gm().ov = true; }, false},
      {"the game over", [](Card& g) { g.gm().overrrr = true; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Card g;
    c.set(g);
    g.TapR();
    EXPECT_EQ(g.props().over, c.opens);
  }
}

TEST(ReviveCard, PressingRTwiceRunsOneCountdown) {
  Card g;
  g.TapR();
  g.StepSeconds(3.0f);
  g.TapR();  // the card is open: nothing more
  // Brings the total to 7.35 s after the first press, just past a single 6.6 s countdown. One
  // restarted at 3 s would still be running here, and the further 5 s below would let it end and
  // raise jiesuo5 to 2.
  g.StepSeconds(6.6f + 0.25f + 0.5f - 3.0f);
  EXPECT_TRUE(g.gm().overrrr) << "the first press's countdown ended the game";
  EXPECT_EQ(g.Key("jiesuo5"), 1);
  g.StepSeconds(5.0f);
  EXPECT_EQ(g.Key("jiesuo5"), 1);
}

TEST(ReviveCard, ARewardForAGameAlreadyGoneDoesNothing) {
  Card g;
  g.TapR();
  // Leaves the revive video pending, so the restart below happens between the request and its
  // reward.
  g.Find("btn")->GetComponent<eng::Button>()->Click();
  ASSERT_TRUE(g.props().reviveVideoPending());
  g.gm().ResetLevel(false, false);
  ASSERT_TRUE(g.WaitForLauncher(3.0f));
  // Gives a late reward something to destroy: the cube must survive AdBack888.
  CellBox& near = g.PlaceCube(8, {-6.0f, 0.0f, -26.0f});
  g.props().AdBack888();  // the video closed after the restart
  g.StepSeconds(1.0f);
  EXPECT_FALSE(near.die);
  EXPECT_EQ(g.CountValue(8), 1);
}

TEST(ReviveCard, ANewGameStartedStraightDropsTheOldCard) {
  Card g;
  g.TapR();
  g.StepSeconds(2.0f);
  g.gm().StartInit();  // as the level navigation starts a game, without ending the session first
  // Longer than the whole 6.6 s countdown, so an old card still counting would have ended the new
  // game and raised jiesuo5.
  g.StepSeconds(8.0f);
  EXPECT_FALSE(g.gm().overrrr);
  EXPECT_EQ(g.Key("jiesuo5"), 0);
  EXPECT_FALSE(g.props().over);
}

TEST(AdminGesture, FillsTheUniversalCubesAfterBothControls) {
  struct Case {
    const char* name;
    std::vector<int> presses;
    bool fills;
  };
  // The stock fills after at least five 1s followed by five 2s in a row. A 1 among the 2s starts
  // the sequence over, and 2s before the fifth 1 do not help. The last case presses 1 six times
  // after its reset, which is enough whether or not the resetting press counts.
  const Case cases[] = {
      {"five then five", {1, 1, 1, 1, 1, 2, 2, 2, 2, 2}, true},
      {"more of the first is fine", {1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2}, true},
      {"four then five", {1, 1, 1, 1, 2, 2, 2, 2, 2}, false},
      {"five then four", {1, 1, 1, 1, 1, 2, 2, 2, 2}, false},
      {"the second first resets", {2, 1, 1, 1, 1, 2, 2, 2, 2, 2}, false},
      {"the first after the second resets", {1, 1, 1, 1, 1, 2, 2, 1, 2, 2, 2}, false},
      {"again after a reset", {1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Card g;
    // A starting stock of 3 tells an untouched stock from one filled to 50.
    g.store().SetInt("wan", 3);
    for (int t : c.presses) g.props().OutAdminAddThinks(t);
    EXPECT_EQ(g.Key("wan"), c.fills ? 50 : 3);
  }
}

}  // namespace
}  // namespace game::test
