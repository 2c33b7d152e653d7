/*
 * Stores a change to an object first and then reports it to the world, which runs the callbacks
 * that follow from it.
 */
#include "engine/runtime/GameObject.h"

#include "engine/runtime/World.h"

namespace eng {

GameObject::GameObject(World& world, ObjectId id, std::string name)
    : world_(world), id_(id), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = &transform_; t; t = t->parent()) {
    if (!t->gameObject().activeSelf_) return false;
  }
  return !destroyed_;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active || destroyed_) return;
  activeSelf_ = active;
  world_.OnActiveChanged(*this);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  // Must come before the world is told: Awake runs inside OnComponentAdded and may already use
  // gameObject().
  c->object_ = this;
  Component& ref = *c;
  components_.push_back(std::move(c));
  world_.OnComponentAdded(ref);
}

}  // namespace eng
