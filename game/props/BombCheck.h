// The bomb's blast range: a box trigger on a child of the bomb, shown at the explosion and gone with the bomb
// 0.25 s later (CellBomb). Every numbered object of the lane (a cube, an add-steps or sealed cube: any of the
// 18 value labels, under the shooting pool) whose collider is inside it enters at the next physics step and
// is removed over 0.1 s. Removing is not merging: no score, no level target, and an obstacle goes without
// its own reaction. The cube waiting on the launcher is not in the lane and stays.
#pragma once

#include "engine/runtime/Component.h"

namespace game {

class BombCheck : public eng::Component {
 public:
  static constexpr float kShrink = 0.1f;

  void OnTriggerEnter(eng::Collider& other) override;
};

}  // namespace game
