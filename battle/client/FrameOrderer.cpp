/*
 * Holds frames beyond last_ in a map sorted by id and releases the unbroken run that starts at
 * last_ + 1.
 */
#include "battle/client/FrameOrderer.h"

namespace battle {

void FrameOrderer::Reset(uint64_t lastDelivered) {
  last_ = lastDelivered;
  serverHigh_ = lastDelivered;
  waiting_.clear();
}

std::vector<Frame> FrameOrderer::Add(Frame frame) {
  if (frame.id <= last_) return {};
  if (frame.id > serverHigh_) serverHigh_ = frame.id;
  // emplace keeps the frame already held under this id, so a duplicate changes nothing.
  waiting_.emplace(frame.id, std::move(frame));
  return Drain();
}

void FrameOrderer::SawServerFrame(uint64_t frameId) {
  if (frameId > serverHigh_) serverHigh_ = frameId;
}

std::optional<std::pair<uint64_t, uint64_t>> FrameOrderer::Gap() const {
  uint64_t from = last_ + 1;
  // With last_ 4 and frames 7 and 8 waiting, this asks for 5 to 6; with none waiting and
  // serverHigh_ 9, for 5 to 9.
  uint64_t to = waiting_.empty() ? serverHigh_ : waiting_.begin()->first - 1;
  if (to < from) return std::nullopt;
  return std::make_pair(from, to);
}

std::vector<Frame> FrameOrderer::SkipTo(uint64_t firstAvailable) {
  if (firstAvailable > last_ + 1) last_ = firstAvailable - 1;
  waiting_.erase(waiting_.begin(), waiting_.lower_bound(last_ + 1));
  return Drain();
}

std::vector<Frame> FrameOrderer::Drain() {
  std::vector<Frame> ready;
  while (!waiting_.empty() && waiting_.begin()->first == last_ + 1) {
    ready.push_back(std::move(waiting_.begin()->second));
    waiting_.erase(waiting_.begin());
    ++last_;
  }
  return ready;
}

}  // namespace battle
