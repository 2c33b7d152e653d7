/*
 * Checks handles and works out times for building a timeline, while TweenSystem stores the steps.
 * Append and Join turn into Insert at a time read from the sequence's slot, and calls on an ended
 * sequence do nothing.
 */
#include "engine/tween/Sequence.h"

#include "engine/tween/TweenSystem.h"

#include <spdlog/spdlog.h>

namespace eng {

namespace {

// A slot index has meaning only within the system that gave it out.
bool SameSystem(const TweenSystem* a, const TweenSystem* b) {
  if (a == b) return true;
  spdlog::warn("tween: a sequence takes only tweens of its own world");
  return false;
}

}  // namespace

Sequence& Sequence::Insert(float atSeconds, Tween tween) {
  if (!system_ || !system_->Get(index_, generation_)) return *this;
  if (!tween.system_ || !system_->Get(tween.index_, tween.generation_)) return *this;  // empty or ended
  if (!SameSystem(system_, tween.system_)) return *this;
  system_->Place(index_, atSeconds, tween.index_);
  return *this;
}

Sequence& Sequence::Append(Tween tween) {
  const auto* s = system_ ? system_->Get(index_, generation_) : nullptr;
  if (!s) return *this;
  // seqDuration is the current end: after a tween of 0.5 s and an interval of 0.25 s the next one
  // starts at 0.75.
  return Insert(s->seqDuration, tween);
}

Sequence& Sequence::Join(Tween tween) {
  const auto* s = system_ ? system_->Get(index_, generation_) : nullptr;
  if (!s) return *this;
  // Callbacks and intervals do not move lastPlaced, so Join still lines up with the last tween.
  return Insert(s->lastPlaced, tween);
}

Sequence& Sequence::AppendInterval(float seconds) {
  auto* s = system_ ? system_->Get(index_, generation_) : nullptr;
  if (!s || s->started) return *this;
  if (seconds > 0.0f) s->seqDuration += seconds;
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  const auto* s = system_ ? system_->Get(index_, generation_) : nullptr;
  if (!s) return *this;
  return InsertCallback(s->seqDuration, std::move(fn));
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
  if (!system_ || !system_->Get(index_, generation_) || !fn) return *this;
  system_->PlaceCallback(index_, atSeconds, std::move(fn));
  return *this;
}

}  // namespace eng
