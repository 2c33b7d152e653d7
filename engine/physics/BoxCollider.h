// A box-shaped collider: a centre and a size in the object's own frame, scaled by its world scale.
// A cube is typically a solid box of size 1 plus a slightly larger trigger box (say 1.05) on the same
// object, so that touching cubes overlap each other's trigger volumes.
#pragma once

#include "engine/physics/Collider.h"

namespace eng {

class BoxCollider final : public Collider {
 public:
  const glm::vec3& center() const { return center_; }
  void SetCenter(const glm::vec3& center);
  const glm::vec3& size() const { return size_; }
  // Negative components are taken as their absolute value.
  void SetSize(const glm::vec3& size);

  glm::vec3 LocalCenter() const override { return center_; }
  glm::vec3 LocalSize() const override { return size_; }

 private:
  glm::vec3 center_{0.0f};
  glm::vec3 size_{1.0f};
};

}  // namespace eng
