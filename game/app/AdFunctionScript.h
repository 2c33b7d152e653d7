// The ad facade: rewarded videos and interstitials. Inert until its feature lands.
#pragma once

#include "engine/runtime/Component.h"

namespace game {

class AdFunctionScript : public eng::Component {
 public:
  static inline AdFunctionScript* Instance = nullptr;

  bool neterror = false;

  void LoadFullScreenVideoAdV() {}
  void LoadExpressFullScreenAdV() {}

  void Awake() override { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
};

}  // namespace game
