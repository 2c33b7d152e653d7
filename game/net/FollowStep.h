// One physics step of a cube that follows targets from the opponent's texts: it closes 24 % of the
// distance and turns 35 % of the way (the short way round, normalised), so it glides between frames and
// never overshoots. Plain code: the mirrors of the scene and the fuzzer of the texts both step it.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace game {

struct FollowStep {
  static constexpr float kPosition = 0.24f;
  static constexpr float kRotation = 0.35f;

  static glm::vec3 Position(const glm::vec3& current, const glm::vec3& target);
  static glm::quat Rotation(const glm::quat& current, const glm::quat& target);
};

}  // namespace game
