// Colour theme of the play scene and celebration particles. Inert until its feature lands.
#pragma once

#include "engine/runtime/ProcessInstance.h"

namespace game {

class EffectManager : public eng::ProcessInstance<EffectManager> {
 public:
  void RandomOneColor(int /*map*/) {}
  void ShowPart() {}

};

}  // namespace game
