// The display-only mirror of one of the opponent's cubes in the two-scene match: a kinematic cube under
// the opponent's container (MetaGameController::enemyCellPool) that follows the poses of the opponent's
// texts. It carries no value label and lies on a layer of its own ("EnemyMirror"): no cube merges with it,
// the red line does not see it and the auto-aim player's rays (the "Default" layer) pass it by.
#pragma once

#include "game/net/FollowingCube.h"

#include <cstdint>

namespace game {

class CellBoxSync : public FollowingCube {
 public:
  static constexpr const char* kLayer = "EnemyMirror";

  std::int32_t id = 2;  // the value it shows
  bool checkpos = false;

 protected:
  bool Following() const override { return checkpos; }
};

}  // namespace game
