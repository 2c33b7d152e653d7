// The question-mark cube of level mode: touched by a cube of another value, it turns into a random cube;
// the touching cube stays.
// Its reaction is inert until its feature lands; the contact rule already treats it as below.
#pragma once

#include "game/core/Obstacle.h"

namespace game {

class WenHaoBox : public Obstacle {
 public:
  Rule rule() const override { return {Touch::OtherValue, Effect::Nothing}; }
  void OnGetHitted() override {}
};

}  // namespace game
