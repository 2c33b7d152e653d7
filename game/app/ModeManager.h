// The mode switch and menus: sets the session's mode flags. It also owns haptics: every vibration of the
// game goes through HapTic, which does nothing while the stored "haptic" switch is off.
//
// The pulse goes to the haptics output bound with BindHaptics (the app's platform output, a recording one
// in tests); with none bound, a windowed game makes the desktop output on first use and a headless one
// has nothing to vibrate.
#pragma once

#include "engine/runtime/Handle.h"
#include "engine/runtime/ProcessInstance.h"
#include "engine/services/Haptics.h"

#include <memory>

namespace game {

class ModeManager : public eng::ProcessInstance<ModeManager> {
 public:
  eng::ObjectRef ingameUI;  // the in-game HUD's root

  // One key-press pulse of strength h (1 light, 2 medium, 3 strong); nothing while "haptic" is not 1.
  void HapTic(int h);

  // The process's haptics output; null unbinds (back to the made-on-first-use default).
  static void BindHaptics(eng::Haptics* haptics);


 private:
  eng::Haptics* Output();
  std::unique_ptr<eng::Haptics> ownHaptics_;
  bool triedOwn_ = false;
};

}  // namespace game
