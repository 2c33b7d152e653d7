// The add-steps cube of level mode: hit by a cube of the value it shows, it grants steps and the cube becomes
// a merge result.
// Its reaction is inert until its feature lands; the contact rule already treats it as below.
#pragma once

#include "game/core/Obstacle.h"

namespace game {

class AddStepBox : public Obstacle {
 public:
  Rule rule() const override { return {Touch::SameValue, Effect::MergeIntoDouble}; }
  void OnGetHitted() override {}
};

}  // namespace game
