/*
 * Runs the game's online session over a scripted service, so a test decides the room, the replies
 * and the opponent's texts. The constructor gives the service the same script the fixture holds,
 * so a later change to it reaches the session without a new service. The helpers build on one
 * another: a room is entered, then filled with two ready players, and frames are stepped until the
 * phase follows.
 */
#include "MatchFixture.h"

#include "game/net/MetaGameController.h"
#include "game/net/ScoreMatch.h"
#include "game/net/TurnMatch.h"

#include <gtest/gtest.h>

namespace game::test {

MatchFixture::MatchFixture(const SceneSettings& settings, std::uint64_t seed)
    : GameFixture(settings, seed), script_(std::make_shared<ScriptedService::Script>()) {
  net_ = NetMain::instance;
  net_->UseService(std::make_unique<ScriptedService>(script_));
}

MetaGameController& MatchFixture::meta() { return *net_->game.Get(); }
ScoreMatch& MatchFixture::score() { return *net_->scoreMatch.Get(); }
TurnMatch& MatchFixture::turn() { return *net_->turnMatch.Get(); }

void MatchFixture::SetRoom(bool ownReady, bool opponentReady, bool opponentFirst) {
  BattlePlayer own{script_->playerId, "玩家123", ownReady ? 1u : 0u, 1};
  BattlePlayer other{kOpponent, "对手<b>x</b>", opponentReady ? 1u : 0u, 1};
  script_->room.roomId = "r1";
  script_->room.maxPlayers = 2;
  script_->room.players = opponentFirst ? std::vector<BattlePlayer>{other, own} : std::vector<BattlePlayer>{own, other};
}

void MatchFixture::EnterRoom(BattleType type) {
  if (type == BattleType::samescene) net_->MatchRoom2();
  else net_->OutStartLinkNet();
  EXPECT_TRUE(StepUntil([this] { return net_->phase() == NetMain::Phase::kWaiting; }, 5.0f))
      << "phase " << NetMain::PhaseName(net_->phase());
}

void MatchFixture::ReachMatch(BattleType type, bool opponentFirst) {
  EnterRoom(type);
  SetRoom(true, true, opponentFirst);
  EXPECT_TRUE(StepUntil([this] { return net_->phase() == NetMain::Phase::kPlaying; }, 5.0f))
      << "phase " << NetMain::PhaseName(net_->phase());
}

void MatchFixture::OpponentSends(const std::string& text, const std::string& own) {
  std::vector<BattleFrameItem> items;
  if (!own.empty()) items.push_back({script_->playerId, own});
  items.push_back({kOpponent, text});
  // nextFrame++ numbers the frames in one rising sequence shared with FramesUntil, so a test can
  // mix both helpers without repeating an id.
  script_->Frame(nextFrame++, std::move(items));
  StepFrames(1);
}

}  // namespace game::test
