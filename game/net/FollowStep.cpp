#include "game/net/FollowStep.h"

#include <glm/geometric.hpp>

namespace game {

glm::vec3 FollowStep::Position(const glm::vec3& current, const glm::vec3& target) {
  return current + (target - current) * kPosition;
}

glm::quat FollowStep::Rotation(const glm::quat& current, const glm::quat& target) {
  // The short way round: q and -q are the same rotation.
  const glm::quat to = glm::dot(current, target) < 0.0f ? -target : target;
  const glm::quat q = current + (to - current) * kRotation;
  const float length = glm::length(q);
  return length > 1e-6f ? q / length : to;
}

}  // namespace game
