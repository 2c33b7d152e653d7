/*
 * Applies one opponent text per call of OnFrame. Without gm->sync the text is a score message;
 * with it, a board message whose score is taken first and whose cubes then go through TakePack.
 * Both branches hand the score and the loss field to TakeScore, which stores them in the
 * GameManager for ScoreMatch to compare.
 */
#include "game/net/OtherPlayer.h"

#include "engine/runtime/World.h"
#include "game/core/GameManager.h"
#include "game/net/BoardMessage.h"
#include "game/net/CellBoxSync.h"
#include "game/net/EnemyCurrentCell.h"
#include "game/net/MatchUi.h"
#include "game/net/MetaGameController.h"
#include "game/net/ScoreMatch.h"
#include "game/net/ScoreMessage.h"

namespace game {

void OtherPlayer::OnFrame(std::string_view str) {
  GameManager* gm = game_->gameManager.Get();
  if (!gm) return;
  MatchStats& stats = game_->stats;
  if (!gm->sync) {
    const ReadResult<ScoreMessage> m = ScoreMessage::Read(str);
    if (!m) {
      stats.Rejected(TextKind::kScore, m.error());
      return;
    }
    TakeScore(m->score, m->lose);
    stats.Applied(TextKind::kScore);
    return;
  }
  if (lockfr) return;
  const LockText lock(lockfr);
  const ReadResult<BoardMessage> m = BoardMessage::Read(str, game_->twoSceneBoard.PeerBox());
  if (!m) {
    stats.Rejected(TextKind::kBoard, m.error());
    DropText(stats);
    return;
  }
  TakeScore(m->score, m->lose);
  EnemyCurrentCell* registry = game_->enemyCurrentCell.Get();
  // Without a registry the score has been taken but the pack is not, and the text is not counted
  // as applied.
  if (!registry) return;
  TakePack(m->pack, *registry, stats, [this](const CubeRecord& r) -> FollowingCube* { return game_->LoadRandomBoxAsync(r); },
           [this](FollowingCube& c) { game_->RemoveBox(c); });
  stats.Applied(TextKind::kBoard);
}

void OtherPlayer::TakeScore(std::int32_t score, bool lost) {
  GameManager* gm = game_->gameManager.Get();
  sorce = score;
  lose = lost ? 1 : 0;
  // A loss or a flight, once known, is final: a later text saying 0 does not take it back.
  if (lost && !gm->enemylose) {
    // WinPresentation picks its reason by enemyquit, so a loss received in a text is shown as the
    // red line and not as a flight.
    gm->enemyquit = false;
    gm->enemylose = true;
  }
  gm->currentEnemySorce = score;
  MatchUi::SetText(gm->currentEnemySourceText, std::to_string(score));
  // Comes last because CompareSorce reads the loss flag and score stored above and may present the
  // win at once.
  if (ScoreMatch* match = ScoreMatch::instance) match->CompareSorce();
}

}  // namespace game
