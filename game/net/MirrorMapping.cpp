#include "game/net/MirrorMapping.h"

#include <glm/common.hpp>

namespace game {

glm::vec3 MirrorPosition(const glm::vec3& p, float mirror) { return {-p.x, p.y, mirror - p.z}; }

glm::quat MirrorRotation(const glm::quat& q) {
  static const glm::quat kHalfTurnY(0.0f, 0.0f, 1.0f, 0.0f);  // (w, x, y, z)
  return kHalfTurnY * q;  // q first, then the half turn in the parent's frame
}

PositionBox MirrorBox(const PositionBox& box, float mirror) {
  const glm::vec3 a = MirrorPosition(box.min, mirror);
  const glm::vec3 b = MirrorPosition(box.max, mirror);
  return {glm::min(a, b), glm::max(a, b)};
}

}  // namespace game
