#include "game/net/FollowingCube.h"

#include "engine/physics/Rigidbody.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"

#include <glm/geometric.hpp>

namespace game {

glm::vec3 FollowingCube::StepPosition(const glm::vec3& current, const glm::vec3& target) {
  return current + (target - current) * kPositionStep;
}

glm::quat FollowingCube::StepRotation(const glm::quat& current, const glm::quat& target) {
  // The short way round: q and -q are the same rotation.
  const glm::quat to = glm::dot(current, target) < 0.0f ? -target : target;
  const glm::quat q = current + (to - current) * kRotationStep;
  const float length = glm::length(q);
  return length > 1e-6f ? q / length : to;
}

void FollowingCube::Awake() {
  if (!rb) rb = eng::Ref<eng::Rigidbody>(gameObject().GetComponent<eng::Rigidbody>());
}

void FollowingCube::FixedUpdate() {
  if (!Following()) return;
  eng::Rigidbody* body = rb.Get();
  if (!body) return;
  body->MoveRotation(StepRotation(body->rotation(), syncRotation));
  body->MovePosition(StepPosition(body->position(), syncPosition));
}

void FollowingCube::Update() {
  if (transform().localScale().x < kGoneScale) world().Destroy(gameObject());
}

}  // namespace game
