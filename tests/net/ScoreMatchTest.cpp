// The two-scene score match over a scripted service: the countdown and lead texts, the settlement on
// frozen scores, the ways a match ends (the opponent's loss or flight, the own quit, the red line), and
// which of them stand when two come together.
#include "MatchFixture.h"

#include "engine/runtime/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/net/ScoreMatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace game::test {
namespace {

std::string TextOf(const eng::Ref<eng::Text>& t) { return t.Get() ? t.Get()->text : "(none)"; }
bool Shown(const eng::ObjectRef& o) { return o.Get() && o.Get()->activeInHierarchy(); }

// The opponent's score text: "{score},{lose}".
std::string Score(int score, bool lost = false) { return std::to_string(score) + (lost ? ",1" : ",0"); }

TEST(ScoreMatch, CountdownAndLeadTexts) {
  const struct {
    float left;
    const char* text;
  } countdowns[] = {{119.6f, "01:59"}, {60.0f, "01:00"}, {125.0f, "02:05"}, {59.99f, "00:59"}, {0.4f, "00:00"},
                    {0.0f, "00:00"}};
  for (const auto& c : countdowns) EXPECT_EQ(ScoreMatch::CountdownText(c.left), c.text) << c.left;

  const struct {
    std::int64_t own, other;
    const char* text;
  } leads[] = {{112, 100, "领先12分"},
               {100, 103, "落后3分"},
               {7, 7, "旗鼓相当"},
               {std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min(), "领先4294967295分"},
               {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), "落后4294967295分"}};
  for (const auto& l : leads) EXPECT_EQ(ScoreMatch::LeadText(l.own, l.other), l.text) << l.own << " vs " << l.other;
}

TEST(ScoreMatch, EveryAppliedTextUpdatesTheOpponentsScoreAndTheLeadLine) {
  MatchFixture f;
  f.ReachMatch(BattleType::notsamescene);
  f.gm().currentSource = 100;
  f.OpponentSends(Score(88));
  EXPECT_EQ(f.gm().currentEnemySorce, 88);
  EXPECT_EQ(TextOf(f.gm().currentEnemySourceText), "88");
  EXPECT_EQ(TextOf(f.gm().whoIsBetterText), "领先12分");
  // A text that does not read changes nothing.
  f.OpponentSends("90,0,");
  EXPECT_EQ(f.gm().currentEnemySorce, 88);
}

// Once the countdown has run out the own score is frozen; it keeps going out, and the opponent's texts keep
// being applied, until the settlement decides on the two frozen scores.
TEST(ScoreMatch, TheSettlementIsOnTheScoresFrozenAtTheEndOfTheCountdown) {
  MatchFixture f;
  f.gm().matchTime = 1.0f;
  f.ReachMatch(BattleType::notsamescene);
  f.gm().currentSource = 50;
  f.OpponentSends(Score(40));
  ASSERT_TRUE(f.FramesUntil([&] { return f.score().settling(); }, 30));
  EXPECT_TRUE(f.gm().matchgameOver);
  f.gm().currentSource = 500;  // points after the end do not count
  EXPECT_EQ(f.score().MatchScore(f.gm()), 50);
  f.OpponentSends(Score(60));  // the opponent's last points before its own end still arrive
  EXPECT_EQ(f.script().Sent().back().rfind("50,", 0), 0u) << f.script().Sent().back();
  ASSERT_TRUE(f.FramesUntil([&] { return !f.score().settling(); }, 30));
  const ScoreMatch::Result& r = f.score().result();
  EXPECT_EQ(r.outcome, ScoreMatch::Outcome::kLoss);
  EXPECT_EQ(r.own, 50);
  EXPECT_EQ(r.enemy, 60);
  EXPECT_TRUE(Shown(f.gm().losePanel));
  EXPECT_EQ(TextOf(f.gm().loseTextTip), "落后对手10分");
  EXPECT_GE(f.script().Count("leave"), 1);
  // After the settlement nothing more is sent or applied.
  const std::size_t sent = f.script().Sent().size();
  f.OpponentSends(Score(900));
  EXPECT_EQ(f.script().Sent().size(), sent);
  EXPECT_EQ(f.score().result().enemy, 60);
}

