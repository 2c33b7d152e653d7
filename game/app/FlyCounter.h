// What an award flight's items land on: a counter that refreshes its number as each one arrives (a level
// target's cell). The flight finds it on the object it was given (EffectManagerFly::ShowAwardEffect).
#pragma once

namespace game {

class FlyCounter {
 public:
  virtual ~FlyCounter() = default;
  virtual void Reflash() = 0;
};

}  // namespace game
