/*
 * Keeps the newest kMaxEntries requests in a vector and names each by a running id, so Settle and
 * Find still reach the right entry after older ones were erased from the front. An entry's place
 * is its id minus firstId_.
 */
#include "game/app/AdRequestLog.h"

#include <nlohmann/json.hpp>

namespace game {

// With the log full at ids 0 to 999, the next call erases entry 0, raises firstId_ to 1 and
// returns 1 + 1000 - 1 = 1000.
int AdRequestLog::Add(double time, bool rewarded, int index, std::string outcome) {
  if (entries_.size() >= kMaxEntries) {
    entries_.erase(entries_.begin());
    ++firstId_;
    ++dropped_;
  }
  entries_.push_back(Entry{time, rewarded, index, std::move(outcome), {}, -1});
  return firstId_ + static_cast<int>(entries_.size()) - 1;
}

// The pointer holds only until the next Add, which may erase or move entries.
AdRequestLog::Entry* AdRequestLog::At(int id) {
  const int i = id - firstId_;
  if (i < 0 || i >= static_cast<int>(entries_.size())) return nullptr;
  return &entries_[static_cast<std::size_t>(i)];
}

const AdRequestLog::Entry* AdRequestLog::Find(int id) const { return const_cast<AdRequestLog*>(this)->At(id); }

void AdRequestLog::Settle(int id, double time, std::string outcome, std::string reward) {
  Entry* e = At(id);
  if (!e) return;
  e->outcome = std::move(outcome);
  // An empty reward leaves the one recorded earlier in place.
  if (!reward.empty()) e->reward = std::move(reward);
  e->settledAt = time;
}

nlohmann::json AdRequestLog::ToJson() const {
  nlohmann::json list = nlohmann::json::array();
  for (const Entry& e : entries_) {
    nlohmann::json j = {{"t", e.time}, {"kind", e.rewarded ? "rewarded" : "interstitial"}, {"outcome", e.outcome}};
    if (e.rewarded) j["index"] = e.index;
    if (!e.reward.empty()) j["reward"] = e.reward;
    if (e.settledAt >= 0) j["settledAt"] = e.settledAt;
    list.push_back(std::move(j));
  }
  return list;
}

}  // namespace game
