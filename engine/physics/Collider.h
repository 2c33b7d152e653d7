// A collision volume on an object: solid (bodies bounce off it) or a trigger (things pass through and the
// objects on both sides are told: OnTriggerEnter once, OnTriggerStay on every physics step while they
// overlap, OnTriggerExit when they separate or one side is disabled, deactivated or destroyed).
//
// A collider belongs to the nearest active Rigidbody on its object or an ancestor and moves with it; with no
// body it is static (it still follows its transform when code moves it). Its size follows the object's world
// (lossy) scale on every physics step, so a cube that grows pushes its neighbours. Colliders of one body
// never touch each other. A pair of two static colliders is never reported: one side needs a body.
//
// The only shape is the box (BoxCollider); this base holds what every collider shares.
#pragma once

#include "engine/physics/PhysicsMaterial.h"
#include "engine/runtime/Component.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

namespace eng {

class PhysicsWorld;
class Rigidbody;
struct ColliderRecord;

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);

  const PhysicsMaterial& material() const { return material_; }
  void SetMaterial(const PhysicsMaterial& material);

  // The body this collider moves with: the nearest active and enabled Rigidbody on its object or an
  // ancestor; null for a static collider.
  Rigidbody* attachedRigidbody() const;

  // Increases with every collider made; contacts are delivered in this order.
  std::uint64_t creationId() const { return creationId_; }

  // The box in world space (centre, rotation, half extents), as of the latest physics step or query.
  glm::vec3 worldCenter() const;
  glm::quat worldRotation() const;
  glm::vec3 worldHalfExtents() const;

  // The box in the object's own frame, before scale: centre and full size.
  virtual glm::vec3 LocalCenter() const = 0;
  virtual glm::vec3 LocalSize() const = 0;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Register();

  friend class PhysicsWorld;
  friend class PhysicsScene;
  PhysicsWorld* physics_ = nullptr;
  ColliderRecord* record_ = nullptr;
  std::uint64_t creationId_ = 0;
  bool isTrigger_ = false;
  PhysicsMaterial material_;
};

}  // namespace eng
