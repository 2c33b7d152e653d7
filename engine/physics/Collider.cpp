/*
 * Ties a collider component to its record in the physics scene. The record is made once, on the
 * first Awake or OnEnable that finds a PhysicsWorld, survives disabling, and is removed in the
 * destructor. While the record is in use, world-space getters read its box; otherwise they compute
 * from the transform.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/internal/PhysicsScene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"

#include <spdlog/spdlog.h>

namespace eng {

namespace {
std::uint64_t nextColliderId = 1;  // main thread only, like everything that touches objects
}

Collider::Collider() : creationId_(nextColliderId++) {}

Collider::~Collider() {
  if (physics_ && record_) physics_->scene_->RemoveCollider(record_);
}

// Awake and OnEnable both come here, and the early return prevents a second record. Without a
// PhysicsWorld physics_ stays null, so the next enable tries again.
void Collider::Register() {
  if (physics_) return;
  physics_ = world().GetSystem<PhysicsWorld>();
  if (!physics_) {
    spdlog::warn("collider on '{}': the world has no PhysicsWorld, so it collides with nothing",
                 gameObject().name());
    return;
  }
  record_ = physics_->scene_->AddCollider(*this);
}

void Collider::Awake() { Register(); }
void Collider::OnEnable() { Register(); }

void Collider::OnDisable() {
  if (physics_ && record_) physics_->scene_->OnColliderDisabled(record_);
}

void Collider::OnDestroy() { OnDisable(); }

void Collider::SetIsTrigger(bool trigger) { isTrigger_ = trigger; }

void Collider::SetMaterial(const PhysicsMaterial& material) { material_ = material; }

Rigidbody* Collider::attachedRigidbody() const {
  for (Transform* t = &transform(); t; t = t->parent()) {
    for (const auto& comp : t->gameObject().components()) {
      // A disabled body is skipped and the walk goes on upwards, so an ancestor's body can take
      // over.
      if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->isActiveAndEnabled()) return rb;
    }
  }
  return nullptr;
}

glm::vec3 Collider::worldCenter() const {
  if (record_ && record_->mode != ColliderRecord::Mode::None) return record_->box.center();
  return transform().TransformPoint(LocalCenter());
}

glm::quat Collider::worldRotation() const {
  if (record_ && record_->mode != ColliderRecord::Mode::None) return record_->box.rotation();
  return transform().rotation();
}

glm::vec3 Collider::worldHalfExtents() const {
  if (record_ && record_->mode != ColliderRecord::Mode::None) return record_->box.halfExtents();
  // A mirrored scale must not give negative extents: size (1, 2, 1) at scale (-2, 1, 1) gives (1,
  // 1, 0.5).
  return 0.5f * glm::abs(LocalSize() * transform().lossyScale());
}

}  // namespace eng
