/*
 * Computes the angle from the time alone, so no error builds up between steps.
 */
#include "game/app/RotateSelectGet.h"

#include "engine/runtime/Transform.h"

#include <cmath>

namespace game {

float RotateSelectGet::AngleAt(double seconds) {
  // At 1 s: 30, p = 40 - 10 = 30, angle 10.
  const double p = 40.0 - std::abs(std::fmod(seconds * 30.0, 80.0) - 40.0);
  return static_cast<float>(p - 20.0);
}

void RotateSelectGet::FixedUpdate() {
  if (!startnow) return;
  transform().SetLocalEulerAngles({0.0f, 0.0f, AngleAt(time().time)});
}

}  // namespace game
