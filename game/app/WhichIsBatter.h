// Editor switch choosing between two UI variants; only the level-mode wan-cube button reads it.
#pragma once

#include "engine/runtime/ProcessInstance.h"

namespace game {

enum class whichOne { noChoose = 0, chooseOne = 1, chooseTwo = 2 };

class WhichIsBatter : public eng::ProcessInstance<WhichIsBatter> {
 public:
  whichOne whichOnes = whichOne::noChoose;

};

}  // namespace game
