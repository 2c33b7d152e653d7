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
  eng::ObjectRef redline;  // the red line (hidden in level mode)

  // The scene-load step: the colour theme of the scene in use ("currentMap").
  void OnSceneLoaded();

  // The entries of the endless and projectile modes, as their menu buttons start them: the red line shown,
  // level mode off, the mode's flags, and a fresh game at once.
  void OnClickStartNormal();
  void OnClickStart50();
  // The volley count (50 in the projectile mode, 0 otherwise) and the two-scene match flag; then a fresh
  // game starts at once and the aim guide is hidden.
  void SetWaterModeAndMatchMode(int count, bool match);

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
