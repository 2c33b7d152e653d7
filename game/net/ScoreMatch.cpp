/*
 * Decides the score match and presents its result. ModeStep drives DealMatchWinOrLose, which deals
 * with losses, flight and the countdown text, while OnMatchFrame advances the clock, freezes the
 * score at zero and later calls JieSuan. CompareSorce refreshes the lead line and presents the win
 * once the opponent has lost. These paths share gm.matchgameOver: Freeze and WinPresentation set
 * it, and the others test it so that a decided match is not decided again.
 */
#include "game/net/ScoreMatch.h"

#include "engine/runtime/World.h"
#include "game/core/GameManager.h"
#include "game/net/MatchUi.h"
#include "game/net/MetaGameController.h"
#include "game/net/NetMain.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace game {

std::string ScoreMatch::CountdownText(float secondsLeft) {
  const float t = std::max(secondsLeft, 0.0f);
  const int minutes = static_cast<int>(std::trunc(t / 60.0f));
  // Truncated, not rounded, so the text already shows 00:00 during the last second, before the
  // match freezes.
  const int seconds = static_cast<int>(std::trunc(std::fmod(t, 60.0f)));
  return fmt::format("0{0}:{1:02}", minutes, seconds);
}

std::string ScoreMatch::LeadText(std::int64_t own, std::int64_t other) {
  if (own > other) return fmt::format("领先{0}分", own - other);
  if (own < other) return fmt::format("落后{0}分", other - own);
  return "旗鼓相当";
}

const char* ScoreMatch::OutcomeName(Outcome o) {
  switch (o) {
    case Outcome::kWin: return "win";
    case Outcome::kLoss: return "loss";
    case Outcome::kDraw: return "draw";
    case Outcome::kNone: break;
  }
  return "none";
}

void ScoreMatch::BeginMatch() {
  CancelInvoke();
  // Clearing clockStarted_ makes the next match frame load firstFrameTime_ and matchSeconds_
  // afresh, so matchSeconds_ needs no reset here.
  lossShown_ = settling_ = frozen_ = clockStarted_ = false;
  firstFrameTime_ = 0;
  frozenScore_ = 0;
  result_ = Result{};
}

// Once frozen, later changes of currentSource no longer count; the frozen value holds until
// BeginMatch.
std::int32_t ScoreMatch::MatchScore(const GameManager& gm) const { return frozen_ ? frozenScore_ : gm.currentSource; }

void ScoreMatch::ModeStep(GameManager& gm) {
  if (gm.matchMode) DealMatchWinOrLose(gm);
}

void ScoreMatch::OnSessionEnd(GameManager& /*gm*/) {
  CancelInvoke();
  // Keeps a frame that still arrives after the session from running the settlement.
  settling_ = false;
}

void ScoreMatch::Leave() {
  if (NetMain* net = NetMain::instance) net->LeaveRoom();
}

void ScoreMatch::DealMatchWinOrLose(GameManager& gm) {
  if (!gm.matchMode) return;
  // The opponent has lost but the win is not presented yet. CompareSorce presents it and sets
  // matchgameOver, which closes this branch for the following steps.
  if (gm.enemylose && !gm.matchgameOver) CompareSorce();
  if (gm.selfquit && !gm.enemylose && !gm.matchgameOver) {
    LossPresentation(gm, "你主动退出了比赛~");
    // Cleared so that the next step does not leave the room a second time.
    gm.selfquit = false;
    Leave();
  }
  if (gm.lose) {
    // The opponent's loss came first, so the own red line no longer turns the win into a loss.
    if (gm.enemylose) return;
    if (!gm.matchgameOver) LossPresentation(gm, "你压到了红线内~");
  }
  if (gm.enemylose || gm.lose || gm.matchgameOver) return;
  MatchUi::SetText(gm.daoJishiText, CountdownText(gm.currenLeftTime));
}

