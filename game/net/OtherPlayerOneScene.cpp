/*
 * Handles the opponent's two kinds of text in the same-scene match. InitSceneBoxSync reads the
 * opening layout and hands it to TurnMatch, which places the cubes and starts the turns.
 * OnFrameOne reads a turn text and takes it in the order win, turn field, board pack;
 * gm->receivedTurn decides whether a readable text without a win is applied.
 */
#include "game/net/OtherPlayerOneScene.h"

#include "engine/runtime/World.h"
#include "game/core/GameManager.h"
#include "game/net/CellBoxSame.h"
#include "game/net/EnemyCurrentCell.h"
#include "game/net/MetaGameController.h"
#include "game/net/NetMain.h"
#include "game/net/OpeningLayout.h"
#include "game/net/TurnMatch.h"
#include "game/net/TurnMessage.h"

namespace game {

void OtherPlayerOneScene::OnFrameOne(std::string_view data) {
  GameManager* gm = game_->gameManager.Get();
  TurnMatch* match = TurnMatch::instance;
  if (!gm || !match) return;
  MatchStats& stats = game_->stats;
  const ReadResult<TurnMessage> m = TurnMessage::Read(data, game_->sameSceneBoard.PeerBox());
  if (!m) {
    stats.Rejected(TextKind::kTurn, m.error());
    DropText(stats);
    return;
  }
  if (m->win) {
    // The opponent's win stands whatever this side is doing; its turn and board are not applied.
    sorce = m->score;
    win = 1;
    gm->currentEnemySorce = m->score;
    gm->receivedTurn = true;
    match->LoseTheSameMatch();
    stats.Applied(TextKind::kTurn);
    return;
  }
  // Tested only after the win branch, so a win gets through even during the own turn or while the
  // lock is set.
  if (gm->receivedTurn || lockfr) return;
  const LockText lock(lockfr);
  sorce = m->score;
  win = 0;
  enemyTurn = m->turn ? 1 : 0;
  gm->currentEnemySorce = m->score;
  if (m->turn) {
    if (NetMain* net = NetMain::instance) net->myturn = false;
  } else {
    // Later texts without a win are now turned away by the test above, but this text's pack is
    // still taken below, so the final board arrives together with the handover.
    gm->receivedTurn = true;
    gm->initMyturn = true;
  }
  EnemyCurrentCell* registry = game_->enemyCurrentCell.Get();
  if (!registry) return;
  TakePack(m->pack, *registry, stats,
           [match](const CubeRecord& r) -> FollowingCube* { return match->CreateBoxAsyncSame(r); },
           [this](FollowingCube& c) { game_->RemoveBox(c); });
  stats.Applied(TextKind::kTurn);
}

bool OtherPlayerOneScene::InitSceneBoxSync(std::string_view data) {
  TurnMatch* match = TurnMatch::instance;
  const ReadResult<OpeningLayout> layout = OpeningLayout::Read(data, game_->openingBox);
  if (!layout) {
    game_->stats.Rejected(TextKind::kLayout, layout.error());
    return false;
  }
  game_->stats.Applied(TextKind::kLayout);
  // The result tells whether the text could be read, so it is true even with no match to place the
  // cubes.
  if (!match) return true;
  match->CreatBoxInSceneOne(*layout);
  match->RealStartGameSync();
  return true;
}

}  // namespace game
