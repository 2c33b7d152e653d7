// The lucky wheel. For now it holds what the ads reach: the process's instance and the reward of a video
// spin. The wheel itself (spins, prizes, the daily free spin) joins it with its feature.
#pragma once

#include "engine/runtime/ProcessInstance.h"

namespace game {

class LuckyRoll : public eng::ProcessInstance<LuckyRoll> {
 public:
  // Reward of a spin bought with a video. Inert until the wheel lands.
  void AdBackRot() {}
};

}  // namespace game
