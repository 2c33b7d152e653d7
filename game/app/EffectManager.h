// Colour theme of the play scene and celebration particles. Inert until its feature lands.
#pragma once

#include "engine/runtime/Component.h"

namespace game {

class EffectManager : public eng::Component {
 public:
  static inline EffectManager* instance = nullptr;

  void RandomOneColor(int /*map*/) {}
  void ShowPart() {}

  void Awake() override { instance = this; }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }
};

}  // namespace game
