// A behaviour attached to an object. The world calls its steps in the order of the frame loop
// (ARCHITECTURE.md): fixed steps and contact callbacks during physics, the per-frame step once a frame, in
// creation order. Timed sequences and delayed calls started through a component belong to it and stop when
// it asks or its object is destroyed.
#pragma once

#include "engine/runtime/Handle.h"
#include "engine/time/Clock.h"
#include "engine/time/Routine.h"

#include <functional>
#include <string>
#include <string_view>

namespace eng {

class Collider;  // engine/physics
class GameObject;
class Transform;
class World;

class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject& gameObject() const { return *object_; }
  Transform& transform() const;
  World& world() const;
  const Clock& time() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled, and its object active in the hierarchy, and not destroyed.
  bool isActiveAndEnabled() const;
  bool destroyed() const { return destroyed_; }

  // Steps the world calls; override what the component needs.
  virtual void Awake() {}        // right after the component is added
  virtual void OnEnable() {}     // when it becomes active and enabled
  virtual void OnDisable() {}    // when it stops being active and enabled
  virtual void Start() {}        // once, before its first fixed or per-frame step
  virtual void Update() {}       // per frame
  virtual void FixedUpdate() {}  // per physics step, before the simulation
  virtual void OnTriggerEnter(Collider& /*other*/) {}  // first contact of a trigger pair
  virtual void OnTriggerStay(Collider& /*other*/) {}   // every physics step while the pair overlaps
  virtual void OnTriggerExit(Collider& /*other*/) {}   // separated, disabled or destroyed
  virtual void OnDestroy() {}
  // The app went to the background (true) or came back (false); see World::SetApplicationPaused.
  virtual void OnApplicationPause(bool /*paused*/) {}

  // Timed sequences bound to this component.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // Delayed calls by name: `name` runs after `seconds` of game time (0: at the next resume).
  void Invoke(std::string name, float seconds, std::function<void()> fn);
  void InvokeRealtime(std::string name, float seconds, std::function<void()> fn);
  void CancelInvoke(std::string_view name);
  void CancelInvoke();  // every pending call of this component
  bool IsInvoking(std::string_view name) const;
  bool IsInvoking() const;

 private:
  friend class GameObject;
  friend class World;
  GameObject* object_ = nullptr;
  bool enabled_ = true;
  bool started_ = false;
  bool destroyed_ = false;
  bool awake_ = false;
  bool wasActive_ = false;  // last state reported through OnEnable / OnDisable
};

}  // namespace eng
