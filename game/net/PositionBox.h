// An axis-aligned box of positions, ends included. The match texts use it for the region a board's cubes
// may occupy: a cube record outside it is refused by the reader and never written by the packer.
#pragma once

#include <glm/vec3.hpp>

namespace game {

struct PositionBox {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};

  // False for non-finite positions.
  bool Contains(const glm::vec3& p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
  }
  PositionBox Widened(float by) const { return {min - glm::vec3(by), max + glm::vec3(by)}; }
};

}  // namespace game
