// The sealed cube of level mode: any cube that may act and touches it is lost, and it opens into a cube of
// its own value.
// Its reaction is inert until its feature lands; the contact rule already treats it as below.
#pragma once

#include "game/core/Obstacle.h"

namespace game {

class KunBnagBox : public Obstacle {
 public:
  Rule rule() const override { return {Touch::AnyValue, Effect::Seal}; }
  void OnGetHitted() override {}
};

}  // namespace game