TEST(ScoreMatch, EqualScoresAtTheEndAreADraw) {
  MatchFixture f;
  f.gm().matchTime = 1.0f;
  f.ReachMatch(BattleType::notsamescene);
  f.gm().currentSource = 30;
  f.OpponentSends(Score(30));
  ASSERT_TRUE(f.FramesUntil([&] { return f.score().result().outcome != ScoreMatch::Outcome::kNone; }, 30));
  EXPECT_EQ(f.score().result().outcome, ScoreMatch::Outcome::kDraw);
  EXPECT_TRUE(Shown(f.gm().pingPanel));
  EXPECT_EQ(TextOf(f.gm().pingTextSource), "30");
  EXPECT_FALSE(Shown(f.gm().winPanel));
  EXPECT_FALSE(Shown(f.gm().losePanel));
}

// The two sides of one 2 s match, the second seeing the room full 1 s after the first (a lost packet while
// the room fills): both count the match on the service's frames, so both freeze at the same frame and
// settle on the same two scores. Each side scores on, frame by frame, until it freezes; the opponent's
// texts are what the other side sends, its score frozen at that same frame.
TEST(ScoreMatch, BothSidesSettleOnTheSamePairHoweverLateEachSawTheRoomFull) {
  struct Side {
    int start, perFrame;
    float lateSeconds;  // after the other saw the room full
  };
  const Side sides[2] = {{100, 5, 0.0f}, {40, 7, 1.0f}};
  constexpr float kTick = 1.0f / 15.0f;
  // The first frame ticked the match's length after the room's first frame.
  std::uint64_t freeze = 1;
  while (ScriptedService::Script::TickTime(freeze) - ScriptedService::Script::TickTime(1) < 2000000) ++freeze;
  auto points = [](const Side& s, std::uint64_t frame) { return s.start + s.perFrame * static_cast<int>(frame); };
  ScoreMatch::Result results[2];
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i == 0 ? "the side that saw the room full first" : "the side that saw it 1 s later");
    const Side& own = sides[i];
    const Side& other = sides[1 - i];
    MatchFixture f;
    f.gm().matchTime = 2.0f;
    f.EnterRoom(BattleType::notsamescene);
    f.SetRoom(true, true);
    ASSERT_TRUE(f.StepUntil([&] { return f.net().phase() == NetMain::Phase::kMatchFound; }, 5.0f));
    // The room's frames begin once the first side's match-found presentation is over.
    f.StepSeconds(NetMain::kMatchOkSeconds - own.lateSeconds);
    for (std::uint64_t k = 1; k < freeze + 30 && f.score().result().outcome == ScoreMatch::Outcome::kNone; ++k) {
      if (f.net().phase() == NetMain::Phase::kPlaying && !f.score().settling()) f.gm().currentSource = points(own, k);
      f.script().Frame(k, {{MatchFixture::kOpponent, Score(points(other, std::min(k, freeze)))}});
      f.StepSeconds(kTick);
    }
    results[i] = f.score().result();
    EXPECT_EQ(results[i].own, points(own, freeze));
  }
  EXPECT_EQ(results[0].own, results[1].enemy);
  EXPECT_EQ(results[0].enemy, results[1].own);
  EXPECT_EQ(results[0].outcome, ScoreMatch::Outcome::kLoss);
  EXPECT_EQ(results[1].outcome, ScoreMatch::Outcome::kWin);
}

