#include "engine/physics/BoxCollider.h"

#include <glm/common.hpp>

namespace eng {

void BoxCollider::SetCenter(const glm::vec3& center) { center_ = center; }

void BoxCollider::SetSize(const glm::vec3& size) { size_ = glm::abs(size); }

}  // namespace eng
