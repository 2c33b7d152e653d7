// The same-scene turn match over a scripted service: who moves first, the turn clock, the hand-over of the
// shared board (also after a burst of texts), texts during the own turn, the opponent's win, and the end
// of a turn whose board never rests.
#include "MatchFixture.h"

#include "engine/physics/Rigidbody.h"
#include "engine/runtime/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/net/CellBoxSame.h"
#include "game/net/EnemyCurrentCell.h"
#include "game/net/MetaGameController.h"
#include "game/net/TurnMatch.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace game::test {
namespace {

std::string TextOf(const eng::Ref<eng::Text>& t) { return t.Get() ? t.Get()->text : "(none)"; }

constexpr const char* kOwnTurn = "<color=#87ff33>轮到你了</color>";
constexpr const char* kEnemyTurn = "<color=#ff335d>对手回合</color>";

// The opening the opponent sends when it is second in the room: two cubes, values 4 and 8.
constexpr const char* kLayout = "2|4,aaa,1.00^0.50^0,0^0^0^0=8,bbb,-2.00^-0.50^0,0^0^0^0=";

struct Rec {
  std::string id;
  int value;
  glm::vec3 p;
};

// A turn text of the opponent: "{score},{win},{turn},0|{n}|{records}", poses as the shared board's world
// coordinates, unrotated.
std::string TurnText(bool win, bool turn, const std::vector<Rec>& cubes) {
  std::string s = std::string("0,") + (win ? "1" : "0") + "," + (turn ? "1" : "0") + ",0|" +
                  std::to_string(cubes.size()) + "|";
  for (const Rec& c : cubes) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%d#%s#%.2f^%.2f^%.2f#0.00^0.00^0.00^1.00=", c.value, c.id.c_str(), c.p.x, c.p.y,
                  c.p.z);
    s += buf;
  }
  return s;
}

// The board's cubes by identifier.
std::map<std::string, CellBoxSame*> Board(MatchFixture& f) {
  std::map<std::string, CellBoxSame*> out;
  f.meta().enemyCurrentCell->ForEach([&](const std::string& id, FollowingCube& c) {
    if (auto* same = dynamic_cast<CellBoxSame*>(&c)) out[id] = same;
  });
  return out;
}

// From nothing to the first turn: the match, the opening (received when the own player is first in the
// room, composed and sent when second) and its 2.6 s.
void Open(MatchFixture& f, bool ownFirst) {
  f.ReachMatch(BattleType::samescene, !ownFirst);
  if (ownFirst) f.OpponentSends(kLayout);
  else f.OpponentSends("");
  ASSERT_TRUE(f.StepUntil([&] { return f.gm().shouldReceive && f.gm().changecam; }, 4.0f));
  f.StepSeconds(0.6f);  // past the half second after which the side without the turn follows
}

TEST(TurnMatch, TheSideThatPlacesTheReceivedLayoutMovesFirst) {
  for (bool ownFirst : {true, false}) {
    SCOPED_TRACE(ownFirst ? "the opponent composed the layout" : "this side composed the layout");
    MatchFixture f;
    Open(f, ownFirst);
    EXPECT_EQ(f.gm().myturn, ownFirst);
    EXPECT_EQ(f.net().myturn, ownFirst);
    EXPECT_EQ(TextOf(f.gm().whosTurnText), ownFirst ? kOwnTurn : kEnemyTurn);
    const auto board = Board(f);
    ASSERT_GE(board.size(), 2u);
    if (ownFirst) {
      // The received layout's cubes, at its coordinates mirrored for this side.
      ASSERT_TRUE(board.count("aaa") && board.count("bbb"));
      EXPECT_EQ(board.at("aaa")->id, 4);
      EXPECT_EQ(board.at("bbb")->id, 8);
    } else {
      // The layout went out, and while the opponent has the turn every cube follows its texts.
      const std::vector<std::string> sent = f.script().Sent();
      ASSERT_FALSE(sent.empty());
      EXPECT_NE(sent.front().find('|'), std::string::npos) << sent.front();
      for (const auto& [id, c] : board) EXPECT_TRUE(c->enemyControl) << id;
    }
  }
}

