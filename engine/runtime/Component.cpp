/*
 * Passes a component's requests on to the world that owns its object. Timed work goes to the
 * world's scheduler under two keys, the object's id and the component's own address, so stopping
 * or cancelling here names this component's entries and not those of a sibling. The methods reach
 * the world through object_, which GameObject::Attach sets, so they can't be used in a component's
 * constructor.
 */
#include "engine/runtime/Component.h"

#include "engine/runtime/World.h"

namespace eng {

Transform& Component::transform() const { return object_->transform(); }
World& Component::world() const { return object_->world(); }
const Clock& Component::time() const { return object_->world().clock(); }

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // The world compares the result with the last state it reported, so flipping the flag on an
  // inactive object calls neither OnEnable nor OnDisable.
  object_->world().OnEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && object_->activeInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (destroyed_ || !object_->activeInHierarchy()) return {};  // an inactive object runs no sequences
  return world().scheduler().Start(object_->id().Key(), this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { world().scheduler().Stop(handle); }

void Component::StopAllRoutines() { world().scheduler().StopRoutines(object_->id().Key(), this); }

void Component::Invoke(std::string name, float seconds, std::function<void()> fn) {
  // Unlike StartRoutine, this doesn't ask whether the object is active: a delayed call can be
  // queued while it is inactive.
  if (destroyed_) return;
  world().scheduler().Invoke(object_->id().Key(), this, std::move(name), seconds, std::move(fn));
}

void Component::InvokeRealtime(std::string name, float seconds, std::function<void()> fn) {
  if (destroyed_) return;
  world().scheduler().InvokeRealtime(object_->id().Key(), this, std::move(name), seconds, std::move(fn));
}

void Component::CancelInvoke(std::string_view name) {
  world().scheduler().Cancel(object_->id().Key(), this, name);
}

void Component::CancelInvoke() { world().scheduler().CancelAll(object_->id().Key(), this); }

bool Component::IsInvoking(std::string_view name) const {
  return world().scheduler().IsPending(object_->id().Key(), this, name);
}

bool Component::IsInvoking() const { return world().scheduler().IsPending(object_->id().Key(), this); }

}  // namespace eng
