// The two-scene score match: both players play their own board against a countdown and see each other's
// score (and, with board mirroring, board). Each frame of a running match (`matchMode`) the rules run in
// this order (DealMatchWinOrLose): the opponent's loss or flight wins; pausing the app loses ("你主动退出
// 了比赛~") and leaves the room; the own red line loses ("你压到了红线内~"); otherwise the countdown runs and
// at 0 the match is decided by the scores 0.6 s later (JieSuan). Every applied opponent text updates the
// lead line (CompareSorce).
//
// The match clock is the service's frames, which both players receive alike (the same ids, the same tick
// times): the countdown has run out at the first frame ticked the match's length after the room's first
// frame, and the settlement comes at the first frame ticked 0.6 s after that. So both sides freeze at the
// same frame however late either saw the room full, and each side's frozen score, sent right after its
// freeze, is carried in a frame before the other's settlement frame (unless it is cut off across the end,
// when it freezes only once its frames come in again). While frames stall (a cut-off network) the clock
// waits; a burst after a reconnect advances it frame by frame, in order. The countdown text shows the time
// left at the latest frame.
//
// The settlement: once the countdown has run out the own score is frozen, and the frozen score and board
// keep going out and the opponent's keep being applied until the settlement, so both sides decide on the
// same two numbers (had both stopped at the end of their countdowns, each could have missed the other's
// last points, and both won). Differences are taken in 64 bits.
//
// A session part: its delayed calls end with the session; BeginMatch resets it when a match starts.
#pragma once

#include "engine/runtime/ProcessInstance.h"
#include "game/core/SessionPart.h"
#include "game/net/BattleService.h"

#include <cstdint>
#include <string>

namespace game {

class ScoreMatch : public eng::ProcessInstance<ScoreMatch>, public SessionPart {
 public:
  static constexpr float kSettleSeconds = 0.6f;   // from the end of the countdown to the settlement
  static constexpr float kSetOverSeconds = 0.5f;  // from a loss to the end of the texts

  enum class Outcome { kNone, kWin, kLoss, kDraw };
  struct Result {
    Outcome outcome = Outcome::kNone;
    std::string reason;  // the panel's reason line
    std::int32_t own = 0;
    std::int32_t enemy = 0;
  };

  // A new match: no result, no settlement under way, the score not frozen.
  void BeginMatch();
  void DealMatchWinOrLose(GameManager& gm);
  // Advances the match clock to a frame of the running match, after its texts were applied.
  void OnMatchFrame(GameManager& gm, const BattleFrame& frame);
  void CompareSorce();
  void JieSuan();

  // The score this side reports: its own, frozen once the countdown has run out.
  std::int32_t MatchScore(const GameManager& gm) const;
  // The countdown has run out and the settlement is still to come: texts go on both ways meanwhile.
  bool settling() const { return settling_; }
  const Result& result() const { return result_; }

  // "0" + minutes + ":" + seconds as two digits ("01:59" with 119.6 s left).
  static std::string CountdownText(float secondsLeft);
  // "领先12分", "落后3分" or "旗鼓相当".
  static std::string LeadText(std::int64_t own, std::int64_t other);
  static const char* OutcomeName(Outcome o);

  void ModeStep(GameManager& gm) override;
  void OnSessionEnd(GameManager& gm) override;

 private:
  void LossPresentation(GameManager& gm, const char* reason);
  void WinPresentation(GameManager& gm);
  static void Leave();
  void Freeze(GameManager& gm);

  bool lossShown_ = false;
  bool settling_ = false;
  bool frozen_ = false;
  std::int32_t frozenScore_ = 0;
  bool clockStarted_ = false;
  std::int64_t firstFrameTime_ = 0;  // the service's tick time of the match's first frame, microseconds
  float matchSeconds_ = 0.0f;
  Result result_;
};

}  // namespace game
