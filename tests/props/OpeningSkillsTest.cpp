// The opening skills: from the third finished game on, the panel opens 0.501 s after the start and play
// waits for it; which cards it offers; the first skill is free, later ones cost a video, and a video that
// pays nothing starts play without the skill; what each skill does to the game.
#include "PropsFixture.h"

#include "engine/runtime/GameObject.h"
#include "game/core/CellBox.h"
#include "game/props/OpeningSkills.h"
#include "game/scene/GameScene.h"

#include <gtest/gtest.h>

#include <set>

namespace game::test {
namespace {

// Starts an endless game for a player with the given number of finished games. The count goes into
// the store before StartEndless, so the start already finds it there.
class Skills : public PropsGame {
 public:
  explicit Skills(int finished, const SceneSettings& s = RepoSettings(), std::uint64_t seed = 1) : PropsGame(s, seed) {
    store().SetInt("jiesuo5", finished);
    GameScene::StartEndless(gm());
  }
  OpeningSkills& skills() { return *gm().openingSkills; }
  bool Shown(const char* name) {
    eng::GameObject* o = Find(name);
    return o && o->activeInHierarchy();
  }
  // The limit of 1 s leaves room for the 0.501 s wait. A failed ASSERT here leaves only this
  // helper, and the test itself goes on.
  void OpenPanel() { ASSERT_TRUE(StepUntil([&] { return skills().panelOpen(); }, 1.0f)); }
  bool PlayStarts(float seconds = 1.5f) { return WaitForLauncher(seconds); }
};

TEST(SkillPanel, OpensAfterTheStartWithItsBannerTheFirstTimeAndPlayWaits) {
  Skills g(3);
  EXPECT_FALSE(g.skills().panelOpen());
  // The two steps end at 0.49 s and 0.52 s, one on each side of the 0.501 s opening.
  g.StepSeconds(0.49f);
  EXPECT_FALSE(g.skills().panelOpen());
  g.StepSeconds(0.03f);
  ASSERT_TRUE(g.skills().panelOpen());
  EXPECT_TRUE(g.Shown("tioaofu")) << "the third finished game shows the banner";
  EXPECT_FALSE(g.Shown("ingameUI"));
  // After three finished games the card is the first or the second, so either card's button may be
  // the one shown.
  EXPECT_TRUE(g.Shown("noadbtn1") || g.Shown("noadbtn2")) << "the first skill is free";
  EXPECT_FALSE(g.Shown("haveadbtn1") || g.Shown("haveadbtn2"));
  // Twice as long as PlayStarts allows by default, so a cube still missing here is held back by
  // the panel and is not just slow to load.
  g.StepSeconds(3.0f);
  EXPECT_FALSE(g.gm().BoxNow) << "play waits for the panel";
  EXPECT_FALSE(g.gm().canShoot);
  g.Click("CloseSkillBtn");
  EXPECT_TRUE(g.Shown("ingameUI"));
  EXPECT_TRUE(g.PlayStarts());
  EXPECT_EQ(g.gm().jiacheng, 1.0f);
  EXPECT_EQ(g.gm().baseSize, 2.5f);
  EXPECT_EQ(g.Key("freesk"), 0) << "closing takes no skill";

  Skills later(4);
  later.OpenPanel();
  EXPECT_FALSE(later.Shown("tioaofu"));
}

// Plays many short games and collects the card each one draws. Comparing whole sets catches both a
// card that never comes and one that should not be offered yet.
TEST(SkillPanel, OffersTheBonusOrTheElasticCardAndFromFiveGamesOnAnyOfTheThree) {
  // The two counts lie on either side of the limit tested below: 3 gives cards 1 and 2, and 5
  // gives all three.
  for (int finished : {3, 5}) {
    SCOPED_TRACE(finished);
    std::set<int> offered;
    // A new game for each seed, because a game's first panel makes a single draw.
    for (std::uint64_t seed = 1; seed <= 24; ++seed) {
      Skills g(finished, RepoSettings(), seed);
      g.OpenPanel();
      const int card = g.skills().cardShown();
      offered.insert(card);
      int shown = 0;
      for (const char* name : {"sk_1", "sk_2", "sk_3"}) shown += g.Shown(name) ? 1 : 0;
      EXPECT_EQ(shown, 1);
      EXPECT_TRUE(g.Shown(("sk_" + std::to_string(card)).c_str()));
    }
    const std::set<int> expected = finished > 4 ? std::set<int>{1, 2, 3} : std::set<int>{1, 2};
    EXPECT_EQ(offered, expected);
  }
}

TEST(SkillPanel, TheFirstSkillIsFreeAndLaterOnesCarryTheVideoMark) {
  Skills g(3);
  g.OpenPanel();
  const int card = g.skills().cardShown();
  // Buttons are numbered from 1 like the cards, but the icons from 0: card 2 has noadbtn2 and
  // skillIcons1.
  g.Click("noadbtn" + std::to_string(card));
  EXPECT_EQ(g.Key("freesk"), 1);
  EXPECT_EQ(g.Requests(688), 0);
  EXPECT_TRUE(g.PlayStarts());
  EXPECT_EQ(g.gm().skchooseinx, card);
  g.StepSeconds(0.5f);
  EXPECT_TRUE(g.Shown(("skillIcons" + std::to_string(card - 1)).c_str()));

  // The new game keeps the store, where freesk is now 1, so its panel must ask for a video.
  g.gm().ResetLevel(false, true);
  g.OpenPanel();
  const int next = g.skills().cardShown();
  EXPECT_TRUE(g.Shown(("haveadbtn" + std::to_string(next)).c_str()));
  EXPECT_FALSE(g.Shown(("noadbtn" + std::to_string(next)).c_str()));
  EXPECT_FALSE(g.Shown(("skillIcons" + std::to_string(card - 1)).c_str())) << "the old game's skill is gone";
}

TEST(SkillPanel, APaidSkillComesWithItsWatchedVideoAndPlayWithoutItOtherwise) {
  // One way for the skill's video to end. The videos string goes to SettingsWithVideos, and skill
  // tells whether one of the three skill flags must be set once play has started.
  struct Case {
    const char* name;
    const char* videos;
    int ending;  // 0 watched, 1 closed early, 2 none ready (the 0.3 s check)
    bool skill;
  };
  const Case cases[] = {
      {"watched", "ready", 0, true},
      {"closed early", "ready", 1, false},
      {"none ready", "none", 2, false},
      {"failed to play", "fail-play", 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Skills g(4, SettingsWithVideos(c.videos));
    // Marks the free skill as already taken. Without it the panel would show noadbtn, and the
    // press below would ask for no video.
    g.store().SetInt("freesk", 1);
    g.OpenPanel();
    const int card = g.skills().cardShown();
    g.Click("haveadbtn" + std::to_string(card));
    // The request is logged even when no video can be shown, so all four cases expect one.
    EXPECT_EQ(g.Requests(688), 1);
    if (c.ending == 0) {
      // These 2 s only check that play is held. WatchAndClose then steps the video's full length
      // by itself.
      g.StepSeconds(2.0f);
      EXPECT_FALSE(g.gm().BoxNow) << "play waits for the video";
      g.WatchAndClose();
    } else if (c.ending == 1) {
      g.CloseEarly();
    } else {
      // Just short of the 0.3 s check, so play must not have begun yet.
      g.StepSeconds(0.29f);
      EXPECT_FALSE(g.gm().BoxNow);
    }
    EXPECT_TRUE(g.PlayStarts());
    EXPECT_EQ(g.gm().skb_jiacheng || g.gm().skb_tanli || g.gm().skb_small, c.skill);
    // No shot is fired in these 20 s, so a second load in the log would mean that a late answer
    // from the video had started play again.
    g.StepSeconds(20.0f);
    EXPECT_EQ(g.gm().sessionLog.loads().size(), 1u) << "play started once";
  }
}

TEST(Skill, EachSkillChangesItsValue) {
  PropsGame g;
  g.StartEndless();
  // The bonus: a lone 64 merge scores 76.
  g.gm().jiacheng = 1.2f;
  g.StepSeconds(3.0f);  // no merge for a while: no combo
  g.gm().DealSourceCurrent(64);
  EXPECT_EQ(g.gm().currentSource, 76);
  // The shrink: cubes are sized from a base of 2.0, for the whole game.
  Skills s(3);
  s.OpenPanel();
  // Called directly because after three finished games the panel never offers card 3. The factor
  // and the base agree: 2.5 x 0.8 = 2.0.
  s.gm().OnChooseSkill(3);  // free: the first skill
  EXPECT_EQ(s.gm().baseSize, 2.0f);
  EXPECT_EQ(s.gm().small, 0.8f);
  EXPECT_TRUE(s.gm().skb_small);
  ASSERT_TRUE(s.PlayStarts());
  s.StepSeconds(0.4f);
  const int value = s.gm().BoxNow->GetComponent<CellBox>()->id;
  // The waiting cube's value is drawn at random, so the expected size is worked out from the value
  // found.
  EXPECT_NEAR(s.gm().BoxNow->transform().localScale().x, GameManager::DealSize(value, 2.0f, s.gm().sizeRatio), 1e-3f);
  s.gm().ResetLevel(false, true);
  EXPECT_EQ(s.gm().baseSize, 2.5f);
  EXPECT_EQ(s.gm().small, 1.0f);
  EXPECT_FALSE(s.gm().skb_small);
}

}  // namespace
}  // namespace game::test
