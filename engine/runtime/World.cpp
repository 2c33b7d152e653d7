/*
 * Owns the objects in numbered slots and drives them frame by frame. Step runs input, fixed steps,
 * updates, timed work, the late hooks, removal and rendering in that order, or input alone while
 * the application is paused. Destruction has two stages: MarkDestroyed runs the callbacks and
 * makes handles read empty at once, while RemoveDestroyed frees the memory and releases the slots
 * near the end of the frame. Pointers held by code running within a frame therefore outlast a
 * Destroy. Callbacks may add objects, components and systems, so the loops work on copies or by
 * index.
 */
#include "engine/runtime/World.h"

#include "engine/log/Assert.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace eng {

World::World(WorldOptions options)
    : options_(options), scheduler_(clock_), random_(options.seed), layers_{"Default", "TransparentFX",
                                                                            "Ignore Raycast", "", "Water", "UI"} {
  slots_.emplace_back();  // slot 0 stays empty so that a zero id never resolves
}

World::~World() {
  tearingDown_ = true;
  // Components' OnDestroy may still create objects; a few rounds clear those too.
  for (int round = 0; round < 4 && liveCount_ > 0; ++round) {
    // A copy, because OnDestroy may create objects and so change the list.
    for (ObjectId id : std::vector<ObjectId>(creationOrder_)) {
      // Roots are enough, as children die with their parent.
      if (GameObject* o = Resolve(id); o && !o->transform().parent()) Destroy(o);
    }
    RemoveDestroyed();
  }
  // Cleared after the objects, since MarkDestroyed still calls the systems.
  systems_.clear();
}

GameObject& World::CreateObject(std::string name, Transform* parent) {
  std::uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& slot = slots_[index];
  ObjectId id{index, slot.generation};
  slot.object = std::make_unique<GameObject>(*this, id, std::move(name));
  slot.alive = true;
  ++liveCount_;
  creationOrder_.push_back(id);
  GameObject& obj = *slot.object;
  CUBESHOT_ASSERT(!parent || &parent->gameObject().world() == this, "parent of another world");
  // Keeps the local values, so the new object starts at the parent's origin with the parent's
  // rotation and scale.
  if (parent && &parent->gameObject().world() == this) obj.transform().SetParent(parent, false);
  return obj;
}

GameObject* World::Resolve(ObjectId id) const {
  if (id.generation == 0 || id.index >= slots_.size()) return nullptr;
  const Slot& s = slots_[id.index];
  return (s.alive && s.generation == id.generation) ? s.object.get() : nullptr;
}

void World::Destroy(GameObject* object) {
  if (!object || object->destroyed_) return;
  // Runs before Detach so that OnDisable and OnDestroy still see the parent. Children aren't
  // detached from a dying object here.
  MarkDestroyed(*object);
  object->transform().Detach();
}

void World::Destroy(GameObject& object, float seconds) {
  ObjectRef ref(&object);
  // Filed under key 0, the key of a null id, instead of the object's own. The handle makes the
  // call do nothing if the object has died in the meantime.
  scheduler_.Invoke(0, this, "Destroy", seconds, [this, ref] {
    if (GameObject* o = ref.Get()) Destroy(o);
  });
}

void World::MarkDestroyed(GameObject& object) {
  object.destroyed_ = true;
  // From here on Resolve gives null, so handles to the object are already empty inside the
  // callbacks below.
  slots_[object.id_.index].alive = false;
  --liveCount_;
  for (auto& c : object.components_) {
    if (c->destroyed_) continue;
    if (c->wasActive_) {
      // Cleared before the call, so a SetEnabled inside OnDisable finds no change to report.
      c->wasActive_ = false;
      c->OnDisable();
    }
    c->OnDestroy();
    c->destroyed_ = true;
  }
  // Comes after the callbacks, so that delayed calls queued in OnDestroy are covered too.
  scheduler_.StopOwner(object.id_.Key());
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnObjectDestroyed(*this, object);
  // A parent is entered before the children it takes with it; RemoveDestroyed relies on this
  // order.
  graveyard_.push_back(object.id_.index);
  // Children die with their parent; they stay attached to it until the memory goes.
  for (Transform* child : std::vector<Transform*>(object.transform().children())) {
    if (!child->gameObject().destroyed_) MarkDestroyed(child->gameObject());
  }
}

GameObject* World::Find(std::string_view name) const {
  // The oldest active match wins; inactive objects are passed over.
  for (ObjectId id : creationOrder_) {
    GameObject* o = Resolve(id);
    if (o && o->name() == name && o->activeInHierarchy()) return o;
  }
  return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
  for (ObjectId id : creationOrder_) {
    GameObject* o = Resolve(id);
    if (o && o->tag() == tag && o->activeInHierarchy()) return o;
  }
  return nullptr;
}

