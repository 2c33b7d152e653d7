// The mode switch and menus: sets the session's mode flags. It also owns haptics: every vibration of the
// game goes through HapTic, which does nothing while the stored "haptic" switch is off.
//
// The online matches enter and leave through it: NetMain starts the two-scene match with
// OnStartNormal_MatchMode and the same-scene match with OnStartNormal_MatchMode2 once both players are
// ready; the match screens leave through OnBackMenuWhenMatch_Over (after a two-scene result),
// QuitMatchRoom (giving a two-scene match up) and QuitSameMatchRoom (leaving the same-scene match).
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

class NetMain;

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

  eng::ObjectRef matchGameUI, matchOneUI;             // the HUDs of the two-scene and the same-scene match
  eng::ObjectRef selfScene, enemyScene, bothScene;    // the own lane, the opponent's mirrored one, the shared one
  eng::Ref<NetMain> netMain;
  bool showmenu = true;  // the menu fades in (true) or out

  // ---- the online matches ----
  void OnStartNormal_MatchMode();
  void OnStartNormal_MatchMode2();
  void OnBackMenuWhenMatch_Over();
  void QuitMatchRoom();
  void QuitSameMatchRoom();
  // The scene roots, the camera step and the HUD of mode layout `i` (3 two-scene, 4 same-scene match).
  void Layout(int i);
  static constexpr float kCameraStepSeconds = 0.501f;

  // One key-press pulse of strength h (1 light, 2 medium, 3 strong); nothing while "haptic" is not 1.
  void HapTic(int h);

  // The process's haptics output; null unbinds (back to the made-on-first-use default).
  static void BindHaptics(eng::Haptics* haptics);


 private:
  eng::Haptics* Output();
  // The match exits' shared steps: panels closed, HUDs and result panels hidden, the menu back.
  void LeaveMatchScreens(float backUiSeconds);
  void BackUI();
  void ShowScenes(bool self, bool enemy, bool both);
  std::unique_ptr<eng::Haptics> ownHaptics_;
  bool triedOwn_ = false;
};

}  // namespace game
