// The ice cube of level mode: every cube that runs into it is lost, and three counted touches break it.
// Its reaction is inert until its feature lands; the contact rule already treats it as below.
#pragma once

#include "game/core/Obstacle.h"

namespace game {

class CellIceBox : public Obstacle {
 public:
  Rule rule() const override { return {Touch::FirstContact, Effect::DestroyHitter}; }
  void OnGetHitted() override {}
};

}  // namespace game
