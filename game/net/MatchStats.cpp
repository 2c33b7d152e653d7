/*
 * Gathers the counts of an online match in memory and writes them into a JSON object on request.
 * The event methods add to plain counters, to two maps keyed by kind and reason, and to two
 * bounded lists of times. Report reads all of this state and changes none of it, so it can be
 * called at any point of a match, and Reset returns the whole object to its starting values.
 */
#include "game/net/MatchStats.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

namespace game {

const char* TextKindName(TextKind kind) {
  switch (kind) {
    case TextKind::kScore: return "score";
    case TextKind::kBoard: return "board";
    case TextKind::kTurn: return "turn";
    case TextKind::kLayout: return "layout";
  }
  return "text";
}

void MatchStats::SendRefused(TextKind kind, int code) {
  // A missing entry starts at 0 and the post-increment yields the old value, so only the first
  // refusal of a kind with a given code is logged. Codes 5, 5, 7 for one kind give two log lines
  // and counts of 2 and 1.
  if (refused_[{static_cast<int>(kind), code}]++ == 0) {
    spdlog::warn("match: the service refused a {} text (code {})", TextKindName(kind), code);
  }
}

void MatchStats::Rejected(TextKind kind, TextError error) {
  if (rejected_[{static_cast<int>(kind), static_cast<int>(error)}]++ == 0) {
    spdlog::warn("match: dropped the opponent's {} text: {} (further ones are only counted)", TextKindName(kind),
                 TextErrorText(error));
  }
}

std::int64_t MatchStats::rejected(TextKind kind) const {
  std::int64_t n = 0;
  for (const auto& [key, count] : rejected_) {
    if (key.first == static_cast<int>(kind)) n += count;
  }
  return n;
}

std::int64_t MatchStats::rejectedTotal() const {
  std::int64_t n = 0;
  for (const auto& [key, count] : rejected_) n += count;
  return n;
}

void MatchStats::FrameReceived(std::uint64_t id) {
  ++framesReceived_;
  // After frame 10, id 14 adds 3 for the skipped 11, 12 and 13. A lastFrame_ of 0 means no frame
  // yet, so the first id opens no gap. The comparison comes before the unsigned subtraction, which
  // would wrap for a late or repeated id; such an id also leaves lastFrame_ at the highest seen.
  if (lastFrame_ != 0 && id > lastFrame_ + 1) frameGaps_ += static_cast<std::int64_t>(id - lastFrame_ - 1);
  if (id > lastFrame_) lastFrame_ = id;
}

void MatchStats::SentIn(std::uint64_t frameId, double sentMs) {
  // Once the list is full the newest pairs are dropped, so a long match keeps its first kMaxTimes
  // entries and memory stays bounded.
  if (sentTimes_.size() < kMaxTimes) sentTimes_.emplace_back(frameId, sentMs);
}

void MatchStats::AppliedFrom(std::uint64_t frameId, double appliedMs) {
  if (appliedTimes_.size() < kMaxTimes) appliedTimes_.emplace_back(frameId, appliedMs);
}

// This clears lastFrame_ too, so the first frame of the next match is not measured against the ids
// of the previous one.
void MatchStats::Reset() { *this = MatchStats(); }

void MatchStats::Report(nlohmann::json& out) const {
  nlohmann::json sent = nlohmann::json::object(), applied = nlohmann::json::object();
  nlohmann::json rejected = nlohmann::json::object(), refused = nlohmann::json::object();
  for (int k = 0; k < kTextKinds; ++k) {
    const char* name = TextKindName(static_cast<TextKind>(k));
    sent[name] = sent_[static_cast<std::size_t>(k)];
    applied[name] = applied_[static_cast<std::size_t>(k)];
    // Created for each kind up front, so a kind with no rejections still appears in the report, as
    // an empty object.
    rejected[name] = nlohmann::json::object();
    refused[name] = nlohmann::json::object();
  }
  for (const auto& [key, count] : rejected_) {
    rejected[TextKindName(static_cast<TextKind>(key.first))][std::string(TextErrorText(static_cast<TextError>(key.second)))] =
        count;
  }
  for (const auto& [key, count] : refused_) {
    refused[TextKindName(static_cast<TextKind>(key.first))][std::to_string(key.second)] = count;
  }
  out["textsSent"] = sent;
  out["textsApplied"] = applied;
  out["textsRejected"] = rejected;
  out["rejectedTotal"] = rejectedTotal();
  out["sendsRefused"] = refused;
  out["splits"] = {{"sent", splitsSent_},
                   {"received", splitsReceived_},
                   {"abandoned", splitsAbandoned_},
                   {"repeats", pieceRepeats_},
                   {"strays", pieceStrays_}};
  out["frames"] = {{"received", framesReceived_},
                   {"last", lastFrame_},
                   {"gaps", frameGaps_},
                   {"keptBeforeStart", framesKept_},
                   {"droppedWhilePaused", framesDropped_}};
  out["reconnects"] = reconnects_;
  out["actionsFailed"] = actionsFailed_;
  nlohmann::json sentTimes = nlohmann::json::array(), appliedTimes = nlohmann::json::array();
  // Each pair becomes a two-element array, for example [12, 1500.0] for frame 12 at 1500 ms.
  for (const auto& [frame, ms] : sentTimes_) sentTimes.push_back({frame, ms});
  for (const auto& [frame, ms] : appliedTimes_) appliedTimes.push_back({frame, ms});
  out["times"] = {{"sentInFrame", sentTimes}, {"appliedFromFrame", appliedTimes}};
}

}  // namespace game
