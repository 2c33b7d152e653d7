// The ad facade: rewarded videos and interstitials. Inert until its feature lands.
#pragma once

#include "engine/runtime/ProcessInstance.h"

namespace game {

class AdFunctionScript : public eng::ProcessInstance<AdFunctionScript> {
 public:
  // The facade's name for the process's instance.
  static inline AdFunctionScript*& Instance = instance;

  bool neterror = false;

  // A rewarded video for the feature of event `index`; `neterror` tells right after whether none was ready.
  void ShowExpressRewardAd(int /*index*/) {}
  void ShowFullScreenVideoAd() {}
  void LoadFullScreenVideoAdV() {}
  void LoadExpressFullScreenAdV() {}
};

}  // namespace game