// How the match ends when the opponent loses, flees, or the own side quits or loses first.
TEST(ScoreMatch, TheWaysAMatchEnds) {
  enum class Event { kOpponentLost, kOpponentLeft, kPaused, kOwnLossThenOpponentLost, kOwnLossThenOpponentLeft };
  const struct {
    const char* label;
    Event event;
    ScoreMatch::Outcome outcome;
    const char* reason;
  } cases[] = {
      {"the opponent's loss field", Event::kOpponentLost, ScoreMatch::Outcome::kWin, "对手压线,你获得了胜利!"},
      {"the opponent leaves the room", Event::kOpponentLeft, ScoreMatch::Outcome::kWin, "对手逃跑了~"},
      {"the app paused and resumed", Event::kPaused, ScoreMatch::Outcome::kLoss, "你主动退出了比赛~"},
      // The opponent's loss is tested before the own: within the own loss's 0.5 s it still wins.
      {"the opponent's loss within the own loss's half second", Event::kOwnLossThenOpponentLost,
       ScoreMatch::Outcome::kWin, "对手压线,你获得了胜利!"},
      // Leaving after the own loss does not turn it into a win.
      {"the opponent leaves after the own loss", Event::kOwnLossThenOpponentLeft, ScoreMatch::Outcome::kLoss,
       "你压到了红线内~"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    MatchFixture f;
    f.ReachMatch(BattleType::notsamescene);
    f.gm().currentSource = 20;
    f.OpponentSends(Score(10));
    const int leavesBefore = f.script().Count("leave");
    if (c.event == Event::kOwnLossThenOpponentLost || c.event == Event::kOwnLossThenOpponentLeft) {
      f.gm().lose = true;
      f.StepFrames(2);
    }
    switch (c.event) {
      case Event::kOpponentLost:
      case Event::kOwnLossThenOpponentLost:
        f.OpponentSends(Score(10, true));
        break;
      case Event::kOpponentLeft:
      case Event::kOwnLossThenOpponentLeft:
        f.script().room.players.pop_back();
        f.script().left(MatchFixture::kOpponent);
        break;
      case Event::kPaused:
        f.world().SetApplicationPaused(true);
        f.world().SetApplicationPaused(false);
        break;
    }
    f.StepFrames(3);
    const ScoreMatch::Result& r = f.score().result();
    EXPECT_EQ(r.outcome, c.outcome) << ScoreMatch::OutcomeName(r.outcome);
    EXPECT_EQ(r.reason, c.reason);
    const bool won = c.outcome == ScoreMatch::Outcome::kWin;
    EXPECT_EQ(Shown(f.gm().winPanel), won);
    EXPECT_EQ(TextOf(won ? f.gm().winTextTip : f.gm().loseTextTip), c.reason);
    if (c.event != Event::kOwnLossThenOpponentLeft) {
      EXPECT_GT(f.script().Count("leave"), leavesBefore);
    }
    f.StepSeconds(0.6f);
    EXPECT_TRUE(f.gm().matchgameOver);
  }
}

TEST(ScoreMatch, AReceivedLossIsFinal) {
  MatchFixture f;
  f.gm().sync = true;
  f.ReachMatch(BattleType::notsamescene);
  f.OpponentSends("10,1,0|0|");
  EXPECT_TRUE(f.gm().enemylose);
  f.OpponentSends("12,0,0|0|");  // a later text saying 0 does not take it back
  EXPECT_TRUE(f.gm().enemylose);
  EXPECT_EQ(f.score().result().outcome, ScoreMatch::Outcome::kWin);
}

TEST(ScoreMatch, TheMatchStartsClean) {
  MatchFixture f;
  f.gm().currentEnemySorce = 77;
  f.ReachMatch(BattleType::notsamescene);
  EXPECT_EQ(f.gm().currentEnemySorce, 0);
  EXPECT_FALSE(f.net().myturn);
  EXPECT_EQ(f.score().result().outcome, ScoreMatch::Outcome::kNone);
  EXPECT_FALSE(f.score().settling());
  // The countdown runs on the service's frames: without them it waits; half a second of them later it shows.
  f.StepSeconds(0.5f);
  EXPECT_EQ(TextOf(f.gm().daoJishiText), "02:00");
  ASSERT_TRUE(f.FramesUntil([&] { return f.nextFrame > 9; }, 20));
  f.StepFrames(1);
  EXPECT_EQ(TextOf(f.gm().daoJishiText), "01:59");
}

}  // namespace
}  // namespace game::test
