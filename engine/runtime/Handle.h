// Cheap references to objects and components that read empty from the moment the target is destroyed.
// An object id is a slot index plus a generation; a slot's generation changes when its object dies, so a
// stale id never resolves to a newer object in the same slot.
#pragma once

#include "engine/log/Assert.h"

#include <cstdint>
#include <functional>

namespace eng {

// What -> and * of a handle give: reaching through an empty handle is a programmer error (test it first).
template <class P>
P* Checked(P* target) {
  CUBESHOT_ASSERT(target != nullptr, "reached through an empty handle");
  return target;
}

class World;
class GameObject;

struct ObjectId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0: no object

  bool IsNull() const { return generation == 0; }
  std::uint64_t Key() const { return (static_cast<std::uint64_t>(generation) << 32) | index; }
  friend bool operator==(ObjectId, ObjectId) = default;
};

// Non-owning handle to an object.
class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(World* world, ObjectId id) : world_(world), id_(id) {}
  ObjectRef(GameObject* object);  // NOLINT: null or live object, converts implicitly like a pointer
  ObjectRef(GameObject& object);  // NOLINT

  GameObject* Get() const;
  GameObject* operator->() const { return Checked(Get()); }
  GameObject& operator*() const { return *Checked(Get()); }
  explicit operator bool() const { return Get() != nullptr; }
  ObjectId Id() const { return id_; }
  void Reset() { *this = ObjectRef(); }
  friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a.id_ == b.id_; }

 private:
  World* world_ = nullptr;
  ObjectId id_;
};

// Non-owning handle to a component of type T (or a base of it).
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* component);  // NOLINT: null or live component
  Ref(T& component) : Ref(&component) {}  // NOLINT

  T* Get() const;
  T* operator->() const { return Checked(Get()); }
  T& operator*() const { return *Checked(Get()); }
  explicit operator bool() const { return Get() != nullptr; }
  ObjectRef Object() const { return owner_; }
  void Reset() { *this = Ref(); }
  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }

 private:
  ObjectRef owner_;
  T* ptr_ = nullptr;
};

}  // namespace eng

template <>
struct std::hash<eng::ObjectId> {
  std::size_t operator()(eng::ObjectId id) const noexcept { return std::hash<std::uint64_t>()(id.Key()); }
};
