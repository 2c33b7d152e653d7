// How a force or torque handed to a Rigidbody is applied.
#pragma once

namespace eng {

enum class ForceMode {
  Force,           // a plain force F: the impulse F * dt over the next physics step (dt = 0.02 s); uses mass
  Impulse,         // applied at once: velocity changes by F / mass
  VelocityChange,  // applied at once, ignoring mass: velocity changes by F
  Acceleration,    // like Force, ignoring mass: velocity changes by F * dt
};

}  // namespace eng
