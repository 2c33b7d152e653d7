// The level-success multiplier's needle: while `startnow`, every physics step it swings about its Z axis
// between -20 and +20 degrees at 30 degrees a second (a triangle wave of the game time since start).
#pragma once

#include "engine/runtime/Component.h"

namespace game {

class RotateSelectGet : public eng::Component {
 public:
  bool startnow = false;

  // The needle's angle at `seconds` since start: p - 20 with p = 40 - |((seconds × 30) mod 80) - 40|.
  static float AngleAt(double seconds);
  void FixedUpdate() override;
};

}  // namespace game