void ScoreMatch::OnMatchFrame(GameManager& gm, const BattleFrame& frame) {
  if (!gm.matchMode) return;
  if (!clockStarted_) {
    clockStarted_ = true;
    firstFrameTime_ = frame.time;
    matchSeconds_ = gm.matchTime;
  }
  // Microseconds to seconds: a first frame at 5000000 and this one at 7500000 give 2.5.
  const double elapsed = static_cast<double>(frame.time - firstFrameTime_) / 1e6;
  if (settling_) {
    // With a match length of 120 s this is the first frame at about 120.6 s or later. The check
    // stands before the matchgameOver test below, since Freeze has already set that flag.
    if (elapsed >= static_cast<double>(matchSeconds_) + static_cast<double>(kSettleSeconds)) JieSuan();
    return;
  }
  if (gm.enemylose || gm.lose || gm.matchgameOver) return;
  gm.currenLeftTime = static_cast<float>(std::max(static_cast<double>(matchSeconds_) - elapsed, 0.0));
  if (gm.currenLeftTime <= 0.0f) Freeze(gm);
}

void ScoreMatch::Freeze(GameManager& gm) {
  // From here a red line, a quit or an opponent's loss is no longer presented; the scores decide
  // in JieSuan.
  gm.matchgameOver = true;
  settling_ = frozen_ = true;
  frozenScore_ = gm.currentSource;
  if (NetMain* net = NetMain::instance; net && net->game) net->game->FreezeBoard();
  MatchUi::SetText(gm.daoJishiText, CountdownText(0.0f));
}

void ScoreMatch::CompareSorce() {
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  if (gm->enemylose && !gm->matchgameOver) WinPresentation(*gm);
  MatchUi::SetText(gm->whoIsBetterText, LeadText(MatchScore(*gm), gm->currentEnemySorce));
}

void ScoreMatch::LossPresentation(GameManager& gm, const char* reason) {
  if (lossShown_) {
    // The red line's own panel line gives way to the reason, but the loss is presented once.
    MatchUi::SetText(gm.loseTextTip, reason);
    result_.reason = reason;
    return;
  }
  lossShown_ = true;
  MatchUi::Failure();
  // The call runs half a second later, so it holds a Ref and tests it in case the GameManager is
  // gone by then.
  Invoke(GameManager::kSetOver, kSetOverSeconds, [g = eng::Ref<GameManager>(&gm)] {
    if (GameManager* m = g.Get()) m->SetOver();
  });
  MatchUi::OpenPanel(gm.losePanel);
  MatchUi::SetText(gm.loseTextSource, std::to_string(gm.currentSource));
  MatchUi::SetText(gm.loseTextTip, reason);
  result_ = {Outcome::kLoss, reason, gm.currentSource, gm.currentEnemySorce};
}

void ScoreMatch::WinPresentation(GameManager& gm) {
  MatchUi::Success();
  gm.matchgameOver = true;
  MatchUi::OpenPanel(gm.winPanel);
  MatchUi::SetText(gm.winTextSource, std::to_string(gm.currentSource));
  const char* reason = gm.enemyquit ? "对手逃跑了~" : "对手压线,你获得了胜利!";
  MatchUi::SetText(gm.winTextTip, reason);
  result_ = {Outcome::kWin, reason, gm.currentSource, gm.currentEnemySorce};
  Leave();
}

void ScoreMatch::JieSuan() {
  GameManager* gm = GameManager::instance;
  settling_ = false;
  // Done before the GameManager test, so the room is left even when no result can be shown.
  Leave();
  if (!gm) return;
  // Widened before subtracting: 2000000000 against -2000000000 differs by 4000000000, which does
  // not fit in 32 bits.
  const std::int64_t own = MatchScore(*gm);
  const std::int64_t other = gm->currentEnemySorce;
  const std::string source = std::to_string(own);
  if (own > other) {
    MatchUi::Success();
    MatchUi::OpenPanel(gm->winPanel);
    MatchUi::SetText(gm->winTextSource, source);
    result_.reason = fmt::format("领先对手{0}分", own - other);
    MatchUi::SetText(gm->winTextTip, result_.reason);
    result_.outcome = Outcome::kWin;
  } else if (own == other) {
    MatchUi::Success();
    MatchUi::OpenPanel(gm->pingPanel);
    MatchUi::SetText(gm->pingTextSource, source);
    result_.reason.clear();
    result_.outcome = Outcome::kDraw;
  } else {
    MatchUi::Failure();
    MatchUi::OpenPanel(gm->losePanel);
    MatchUi::SetText(gm->loseTextSource, source);
    result_.reason = fmt::format("落后对手{0}分", other - own);
    MatchUi::SetText(gm->loseTextTip, result_.reason);
    result_.outcome = Outcome::kLoss;
  }
  result_.own = static_cast<std::int32_t>(own);
  result_.enemy = static_cast<std::int32_t>(other);
}

}  // namespace game
