// The mode switch and menus: sets the session's mode flags and owns haptics. Inert until its feature lands.
#pragma once

#include "engine/runtime/Component.h"

namespace game {

class ModeManager : public eng::Component {
 public:
  static inline ModeManager* instance = nullptr;

  // One vibration pulse of strength h; does nothing while haptics are off.
  void HapTic(int /*h*/) {}

  void Awake() override { instance = this; }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }
};

}  // namespace game
