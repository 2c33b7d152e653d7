// Haptic outputs: the recording double counts by strength, the desktop output pulses with or without a
// controller (this machine has none, so it takes the log path).
#include <gtest/gtest.h>

#include "engine/services/DesktopHaptics.h"
#include "engine/services/RecordingHaptics.h"

namespace {

using eng::Haptics;
using eng::HapticStrength;

TEST(Haptics, GameLevelsMapToStrengths) {
  EXPECT_EQ(Haptics::StrengthOf(1), HapticStrength::kLight);
  EXPECT_EQ(Haptics::StrengthOf(2), HapticStrength::kMedium);
  EXPECT_EQ(Haptics::StrengthOf(3), HapticStrength::kStrong);
  EXPECT_EQ(Haptics::StrengthOf(0), HapticStrength::kLight);
  EXPECT_EQ(Haptics::StrengthOf(-5), HapticStrength::kLight);
  EXPECT_EQ(Haptics::StrengthOf(99), HapticStrength::kStrong);
}

TEST(Haptics, RecordingCountsPulsesByStrength) {
  eng::RecordingHaptics haptics;
  Haptics& output = haptics;
  output.Pulse(HapticStrength::kLight);
  output.Pulse(HapticStrength::kLight);
  output.Pulse(HapticStrength::kStrong);
  EXPECT_EQ(haptics.pulses(), 3);
  EXPECT_EQ(haptics.pulses(HapticStrength::kLight), 2);
  EXPECT_EQ(haptics.pulses(HapticStrength::kMedium), 0);
  EXPECT_EQ(haptics.pulses(HapticStrength::kStrong), 1);
  haptics.Clear();
  EXPECT_EQ(haptics.pulses(), 0);
}

TEST(Haptics, DesktopWithoutControllerFallsBackToTheLog) {
  eng::DesktopHaptics haptics;
  for (HapticStrength s : {HapticStrength::kLight, HapticStrength::kMedium, HapticStrength::kStrong}) {
    haptics.Pulse(s);
    EXPECT_FALSE(haptics.rumbling());
  }
  eng::DesktopHaptics second;  // two outputs share SDL's controller subsystem safely
  second.Pulse(HapticStrength::kLight);
}

}  // namespace
