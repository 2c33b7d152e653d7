// The soft wobble of a cube's mesh. It wobbles only while `outCanWobble` is set; it clears the flag itself
// every 0.3 s, so only the cubes that the session controller keeps marking (the newest ones) wobble, and it
// stops for good once its lifetime is over.
#pragma once

#include "engine/runtime/Component.h"

namespace game {

class Wobble : public eng::Component {
 public:
  bool outCanWobble = false;
  float lifetime = 6.0f;

  bool wobbling() const { return outCanWobble && lifetime > 0.0f; }

  void Update() override {
    lifetime -= time().deltaTime;
    clearTimer_ -= time().deltaTime;
    if (clearTimer_ <= 0.0f) {
      clearTimer_ = 0.3f;
      outCanWobble = false;
    }
  }

 private:
  float clearTimer_ = 0.3f;
};

}  // namespace game