std::vector<GameObject*> World::FindAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (ObjectId id : creationOrder_) {
    GameObject* o = Resolve(id);
    if (o && o->tag() == tag && o->activeInHierarchy()) out.push_back(o);
  }
  return out;
}

std::vector<GameObject*> World::AllObjects() const {
  std::vector<GameObject*> out;
  out.reserve(liveCount_);
  for (ObjectId id : creationOrder_) {
    // Inactive objects are included, unlike in the searches above.
    if (GameObject* o = Resolve(id)) out.push_back(o);
  }
  return out;
}

void World::RegisterTemplate(std::string name, TemplateFn fn) { templates_[std::move(name)] = std::move(fn); }

bool World::HasTemplate(std::string_view name) const { return templates_.count(std::string(name)) > 0; }

GameObject* World::Instantiate(std::string_view name, Transform* parent) {
  auto it = templates_.find(std::string(name));
  if (it == templates_.end()) {
    spdlog::warn("no template named '{}'", name);
    return nullptr;
  }
  return &it->second(*this, parent);
}

// Registers an unknown name instead of failing: the first new one gets index 6, after the six
// names set in the constructor. The limit of 32 matches the bits of the mask built in
// MaskFromNames. When the table is full, the result is layer 0.
int World::LayerFromName(std::string_view name) {
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    if (layers_[i] == name) return static_cast<int>(i);
  }
  if (layers_.size() >= 32) {
    spdlog::error("no room for layer '{}': 32 layers in use", name);
    return 0;
  }
  layers_.emplace_back(name);
  return static_cast<int>(layers_.size() - 1);
}

LayerMask World::MaskFromNames(std::initializer_list<std::string_view> names) {
  LayerMask m = 0;
  // "Water" and "UI" have indices 4 and 5, giving 16 | 32 = 48.
  for (auto n : names) m |= 1u << LayerFromName(n);
  return m;
}

const std::string& World::LayerName(int layer) const {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string none;
  return (layer >= 0 && static_cast<std::size_t>(layer) < layers_.size()) ? layers_[layer] : none;
}

void World::OnComponentAdded(Component& c) {
  // A destroyed object's components are gone at the end of the frame; one added now goes with them
  // without ever running.
  CUBESHOT_ASSERT(!c.gameObject().destroyed(), "component added to a destroyed object");
  if (c.gameObject().destroyed()) {
    c.destroyed_ = true;
    return;
  }
  // Listed before Awake runs, so components that Awake adds come after this one in the update
  // order.
  components_.push_back(&c);
  pendingStart_.push_back(&c);
  c.awake_ = true;
  c.Awake();
  // Checked again because Awake may have disabled the component or destroyed its object.
  if (!c.destroyed_ && c.isActiveAndEnabled()) {
    c.wasActive_ = true;
    c.OnEnable();
  }
}

void World::OnEnabledChanged(Component& c) {
  const bool now = c.isActiveAndEnabled();
  if (now == c.wasActive_) return;
  // Stored before the callback, so a change made inside it is compared with the new state.
  c.wasActive_ = now;
  if (now) c.OnEnable(); else c.OnDisable();
}

void World::RefreshActive(GameObject& object) {
  const bool active = object.activeInHierarchy();
  for (auto& c : object.components_) {
    if (c->destroyed_) continue;
    // A component disabled by its own flag, or below an object that is itself inactive, sees no
    // change and gets no callback.
    const bool now = c->enabled_ && active;
    if (now == c->wasActive_) continue;
    c->wasActive_ = now;
    if (now) {
      c->OnEnable();
    } else {
      // An object that goes inactive stops the timed sequences of its components.
      scheduler_.StopRoutines(object.id_.Key(), c.get());
      c->OnDisable();
    }
  }
  for (Transform* child : object.transform().children()) RefreshActive(child->gameObject());
}

void World::OnActiveChanged(GameObject& object) { RefreshActive(object); }

void World::RunStarts() {
  if (pendingStart_.empty()) return;
  // Start may add components; those wait for the next round.
  std::vector<Component*> batch;
  batch.swap(pendingStart_);
  for (Component* c : batch) {
    if (c->destroyed_ || c->started_) continue;
    if (!c->isActiveAndEnabled()) {
      // Goes into the new list, not the batch being walked, so this loop ends even if the
      // component stays inactive.
      pendingStart_.push_back(c);  // starts when it first becomes active
      continue;
    }
    c->started_ = true;
    c->Start();
  }
}

