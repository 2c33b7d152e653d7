/*
 * Forwards the calls on a handle to the slot it names in its TweenSystem. Simple settings are
 * written straight into the slot; delay, relative and kill go through the system, because they may
 * have to take back or write a value on the target. A tween of duration 0 already reads inactive
 * after creation, yet it accepts settings until the next Advance ends it, so a chained OnComplete
 * still counts.
 */
#include "engine/tween/Tween.h"

#include "engine/tween/TweenSystem.h"

namespace eng {

// Every setting looks its slot up afresh: a handle may outlive its tween, and then does nothing.
#define CUBESHOT_TWEEN_SLOT(s)                                                     \
  auto* s = system_ ? system_->Get(index_, generation_) : nullptr;                 \
  if (!s) return *this

Tween& Tween::SetEase(Ease ease) {
  CUBESHOT_TWEEN_SLOT(s);
  if (s->kind != TweenSystem::Kind::Sequence) s->ease = ease;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  CUBESHOT_TWEEN_SLOT(s);
  system_->SetDelay(index_, seconds);
  return *this;
}

Tween& Tween::SetRealTime(bool on) {
  CUBESHOT_TWEEN_SLOT(s);
  // Advance reads this only for a tween outside any sequence.
  s->realTime = on;
  return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
  CUBESHOT_TWEEN_SLOT(s);
  s->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
  s->loopType = type;
  return *this;
}

Tween& Tween::SetRelative(bool on) {
  CUBESHOT_TWEEN_SLOT(s);
  if (s->kind != TweenSystem::Kind::Sequence) system_->SetRelative(index_, on);
  return *this;
}

Tween& Tween::SetLink(ObjectRef object) {
  CUBESHOT_TWEEN_SLOT(s);
  s->link = object;
  // Keeps Place from replacing the link with the target of the first step, even when the link was
  // set to an empty ref.
  s->linkExplicit = true;
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
  CUBESHOT_TWEEN_SLOT(s);
  s->onComplete = std::move(fn);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
  CUBESHOT_TWEEN_SLOT(s);
  s->onUpdate = std::move(fn);
  return *this;
}

#undef CUBESHOT_TWEEN_SLOT

void Tween::Kill(bool complete) {
  if (system_ && system_->Get(index_, generation_)) system_->KillSlot(index_, complete);
}

void Tween::Pause() {
  // Elapsed time stands still while this is set. Advance does not check it for the steps of a
  // sequence, so pause the sequence itself.
  if (auto* s = system_ ? system_->Get(index_, generation_) : nullptr) s->paused = true;
}

void Tween::Play() {
  if (auto* s = system_ ? system_->Get(index_, generation_) : nullptr) s->paused = false;
}

bool Tween::IsActive() const { return system_ && system_->IsActiveSlot(index_, generation_); }

bool Tween::IsPlaying() const {
  if (!IsActive()) return false;
  // IsActive has just found the slot, so Get cannot return null here.
  return !system_->Get(index_, generation_)->paused;
}

float Tween::Duration() const {
  const auto* s = system_ ? system_->Get(index_, generation_) : nullptr;
  if (!s) return 0.0f;
  return s->kind == TweenSystem::Kind::Sequence ? s->seqDuration : s->duration;
}

}  // namespace eng
