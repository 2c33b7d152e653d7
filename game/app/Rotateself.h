// A decoration that keeps turning: with `yuanpan` (a wheel-like disc) it turns -20 degrees a second about
// its up axis on every physics step, in game time; without, -50 degrees a second about its facing axis
// every frame, in real time (a spinner that goes on while the game is paused).
#pragma once

#include "engine/runtime/Component.h"

namespace game {

class Rotateself : public eng::Component {
 public:
  bool yuanpan = false;

  void FixedUpdate() override;
  void Update() override;
};

}  // namespace game