TEST(TurnMatch, TheClockAtZeroShootsOnceAndAfterAShotOnlyStops) {
  for (bool shootFirst : {false, true}) {
    SCOPED_TRACE(shootFirst ? "shot by hand" : "not shot");
    MatchFixture f;
    Open(f, true);
    ASSERT_TRUE(f.StepUntil([&] { return f.gm().canShoot; }, 2.0f));
    const int before = f.gm().shootCount;
    if (shootFirst) f.turn().ReleaseToShootSame();
    f.gm().currentTurnTime = 0.05f;
    f.StepSeconds(0.5f);
    EXPECT_EQ(f.gm().shootCount, before + 1);
    EXPECT_TRUE(f.gm().notimeShoot);
  }
}

TEST(TurnMatch, TextsDuringTheOwnTurnChangeNothing) {
  MatchFixture f;
  Open(f, true);
  ASSERT_TRUE(f.gm().myturn);
  const glm::vec3 at = Board(f).at("aaa")->transform().position();
  f.OpponentSends(TurnText(false, false, {{"aaa", 4, {5.0f, 1.0f, -20.0f}}, {"zzz", 16, {0.0f, 1.0f, -20.0f}}}));
  f.StepFrames(2);
  EXPECT_TRUE(f.gm().myturn);
  EXPECT_EQ(Board(f).count("zzz"), 0u);
  EXPECT_LT(glm::distance(Board(f).at("aaa")->transform().position(), at), 0.5f);
}

TEST(TurnMatch, AWinFieldEndsTheMatchAsALossWithoutItsTurnOrBoard) {
  MatchFixture f;
  Open(f, false);
  ASSERT_FALSE(f.gm().myturn);
  f.OpponentSends(TurnText(true, false, {{"zzz", 16, {0.0f, 1.0f, -20.0f}}}));
  f.StepFrames(2);
  EXPECT_EQ(f.turn().outcome(), TurnMatch::Outcome::kLoss);
  EXPECT_TRUE(f.gm().losep.Get() && f.gm().losep.Get()->activeInHierarchy());
  EXPECT_FALSE(f.gm().myturn) << "the turn field of a winning text is not taken";
  EXPECT_FALSE(f.gm().initMyturn);
  EXPECT_EQ(Board(f).count("zzz"), 0u);
}

// Texts that come in a burst (after a reconnect) are applied in one frame, the last one handing the turn
// over: the cubes have not glided to their targets yet. Taking the board places them there, at rest.
TEST(TurnMatch, TakingTheBoardStartsFromWhereTheOtherSideLeftIt) {
  MatchFixture f;
  Open(f, false);
  auto board = Board(f);
  ASSERT_GE(board.size(), 2u);
  std::vector<Rec> moved;
  float x = -6.0f;
  for (const auto& [id, c] : board) {
    moved.push_back({id, c->id, {x, 1.2f, -24.0f}});
    x += 3.0f;
  }
  for (std::uint64_t k = 0; k < 5; ++k) {
    f.script().Frame(f.nextFrame++, {{MatchFixture::kOpponent, TurnText(false, k < 4, moved)}});
  }
  ASSERT_TRUE(f.StepUntil([&] { return f.gm().myturn && !f.turn().handOvers().empty(); }, 2.0f));
  board = Board(f);
  for (const Rec& r : moved) {
    ASSERT_TRUE(board.count(r.id)) << r.id;
    CellBoxSame* c = board.at(r.id);
    EXPECT_FALSE(c->enemyControl) << r.id;
    EXPECT_LT(glm::distance(c->transform().position(), r.p), 0.01f) << r.id;
    EXPECT_LT(glm::length(c->rb.Get()->velocity()), 0.01f) << r.id;
  }
  const TurnMatch::HandOver& taken = f.turn().handOvers().back();
  EXPECT_FALSE(taken.given);
  ASSERT_EQ(taken.cubes.size(), moved.size());
}

// A board that never comes to rest (every speed counts as moving) still passes the turn, at the latest the
// set time after the shot and the usual half second.
TEST(TurnMatch, ATurnEndsAtTheLatestTenSecondsAfterItsShot) {
  MatchFixture f;
  Open(f, true);
  ASSERT_TRUE(f.StepUntil([&] { return f.gm().canShoot; }, 2.0f));
  f.gm().toleranceRate = 0.0f;
  f.turn().ReleaseToShootSame();
  f.StepSeconds(f.turn().turnEndSeconds - 0.2f);
  EXPECT_TRUE(f.gm().myturn);
  f.StepSeconds(0.2f + TurnMatch::kPassSeconds + 0.1f);
  EXPECT_FALSE(f.gm().myturn);
  EXPECT_EQ(TextOf(f.gm().whosTurnText), kEnemyTurn);
  // The next frame carries the text that gives the turn (turn field 0).
  f.script().Frame(f.nextFrame++, {});
  f.StepFrames(1);
  const std::vector<std::string> sent = f.script().Sent();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.back().rfind("0,0,0,", 0), 0u) << sent.back();
}

