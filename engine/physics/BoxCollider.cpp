/*
 * Stores the box's centre and size in local space and turns away NaN or infinite values with a
 * warning, keeping the previous ones.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/runtime/GameObject.h"

#include <glm/common.hpp>
#include <spdlog/spdlog.h>

#include <cmath>

namespace eng {

namespace {
bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

void BoxCollider::SetCenter(const glm::vec3& center) {
  if (!Finite(center)) {
    spdlog::warn("box collider on '{}': ignored a non-finite centre", gameObject().name());
    return;
  }
  center_ = center;
}

void BoxCollider::SetSize(const glm::vec3& size) {
  if (!Finite(size)) {
    spdlog::warn("box collider on '{}': ignored a non-finite size", gameObject().name());
    return;
  }
  // Keeps extents non-negative: (-2, 1, 0) is stored as (2, 1, 0), so a flat box is allowed.
  size_ = glm::abs(size);
}

}  // namespace eng
