// Haptic feedback: one short pulse per call, the key-press "tick" of a phone. Callers pass how strong
// they would like it; a device that cannot vary its strength gives the same pulse for all three.
#pragma once

namespace eng {

enum class HapticStrength { kLight = 1, kMedium = 2, kStrong = 3 };

class Haptics {
 public:
  virtual ~Haptics() = default;

  virtual void Pulse(HapticStrength strength) = 0;

  // The game's integer levels (1 light, 2 medium, 3 strong); anything else counts as the nearest.
  static HapticStrength StrengthOf(int level) {
    return level <= 1 ? HapticStrength::kLight : level == 2 ? HapticStrength::kMedium : HapticStrength::kStrong;
  }
};

}  // namespace eng
