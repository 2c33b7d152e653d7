// How two touching solid colliders rub and bounce. Each collider carries one; when two meet, their values
// are combined with the stricter of the two combine modes (Maximum > Multiply > Minimum > Average), as game
// engines do, so a slippery floor stays slippery whatever the cubes say.
#pragma once

namespace eng {

enum class PhysicsCombine { Average, Minimum, Multiply, Maximum };

struct PhysicsMaterial {
  float friction = 0.6f;    // Coulomb friction coefficient, 0 = ice
  float bounciness = 0.0f;  // restitution, 0 = no bounce, 1 = keeps all its speed
  PhysicsCombine frictionCombine = PhysicsCombine::Average;
  PhysicsCombine bounceCombine = PhysicsCombine::Average;

  // The value a contact between materials a and b uses.
  static float CombineFriction(const PhysicsMaterial& a, const PhysicsMaterial& b);
  static float CombineBounciness(const PhysicsMaterial& a, const PhysicsMaterial& b);
};

}  // namespace eng
