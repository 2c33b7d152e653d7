// What the online session counts for the report and for bug reports: texts sent and refused by kind,
// texts of the opponent rejected by kind and reason (each kind and reason logged once), split boards sent
// and received, frames received and gaps in their ids, reconnects, the service finder's work, and the
// times texts went out and were applied, by frame id, from which two players' reports give the
// send-to-apply latency (both clocks are the machine's when the players share one).
#pragma once

#include "game/net/TextError.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace game {

enum class TextKind { kScore, kBoard, kTurn, kLayout };
inline constexpr int kTextKinds = 4;
const char* TextKindName(TextKind kind);

class MatchStats {
 public:
  static constexpr std::size_t kMaxTimes = 20000;  // send and apply times kept

  void Sent(TextKind kind) { ++sent_[static_cast<int>(kind)]; }
  // The service refused a text (its code).
  void SendRefused(TextKind kind, int code);
  // An opponent's text that could not be read; logs the first of each kind and reason.
  void Rejected(TextKind kind, TextError error);
  void Applied(TextKind kind) { ++applied_[static_cast<int>(kind)]; }

  // Splits: sent (first piece went out), received whole (last piece applied), abandoned (a split in
  // progress ended without its sweep), repeats and strays skipped.
  void SplitSent() { ++splitsSent_; }
  void SplitReceived() { ++splitsReceived_; }
  void SplitAbandoned() { ++splitsAbandoned_; }
  void PieceRepeat() { ++pieceRepeats_; }
  void PieceStray() { ++pieceStrays_; }

  // A frame arrived (its id): gaps are ids that were skipped since the last one.
  void FrameReceived(std::uint64_t id);
  void FramesKept(int n) { framesKept_ += n; }
  void FrameDropped() { ++framesDropped_; }
  void Reconnected() { ++reconnects_; }
  void ActionFailed() { ++actionsFailed_; }

  // The own text that went out in frame `frameId` had been handed to the service at `sentMs`; the
  // opponent's text of frame `frameId` was applied at `appliedMs` (milliseconds since the Unix epoch).
  void SentIn(std::uint64_t frameId, double sentMs);
  void AppliedFrom(std::uint64_t frameId, double appliedMs);

  std::int64_t sent(TextKind kind) const { return sent_[static_cast<int>(kind)]; }
  std::int64_t rejected(TextKind kind) const;
  std::int64_t rejectedTotal() const;
  std::int64_t frameGaps() const { return frameGaps_; }
  std::int64_t reconnects() const { return reconnects_; }
  std::int64_t splitsSent() const { return splitsSent_; }
  std::int64_t splitsReceived() const { return splitsReceived_; }

  void Reset();
  void Report(nlohmann::json& out) const;

 private:
  std::array<std::int64_t, kTextKinds> sent_{};
  std::array<std::int64_t, kTextKinds> applied_{};
  std::map<std::pair<int, int>, std::int64_t> rejected_;  // (kind, error) -> count
  std::map<std::pair<int, int>, std::int64_t> refused_;   // (kind, code) -> count
  std::int64_t splitsSent_ = 0, splitsReceived_ = 0, splitsAbandoned_ = 0, pieceRepeats_ = 0, pieceStrays_ = 0;
  std::int64_t framesReceived_ = 0, frameGaps_ = 0, framesKept_ = 0, framesDropped_ = 0;
  std::uint64_t lastFrame_ = 0;
  std::int64_t reconnects_ = 0, actionsFailed_ = 0;
  std::vector<std::pair<std::uint64_t, double>> sentTimes_, appliedTimes_;
};

}  // namespace game
