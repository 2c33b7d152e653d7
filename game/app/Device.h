// The device's screen shape class, which camera sizing and a few layouts read. The window (or the headless
// virtual screen) reports its size; class 1 is tall (height / width >= 2.1), 2 is >= 1.7, 3 is wider.
#pragma once

#include "engine/runtime/Component.h"

namespace game {

class Device : public eng::Component {
 public:
  static inline Device* instance = nullptr;

  int screenWidth = 1080;
  int screenHeight = 2340;
  bool iPhone = false;  // haptic pulses of some board clears happen only on iPhones

  static int ScreenClassFor(int width, int height) {
    if (width <= 0) return 1;
    const float ratio = static_cast<float>(height) / static_cast<float>(width);
    if (ratio >= 2.1f) return 1;
    if (ratio >= 1.7f) return 2;
    return 3;
  }
  int screenClass() const { return ScreenClassFor(screenWidth, screenHeight); }

  void Awake() override { instance = this; }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }
};

}  // namespace game
