// What a ray cast found: the first collider along the ray.
#pragma once

#include <glm/vec3.hpp>

namespace eng {

class Collider;

struct RaycastHit {
  glm::vec3 point{0.0f};   // world point where the ray enters the collider
  glm::vec3 normal{0.0f};  // world normal of the face it entered through
  float distance = 0.0f;   // from the ray origin to point
  Collider* collider = nullptr;  // valid until the collider's object is removed (end of frame)
};

}  // namespace eng
