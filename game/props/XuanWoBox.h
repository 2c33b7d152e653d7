// The vortex cube of level mode: it swallows a cube of another value, then lets cubes pass for a while.
// Its reaction is inert until its feature lands; the contact rule already treats it as below.
#pragma once

#include "game/core/Obstacle.h"

namespace game {

class XuanWoBox : public Obstacle {
 public:
  Rule rule() const override { return {Touch::OtherValue, Effect::DestroyHitter}; }
  void OnGetHitted() override {}
};

}  // namespace game
