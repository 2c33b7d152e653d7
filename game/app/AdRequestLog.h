// Every ad the game asked to show in this run, for reports and bug reports: when, which kind, the rewarded
// video's event index, and how it ended. A request is entered when it is made and settled by the events
// that follow (no ad ready, failed to play, closed early, paid to its reward operation, ...).
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <string>
#include <vector>

namespace game {

class AdRequestLog {
 public:
  static constexpr std::size_t kMaxEntries = 1000;  // older requests are counted, not kept

  struct Entry {
    double time = 0.0;      // game seconds of the request
    bool rewarded = false;  // rewarded video, or interstitial
    int index = 0;          // the rewarded video's event index
    std::string outcome;    // see docs/ads.md
    std::string reward;     // the reward operation paid, "Owner.Operation"
    double settledAt = -1;  // game seconds of the outcome; -1 while open
  };

  // Enters a request with its first outcome ("shown", or "noAd" when nothing was ready); returns its id.
  int Add(double time, bool rewarded, int index, std::string outcome);
  // Moves a request on to its next outcome; ids of dropped entries are ignored.
  void Settle(int id, double time, std::string outcome, std::string reward = {});
  const Entry* Find(int id) const;
  const std::vector<Entry>& entries() const { return entries_; }
  int dropped() const { return dropped_; }

  nlohmann::json ToJson() const;

 private:
  Entry* At(int id);

  std::vector<Entry> entries_;
  int firstId_ = 0;  // id of entries_[0]
  int dropped_ = 0;
};

}  // namespace game
