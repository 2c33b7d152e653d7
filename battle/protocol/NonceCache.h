// Remembers the nonces of accepted logins for as long as their time stamp would still be accepted, so a
// captured login message cannot be played back. Bounded: when full of live entries it refuses new ones
// (the caller answers "server busy") instead of forgetting a nonce that could then be replayed.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_set>

namespace battle {

class NonceCache {
 public:
  enum class Result { kAccepted, kReplayed, kFull };

  NonceCache(int64_t windowSeconds, size_t capacity);

  // Records key (game id, open id and nonce joined) used at signing time `time`; `now` drives expiry.
  Result Use(const std::string& key, int64_t time, int64_t now);
  size_t Size() const;

 private:
  void Expire(int64_t now);

  int64_t window_;
  size_t capacity_;
  mutable std::mutex mutex_;
  std::unordered_set<std::string> keys_;
  std::deque<std::pair<int64_t, std::string>> order_;  // (expiry, key), in order of insertion
};

}  // namespace battle
