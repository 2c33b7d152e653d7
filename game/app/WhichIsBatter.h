// Editor switch choosing between two UI variants; only the level-mode wan-cube button reads it.
#pragma once

#include "engine/runtime/Component.h"

namespace game {

enum class whichOne { noChoose = 0, chooseOne = 1, chooseTwo = 2 };

class WhichIsBatter : public eng::Component {
 public:
  static inline WhichIsBatter* instance = nullptr;

  whichOne whichOnes = whichOne::noChoose;

  void Awake() override { instance = this; }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }
};

}  // namespace game
