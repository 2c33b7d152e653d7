// The world: owns every object, the clocks, the scheduler of timed sequences, the seeded random generator,
// the named templates, and the platform systems; and runs the frame loop in the order ARCHITECTURE.md fixes:
//
//   1 input   2 fixed steps (components, physics, trigger callbacks)   3 per-frame steps (creation order)
//   4 timed sequences and delayed calls   5 tweens   6 removal of destroyed objects   7 render
//
// Tests build a world, add the systems they need, step it by frames or seconds and throw it away.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/WorldSystem.h"
#include "engine/time/Clock.h"
#include "engine/time/Scheduler.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng {

struct WorldOptions {
  std::uint64_t seed = 1;
  bool headless = true;
};

// A layer mask: bit n set means layer n.
using LayerMask = std::uint32_t;
constexpr LayerMask kAllLayers = 0xFFFFFFFFu;

class World {
 public:
  // Builds an object tree under `parent` (which may be null) and returns its root.
  using TemplateFn = std::function<GameObject&(World&, Transform* parent)>;
  static constexpr float kHeadlessFrameTime = 1.0f / 64.0f;

  explicit World(WorldOptions options = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // Objects.
  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  // Marks the object and its children destroyed at once (handles read empty, callbacks stop, routines,
  // delayed calls and tweens bound to them end); the memory goes at the end of the frame.
  void Destroy(GameObject* object);
  void Destroy(GameObject& object) { Destroy(&object); }
  // Destroys after `seconds` of game time.
  void Destroy(GameObject& object, float seconds);
  GameObject* Resolve(ObjectId id) const;
  // First active object with this name / label, in creation order.
  GameObject* Find(std::string_view name) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
  // Every live object, in creation order (for reports and tools).
  std::vector<GameObject*> AllObjects() const;
  std::size_t ObjectCount() const { return liveCount_; }

  // Templates.
  void RegisterTemplate(std::string name, TemplateFn fn);
  bool HasTemplate(std::string_view name) const;
  // Builds a copy of the template under `parent`; null (with a log line) when no such template exists.
  GameObject* Instantiate(std::string_view name, Transform* parent = nullptr);

  // Layers by name; "Default" is 0. Unknown names are added on first use.
  int LayerFromName(std::string_view name);
  LayerMask MaskFromNames(std::initializer_list<std::string_view> names);
  const std::string& LayerName(int layer) const;

  // Time and randomness.
  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }
  Scheduler& scheduler() { return scheduler_; }
  Random& random() { return random_; }
  bool headless() const { return options_.headless; }
  // The seed the world was made with (components that keep a stream of their own derive it from this).
  std::uint64_t seed() const { return options_.seed; }

  // Systems (physics, tweens, input, renderer...).
  template <class T, class... Args>
  T& AddSystem(Args&&... args) {
    auto s = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *s;
    systems_.push_back(std::move(s));
    return ref;
  }
  template <class T>
  T* GetSystem() const {
    for (const auto& s : systems_) {
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    }
    return nullptr;
  }

  // One frame of `unscaledDt` real seconds. While the app is paused a step only lets real time pass and
  // reads input (so the resume can arrive): no game time, no fixed or per-frame steps, no timed calls, no
  // tweens, no drawing, and the frame count stands still, as on a phone whose app is in the background.
  void Step(float unscaledDt = kHeadlessFrameTime);
  void StepFrames(int frames, float unscaledDt = kHeadlessFrameTime);
  // Steps whole frames until at least `seconds` of real time have passed.
  void StepSeconds(float seconds, float unscaledDt = kHeadlessFrameTime);

  // The app went to the background (true) or came back (false): every active component hears it through
  // OnApplicationPause, in creation order, and steps pause as above. The window layer and scripted input
  // (the "pause" and "resume" events) call it through the input system; setting the same state twice
  // does nothing.
  void SetApplicationPaused(bool paused);
  bool applicationPaused() const { return applicationPaused_; }

  // Called by GameObject and Component.
  void OnComponentAdded(Component& c);
  void OnActiveChanged(GameObject& object);
  void OnEnabledChanged(Component& c);

 private:
  struct Slot {
    std::unique_ptr<GameObject> object;
    std::uint32_t generation = 1;
    bool alive = false;
  };

  void RunStarts();
  void RunFixedSteps();
  void RunUpdates();
  void RemoveDestroyed();
  void MarkDestroyed(GameObject& object);
  void RefreshActive(GameObject& object);

  WorldOptions options_;
  Clock clock_;
  Scheduler scheduler_;
  Random random_;
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> freeSlots_;
  std::vector<ObjectId> creationOrder_;  // live objects by creation
  std::vector<Component*> components_;   // per-frame step order; null entries for removed ones
  std::vector<Component*> pendingStart_;
  std::vector<std::uint32_t> graveyard_;  // slots to free at the end of the frame
  std::unordered_map<std::string, TemplateFn> templates_;
  std::vector<std::string> layers_;
  std::vector<std::unique_ptr<WorldSystem>> systems_;
  std::size_t liveCount_ = 0;
  double fixedAccumulator_ = 0.0;
  bool tearingDown_ = false;
  bool applicationPaused_ = false;
};

// ---- handle implementations (need World) ----

inline ObjectRef::ObjectRef(GameObject* object)
    : world_(object ? &object->world() : nullptr), id_(object ? object->id() : ObjectId{}) {}
inline ObjectRef::ObjectRef(GameObject& object) : ObjectRef(&object) {}
inline GameObject* ObjectRef::Get() const { return world_ ? world_->Resolve(id_) : nullptr; }

template <class T>
Ref<T>::Ref(T* component) : ptr_(component) {
  if (component) owner_ = ObjectRef(&static_cast<const Component*>(component)->gameObject());
}

template <class T>
T* Ref<T>::Get() const {
  if (!ptr_ || !owner_.Get()) return nullptr;
  return static_cast<const Component*>(ptr_)->destroyed() ? nullptr : ptr_;
}

}  // namespace eng
