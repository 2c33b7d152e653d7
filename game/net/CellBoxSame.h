// A cube of the shared board of the same-scene match. On the side whose turn it is the cube runs its own
// physics and merges as a numbered cube does (the cube nearer the launcher pivot makes the doubled cube, the
// farther one only locks itself); on the other side it follows the poses of the opponent's texts
// (`enemyControl`, a kinematic body) and never merges. Its label is its value.
#pragma once

#include "game/net/FollowingCube.h"

#include <cstdint>
#include <string>

namespace game {

class CellBoxSame : public FollowingCube {
 public:
  std::int32_t id = 2;
  std::string onlyID;
  bool enemyControl = false;
  bool locked = false;
  bool canCheck = false;

  // Hands the cube to the own physics (false: dynamic, woken from rest) or to the opponent's texts (true:
  // kinematic, following).
  void SetEnemyControl(bool on);

  void OnTriggerStay(eng::Collider& other) override;

 protected:
  bool Following() const override { return enemyControl; }
};

}  // namespace game
