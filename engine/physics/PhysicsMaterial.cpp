/*
 * Merges two materials' friction and bounciness into one value for a contact, the same whichever
 * material comes first. Negative friction is raised to 0 before merging, while bounciness is
 * limited to 0..1 afterwards.
 */
#include "engine/physics/PhysicsMaterial.h"

#include <algorithm>

namespace eng {

namespace {
float Combine(PhysicsCombine a, PhysicsCombine b, float x, float y) {
  // Relies on the enum's declaration order: Average with Minimum picks Minimum, so frictions 0.6
  // and 0 give 0, not 0.3.
  switch (std::max(a, b)) {
    case PhysicsCombine::Minimum: return std::min(x, y);
    case PhysicsCombine::Multiply: return x * y;
    case PhysicsCombine::Maximum: return std::max(x, y);
    case PhysicsCombine::Average: break;
  }
  return 0.5f * (x + y);
}
}  // namespace

float PhysicsMaterial::CombineFriction(const PhysicsMaterial& a, const PhysicsMaterial& b) {
  return Combine(a.frictionCombine, b.frictionCombine, std::max(a.friction, 0.0f), std::max(b.friction, 0.0f));
}

float PhysicsMaterial::CombineBounciness(const PhysicsMaterial& a, const PhysicsMaterial& b) {
  return std::clamp(Combine(a.bounceCombine, b.bounceCombine, a.bounciness, b.bounciness), 0.0f, 1.0f);
}

}  // namespace eng
