// The ad facade: rewarded videos and interstitials. Inert until its feature lands.
#pragma once

#include "engine/runtime/ProcessInstance.h"

namespace game {

class AdFunctionScript : public eng::ProcessInstance<AdFunctionScript> {
 public:
  // The facade's name for the process's instance.
  static inline AdFunctionScript*& Instance = instance;

  bool neterror = false;

  void LoadFullScreenVideoAdV() {}
  void LoadExpressFullScreenAdV() {}
};

}  // namespace game
