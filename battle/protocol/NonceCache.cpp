#include "battle/protocol/NonceCache.h"

#include <algorithm>

namespace battle {

NonceCache::NonceCache(int64_t windowSeconds, size_t capacity) : window_(windowSeconds), capacity_(capacity) {}

void NonceCache::Expire(int64_t now) {
  // Entries are inserted with expiries that are not ordered (signing times differ), so only the front is
  // trimmed; an entry expiring later at the front merely delays the ones behind it by at most the window.
  while (!order_.empty() && order_.front().first < now) {
    keys_.erase(order_.front().second);
    order_.pop_front();
  }
}

NonceCache::Result NonceCache::Use(const std::string& key, int64_t time, int64_t now) {
  std::lock_guard lock(mutex_);
  Expire(now);
  if (keys_.count(key)) return Result::kReplayed;
  if (keys_.size() >= capacity_) return Result::kFull;
  keys_.insert(key);
  // Accepted times lie within [now - window, now + window], so the nonce must be kept until time + window.
  order_.emplace_back(std::max(time, now) + window_, key);
  return Result::kAccepted;
}

size_t NonceCache::Size() const {
  std::lock_guard lock(mutex_);
  return keys_.size();
}

}  // namespace battle