// Two cubes of half the target, touching on the board the own physics runs: while the own turn lasts they
// merge and win; once the turn has passed (in the half second before the board follows the other side)
// they are the other side's to merge, and merging here too would let both sides win on one merge.
TEST(TurnMatch, OnlyTheSideHoldingTheTurnMergesAndWins) {
  for (bool passed : {false, true}) {
    SCOPED_TRACE(passed ? "the turn has just passed" : "own turn");
    MatchFixture f;
    Open(f, true);
    ASSERT_TRUE(f.gm().myturn);
    const int half = static_cast<int>(f.gm().levelAimBox) / 2;
    CellBoxSame* a = f.turn().CreateBoxAsyncSame({half, "hh1", {-0.6f, 1.5f, -20.0f}, {1, 0, 0, 0}});
    CellBoxSame* b = f.turn().CreateBoxAsyncSame({half, "hh2", {0.6f, 1.5f, -21.0f}, {1, 0, 0, 0}});
    ASSERT_TRUE(a && b);
    a->SetEnemyControl(false);
    b->SetEnemyControl(false);
    if (passed) f.turn().OverTrun();
    f.StepSeconds(TurnMatch::kPassSeconds - 0.1f);
    int halves = 0, targets = 0;
    for (eng::Transform* child : f.gm().netCellTransform.Get()->transform().children()) {
      const CellBoxSame* c = child->gameObject().GetComponent<CellBoxSame>();
      if (!c || child->gameObject().destroyed()) continue;
      halves += c->id == half;
      targets += c->id == 2 * half;
    }
    EXPECT_EQ(halves, passed ? 2 : 0);
    EXPECT_EQ(targets, passed ? 0 : 1);
    EXPECT_EQ(f.gm().oneWin, !passed);
  }
}

// Making the target wins even after a merge past it: a side whose largest merge was once more than the
// target would otherwise never win.
TEST(TurnMatch, MakingTheTargetWinsAfterAMergePastIt) {
  MatchFixture f;
  Open(f, true);
  const int target = static_cast<int>(f.gm().levelAimBox);
  f.gm().currentMaxSame = 2 * target;
  eng::Transform& at = Board(f).begin()->second->transform();
  f.turn().CreatNewCubeSame(target, at);
  EXPECT_TRUE(f.gm().oneWin);
  f.StepFrames(2);
  EXPECT_EQ(f.turn().outcome(), TurnMatch::Outcome::kWin);
  EXPECT_EQ(f.gm().currentMaxSame, 2 * target);
}

// Without the opening layout the other side never starts its turns: a layout the service refused goes out
// again with the next frame.
TEST(TurnMatch, ARefusedLayoutIsSentAgain) {
  MatchFixture f;
  f.ReachMatch(BattleType::samescene, true);
  f.script().Frame(f.nextFrame++, {});
  f.StepFrames(1);
  const std::vector<std::string> first = f.script().Sent();
  ASSERT_EQ(first.size(), 1u);
  ASSERT_TRUE(f.script().Answer("send", 14));
  f.StepFrames(1);
  f.script().Frame(f.nextFrame++, {});
  f.StepFrames(1);
  const std::vector<std::string> sent = f.script().Sent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1], first[0]);
}

TEST(TurnMatch, AMatchStartsWithNoTurnHeldOver) {
  MatchFixture f;
  f.net().myturn = true;
  f.gm().currentEnemySorce = 9;
  f.ReachMatch(BattleType::samescene);
  EXPECT_FALSE(f.net().myturn);
  EXPECT_FALSE(f.gm().myturn);
  EXPECT_EQ(f.gm().currentEnemySorce, 0);
  EXPECT_TRUE(f.turn().handOvers().empty());
  EXPECT_EQ(f.turn().outcome(), TurnMatch::Outcome::kNone);
}

}  // namespace
}  // namespace game::test
