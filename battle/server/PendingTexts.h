// The frame items one seat has queued for the room's next ticks, oldest first: a ring of a few strings
// that keep their buffers, so queuing a text every frame allocates nothing once warm.
#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace battle {

class PendingTexts {
 public:
  static constexpr size_t kCapacity = 8;  // texts one seat may have waiting

  bool empty() const { return count_ == 0; }
  size_t size() const { return count_; }
  bool full() const { return count_ == kCapacity; }
  const std::string& front() const { return ring_[head_]; }
  void pop_front() {
    head_ = (head_ + 1) % kCapacity;
    --count_;
  }
  // A slot at the back, emptied, to write the next item into. Not when full().
  std::string& push_back() {
    std::string& slot = ring_[(head_ + count_) % kCapacity];
    ++count_;
    slot.clear();
    return slot;
  }
  void clear() { head_ = count_ = 0; }

 private:
  std::array<std::string, kCapacity> ring_;
  size_t head_ = 0;
  size_t count_ = 0;
};

}  // namespace battle