void World::RunFixedSteps() {
  fixedAccumulator_ += clock_.deltaTime;
  const float frameDelta = clock_.deltaTime;
  // Time left over carries to the next frame: a frame of 2.5 fixed steps runs two and keeps half a
  // step. The small tolerance stops rounding from delaying a step that is due.
  while (fixedAccumulator_ + 1e-7 >= Clock::kFixedDeltaTime) {
    fixedAccumulator_ -= Clock::kFixedDeltaTime;
    // Repeated for each step, so a component added during one step can start before the next.
    RunStarts();
    clock_.inFixedStep = true;
    // FixedUpdate and the physics hooks read the fixed step as deltaTime; the frame's own value is
    // put back below.
    clock_.deltaTime = Clock::kFixedDeltaTime;
    // The count is taken once, so components added during the pass wait for the next. Indexing
    // survives the list growing, and entries are erased in RemoveDestroyed alone.
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i) {
      Component* c = components_[i];
      // Tested at the moment of the call, because an earlier component may have disabled or
      // destroyed this one.
      if (c && c->started_ && c->isActiveAndEnabled()) c->FixedUpdate();
    }
    for (std::size_t s = 0; s < systems_.size(); ++s) systems_[s]->OnPhysicsStep(*this, Clock::kFixedDeltaTime);
    clock_.inFixedStep = false;
    clock_.deltaTime = frameDelta;
  }
}

void World::RunUpdates() {
  // Needed here too: a short frame may have run no fixed step.
  RunStarts();
  const std::size_t n = components_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c && c->started_ && c->isActiveAndEnabled()) c->Update();
  }
}

void World::RemoveDestroyed() {
  if (graveyard_.empty()) return;
  // The lists are purged while the components still exist, since the tests read destroyed_ from
  // them.
  std::erase_if(components_, [](Component* c) { return c->destroyed_; });
  std::erase_if(pendingStart_, [](Component* c) { return c->destroyed_; });
  std::erase_if(creationOrder_, [this](ObjectId id) { return Resolve(id) == nullptr; });
  // Children first, so that no transform outlives its parent's memory while detaching.
  std::vector<std::uint32_t> dead;
  dead.swap(graveyard_);
  for (auto it = dead.rbegin(); it != dead.rend(); ++it) {
    Slot& s = slots_[*it];
    if (!s.object) continue;
    // A child still attached becomes a root instead of keeping a pointer to freed memory.
    for (Transform* child : s.object->transform().children()) child->parent_ = nullptr;
    s.object->transform().Detach();
  }
  // A second loop, so that memory goes after the links between the dead objects are cut.
  for (std::uint32_t index : dead) {
    Slot& s = slots_[index];
    s.object.reset();
    // Makes old ids stale: after {5, 1} dies, slot 5 is reused as {5, 2}, and {5, 1} resolves to
    // null. Zero is skipped on wrap-around because it means no object.
    ++s.generation;
    if (s.generation == 0) s.generation = 1;
    freeSlots_.push_back(index);
  }
}

void World::Step(float unscaledDt) {
  if (applicationPaused_) {
    clock_.PassPausedTime(unscaledDt);
    // Input still runs during a pause; updates, timed work and rendering don't.
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnInput(*this);
    return;  // the frame after the resume is the first to run again; the pause's own frame ran whole
  }
  clock_.BeginFrame(unscaledDt);
  // Systems are walked by index: a hook may add a system (they add themselves on first use).
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnInput(*this);
  RunFixedSteps();
  RunUpdates();
  scheduler_.Update();
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnLateFrame(*this);
  // The last hook at which objects destroyed in this frame still have their memory; OnRender comes
  // after the removal.
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnBeforeRemoval(*this);
  RemoveDestroyed();
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnRender(*this);
}

void World::SetApplicationPaused(bool paused) {
  if (paused == applicationPaused_) return;
  applicationPaused_ = paused;
  const std::size_t n = components_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    // Inactive or disabled components aren't told of the change.
    if (c && c->isActiveAndEnabled()) c->OnApplicationPause(paused);
  }
}

void World::StepFrames(int frames, float unscaledDt) {
  for (int i = 0; i < frames; ++i) Step(unscaledDt);
}

void World::StepSeconds(float seconds, float unscaledDt) {
  // Measured in unscaled time. The tiny allowance keeps a rounding error in the sum from costing
  // an extra frame.
  const double end = clock_.unscaledTime + seconds - 1e-9;
  while (clock_.unscaledTime < end) Step(unscaledDt);
}

}  // namespace eng
