// Haptics on a desktop: a short rumble of the first attached game controller that can rumble; with none
// attached (or without SDL's controller support) each pulse is a debug log line instead. Controllers
// plugged in or out while running are picked up at the next pulse.
#pragma once

#include <memory>

#include "engine/services/Haptics.h"

namespace eng {

class DesktopHaptics final : public Haptics {
 public:
  DesktopHaptics();
  ~DesktopHaptics() override;
  DesktopHaptics(const DesktopHaptics&) = delete;
  DesktopHaptics& operator=(const DesktopHaptics&) = delete;

  void Pulse(HapticStrength strength) override;

  // Whether the last pulse went to a controller.
  bool rumbling() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
