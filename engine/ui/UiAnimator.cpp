/*
 * Plays named animations on an object, one at a time, in response to triggers and bool changes.
 * Requests made while the component is inactive or disabled are queued by name and played from
 * OnEnable. Every playback goes through Play, which stops the previous tween first.
 */
#include "engine/ui/UiAnimator.h"

#include "engine/runtime/GameObject.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace eng {

void UiAnimator::AddTrigger(std::string name, UiAnimation animation) {
  // Adding a name again replaces the entry in place, which also sets a bool back to false.
  if (Parameter* p = Find(name)) {
    *p = Parameter{std::move(name), false, false, std::move(animation), {}};
    return;
  }
  parameters_.push_back(Parameter{std::move(name), false, false, std::move(animation), {}});
}

void UiAnimator::AddBool(std::string name, UiAnimation onTrue, UiAnimation onFalse) {
  if (Parameter* p = Find(name)) {
    *p = Parameter{std::move(name), true, false, std::move(onTrue), std::move(onFalse)};
    return;
  }
  parameters_.push_back(Parameter{std::move(name), true, false, std::move(onTrue), std::move(onFalse)});
}

// The pointer is valid only until a parameter is added, since the vector may then reallocate.
UiAnimator::Parameter* UiAnimator::Find(std::string_view name) {
  for (Parameter& p : parameters_) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

const UiAnimator::Parameter* UiAnimator::Find(std::string_view name) const {
  return const_cast<UiAnimator*>(this)->Find(name);
}

bool UiAnimator::HasParameter(std::string_view name) const { return Find(name) != nullptr; }

void UiAnimator::SetTrigger(std::string_view name) {
  Parameter* p = Find(name);
  if (!p || p->isBool) {
    spdlog::warn("ui: animator of '{}' has no trigger '{}'", gameObject().name(), name);
    return;
  }
  if (!isActiveAndEnabled()) {
    pending_.emplace_back(name);
    return;
  }
  Play(p->name, p->onTrue);
}

void UiAnimator::ResetTrigger(std::string_view name) {
  std::erase_if(pending_, [&](const std::string& n) { return n == name; });
}

void UiAnimator::SetBool(std::string_view name, bool value) {
  Parameter* p = Find(name);
  if (!p || !p->isBool) {
    spdlog::warn("ui: animator of '{}' has no bool '{}'", gameObject().name(), name);
    return;
  }
  // Setting the value it already has plays nothing; as bools start false, a first SetBool to false
  // has no effect.
  if (p->value == value) return;
  p->value = value;
  if (!isActiveAndEnabled()) {
    // Only the latest value of a bool matters once the object shows.
    std::erase_if(pending_, [&](const std::string& n) { return n == name; });
    pending_.emplace_back(name);
    return;
  }
  Play(p->name, value ? p->onTrue : p->onFalse);
}

bool UiAnimator::GetBool(std::string_view name) const {
  const Parameter* p = Find(name);
  return p && p->isBool && p->value;
}

void UiAnimator::OnEnable() {
  std::vector<std::string> due;
  // Swapping the queue out first means a request queued during playback does not alter the list
  // being walked.
  due.swap(pending_);
  for (const std::string& name : due) {
    const Parameter* p = Find(name);
    if (!p) continue;
    // A bool's direction is read now, not when it was queued. With several names due, each one
    // stops the tween started before it.
    Play(p->name, p->isBool && !p->value ? p->onFalse : p->onTrue);
  }
}

void UiAnimator::Play(const std::string& name, const UiAnimation& animation) {
  // Happens before the empty check, so a bool direction without an animation still stops the
  // running one.
  current_.Kill();
  lastPlayed_ = name;
  if (!animation) return;
  current_ = animation(gameObject());
  current_.SetRealTime(useRealTime);
}

}  // namespace eng
