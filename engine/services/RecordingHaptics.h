// A haptics output for tests: it feels nothing and counts every pulse, by strength.
#pragma once

#include <array>

#include "engine/services/Haptics.h"

namespace eng {

class RecordingHaptics final : public Haptics {
 public:
  void Pulse(HapticStrength strength) override { ++counts_[static_cast<int>(strength) - 1]; }

  int pulses() const { return counts_[0] + counts_[1] + counts_[2]; }
  int pulses(HapticStrength strength) const { return counts_[static_cast<int>(strength) - 1]; }
  void Clear() { counts_ = {}; }

 private:
  std::array<int, 3> counts_{};
};

}  // namespace eng
