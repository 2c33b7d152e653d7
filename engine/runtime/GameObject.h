// An object of the scene: a name, a label (tag), a layer, an active flag, a transform and components.
// Only the world creates and owns objects; everyone else holds ObjectRef / Ref handles.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace eng {

class World;

// Components are kept in the order they were added and looked up by dynamic_cast, so asking for a
// base type finds a derived component. The object stays in memory after Destroy until the world's
// removal pass, which is why the lookups test destroyed_ on the components.
class GameObject {
 public:
  GameObject(World& world, ObjectId id, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  World& world() const { return world_; }
  ObjectId id() const { return id_; }
  ObjectRef ref() { return ObjectRef(&world_, id_); }

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  // True if this object and its ancestors have their own flag set and this object isn't destroyed.
  // It walks up the parents on each call; nothing is cached.
  bool activeInHierarchy() const;
  void SetActive(bool active);
  // True from the moment Destroy is called on it or an ancestor.
  bool destroyed() const { return destroyed_; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from eng::Component");
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    // Moving the unique_ptr leaves the component where it is, so this reference outlives the move.
    T& ref = *c;
    // Awake, and OnEnable if the object is active, run in here; what the caller sets through the
    // returned reference comes too late for them.
    Attach(std::move(c));
    return ref;
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (c->destroyed_) continue;
      // The first match in order of adding wins.
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }

  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
      if (c->destroyed_) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
  }

  // Depth first, this object first. Inactive objects are skipped unless includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) {
    if (includeInactive || activeInHierarchy()) {
      if (T* t = GetComponent<T>()) return t;
    }
    for (Transform* child : transform_.children()) {
      // An inactive object's children are still visited, but they fail the same test, since it
      // looks at their ancestors too.
      if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }

  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) {
    if (includeInactive || activeInHierarchy()) {
      for (T* t : GetComponents<T>()) out.push_back(t);
    }
    // Appends to `out` without clearing it, so one vector can gather several subtrees.
    for (Transform* child : transform_.children()) child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
  }

  template <class T>
  T* GetComponentInParent() {
    // Starts at this object, so its own component is preferred to an ancestor's. Active flags play
    // no part here.
    for (Transform* t = &transform_; t; t = t->parent()) {
      if (T* c = t->gameObject().GetComponent<T>()) return c;
    }
    return nullptr;
  }

  // May include components already marked destroyed. Adding a component can reallocate the vector
  // and invalidate a running iteration.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class World;
  void Attach(std::unique_ptr<Component> c);

  World& world_;
  ObjectId id_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool destroyed_ = false;
  Transform transform_;
  // Declared last and therefore destroyed first: component destructors run while the name and the
  // transform still exist.
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace eng
