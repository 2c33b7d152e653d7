// A box in world space (centre, axes, half extents) and the two exact tests the physics needs on boxes:
// overlap with another box (trigger contacts) and where a ray enters it (ray casts). Kept apart from Bullet
// so that trigger contacts do not depend on Bullet's sleeping or contact caching.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include <optional>

namespace eng {

class OrientedBox {
 public:
  OrientedBox() = default;
  OrientedBox(const glm::vec3& center, const glm::quat& rotation, const glm::vec3& halfExtents);

  const glm::vec3& center() const { return center_; }
  const glm::quat& rotation() const { return rotation_; }
  const glm::vec3& halfExtents() const { return half_; }
  glm::vec3 Axis(int i) const { return axes_[i]; }

  // True when the boxes share volume or touch (separating-axis test over the 15 axes).
  bool Overlaps(const OrientedBox& other) const;
  bool Contains(const glm::vec3& point) const;

  struct RayEntry {
    float distance;
    glm::vec3 normal;
  };
  // Where a ray from `origin` along the unit vector `direction` enters the box, if within maxDistance.
  // A ray that starts inside the box does not enter it: nothing is returned.
  std::optional<RayEntry> Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance) const;

 private:
  glm::vec3 center_{0.0f};
  glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 half_{0.0f};
  glm::mat3 axes_{1.0f};  // columns: the box's x, y, z axes in world space
};

}  // namespace eng
