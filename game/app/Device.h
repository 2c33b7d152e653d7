// The device's screen class, fixed when the scene loads (and read again when the screen changes shape),
// for camera sizing and a few layouts:
// `deviceIndex` 1 for tall phones (height / width >= 2.1), 2 for >= 1.7, 3 for wider screens (tablets), and
// `smallScreen` below 800 pixels of width. A window reports its real size (eng::Screen, set by the
// renderer); a headless run uses its virtual screen (screenWidth x screenHeight, from the scene settings).
#pragma once

#include "engine/runtime/ProcessInstance.h"

namespace game {

class Device : public eng::ProcessInstance<Device> {
 public:
  int screenWidth = 1080;
  int screenHeight = 2340;
  bool iPhone = false;  // haptic pulses of some board clears happen only on iPhones

  int deviceIndex = 1;
  bool smallScreen = false;

  static int ScreenClassFor(int width, int height) {
    if (width <= 0) return 1;
    const float ratio = static_cast<float>(height) / static_cast<float>(width);
    if (ratio >= 2.1f) return 1;
    if (ratio >= 1.7f) return 2;
    return 3;
  }
  // The class of the current size fields (the same as deviceIndex once the scene has loaded).
  int screenClass() const { return ScreenClassFor(screenWidth, screenHeight); }

  // Reads the screen and fixes the class; the scene builder calls it once the size fields are set, and the
  // lane's framing (game/scene/LaneFraming) again when the screen changes shape.
  void OnSceneLoaded();

  void Awake() override {
    ProcessInstance::Awake();
    Classify(screenWidth, screenHeight);
  }

 private:
  void Classify(int width, int height) {
    deviceIndex = ScreenClassFor(width, height);
    smallScreen = width < 800;
  }
};

}  // namespace game
