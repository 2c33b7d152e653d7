// The switch between the main menu and the modes. On entry it sets the session's mode flags, restarts the
// board, shows the scene roots the mode needs, moves the camera rig in and then shows the mode's HUD; each
// of the five exits does the reverse and returns to a clean menu. It also owns the quit dialog (Escape),
// the one-time unlock notices of the skin shop and the lucky wheel, the fading of the menu canvas, the
// start lock and the match button's cooldown, and haptics: every vibration of the game goes through
// HapTic, which does nothing while the stored "haptic" switch is off.
//
//   menu --start button--> start pending (canc, 0.18 s) --entry--> camera moving in (0.501 s)
//        --camera step--> in mode --exit--> returning (BackUI after 0.05 or 0.1 s, the rest step 0.8 s)
//
// Cameras: cam1 is the menu's camera rig (its animator's bool "in" moves it to where the play camera
// stands), cam2 the play camera, shown only inside a mode. While cam2 is shown the rig's own camera does
// not draw: both see the same picture, and drawing it twice would double the frame's cost.
//
// The pulse goes to the haptics output bound with BindHaptics (the app's platform output, a recording one
// in tests); with none bound, a windowed game makes the desktop output on first use and a headless one
// has nothing to vibrate.
//
// The online matches enter and leave through it: NetMain starts the two-scene match with
// OnStartNormal_MatchMode and the same-scene match with OnStartNormal_MatchMode2 once both players are
// ready; the match screens leave through OnBackMenuWhenMatch_Over (after a two-scene result),
// QuitMatchRoom (giving a two-scene match up) and QuitSameMatchRoom (leaving the same-scene match).
//
// A session part for the report's "modes" section only: its own delayed calls are the menu's, not the
// session's, and outlive the session ends that its entries and exits cause themselves.
#pragma once

#include "engine/runtime/Handle.h"
#include "engine/runtime/ProcessInstance.h"
#include "engine/services/Haptics.h"
#include "game/core/SessionPart.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {
class CanvasGroup;
class Text;
class UiAnimator;
}  // namespace eng

namespace game {

class EffectManager;
class GameManager;
class NetMain;
class SaveManager;
class UIManager;

class ModeManager : public eng::ProcessInstance<ModeManager>, public SessionPart {
 public:
  static constexpr float kStartDelay = 0.18f;   // from a start press to the entry
  static constexpr float kCameraStep = 0.501f;  // from the layout to the camera step
  static constexpr float kRestStep = 0.8f;      // from an exit to its rest step
  static constexpr float kMatchCooldown = 0.3f;
  static constexpr float kFadeRate = 4.0f;      // menu alpha per second
  // Names of the delayed calls, so tests and the report can ask for them.
  static constexpr const char* kStart = "StartPressed";
  static constexpr const char* kStartLevel = "StartLevel";
  static constexpr const char* kCameraStepCall = "CameraStep";
  static constexpr const char* kBackUI = "BackUI";
  static constexpr const char* kbackRest = "backRest";
  static constexpr const char* kBackRestMatch = "BackRestMatch";
  static constexpr const char* kLeaveRoom = "LeaveRoom";
  // The failure text of a match button when no online service is in the scene.
  static constexpr const char* kNoService = "网络状况差,初始化失败!";

  // ---- scene references ----
  eng::Ref<UIManager> iManager;
  eng::ObjectRef cam1, cam2;
  eng::Ref<eng::UiAnimator> cam1anim;
  eng::ObjectRef ingameUI, levelmodeUI, matchGameUI, matchOneUI;
  // The in-game HUD's score lines; level mode's HUD takes their place.
  std::vector<eng::ObjectRef> scoreLines;
  eng::ObjectRef selfScene, enemyScene, bothScene;
  eng::ObjectRef redline;  // the red line (hidden in level mode)
  eng::ObjectRef quitpanel;
  eng::Ref<eng::UiAnimator> quitanim;
  eng::Ref<eng::CanvasGroup> menuui;
  eng::Ref<NetMain> netMain;  // the online service
  eng::Ref<EffectManager> effectManager;
  eng::Ref<eng::Text> levelText, teachText;
  eng::Ref<SaveManager> saveManager;
  eng::ObjectRef pifuObj, zhuanpanObj;
  eng::ObjectRef pifuunlockPanel;
  eng::Ref<eng::UiAnimator> pifuAnim;
  eng::ObjectRef zhuanpanUnlockPanel;
  eng::Ref<eng::UiAnimator> zhuanpanAnim;
  // Shown with kNoService when a match button finds no online service.
  eng::ObjectRef onlineTip;
  eng::Ref<eng::Text> onlineTipText;

  // ---- state ----
  int currentIndex = 1;  // 1 endless, 2 projectile, 3 two-scene match
  bool quit = false;     // the next frame leaves a two-scene match
  bool canc = false;     // a start is pending
  float coldtime = kMatchCooldown;
  bool mactcbtn = false;  // the match button is cooling down
  bool showmenu = true;
  bool outDealCan = true;

  // ---- engine steps ----
  void OnSceneLoaded();
  void Update() override;

  // ---- starting ----
  void NewStartBtn(int i);
  void OnClickStartNormal();
  void OnClickStart50();
  void OnClickLevelMode();
  void StartLevel();
  void OnStartNormal_MatchMode();
  void OnClickSameSceneMatch();
  void OnStartNormal_MatchMode2();
  void SetWaterModeAndMatchMode(int count, bool match);
  void Layout(int i);
  void ChangeCam();
  void ChangeCamLevel();
  void ChangeCamMatch();
  void ChangeCamMatchOne();
  // A start straight into a mode (the command line's --mode): the camera move just started ends at once
  // and its camera step runs now.
  void SkipCameraMove();

  // ---- leaving ----
  void OnBackMenu();
  void OnBackMenuWhenOver();
  void OnBackMenuWhenMatch_Over();
  void QuitMatchRoom();
  void QuitSameMatchRoom();
  void BackUI();
  void backRest();
  void BackRestMatch();

  // ---- dialogs and notices ----
  void Quit();
  void CancelQuit();
  void CheckIFUnlockSkinMode();
  void OnClickOKIGetit();
  void OnClickOKIGetit2();
  void OnCloseOnlineTip();
  static void DoButtonAnim(eng::UiAnimator* animator);

  // ---- haptics ----
  // One key-press pulse of strength h (1 light, 2 medium, 3 strong); nothing while "haptic" is not 1.
  void HapTic(int h);
  // The process's haptics output; null unbinds (back to the made-on-first-use default).
  static void BindHaptics(eng::Haptics* haptics);

  // ---- state for programs and tests ----
  // The quit dialog's Quit was pressed: the program ends its run.
  bool quitRequested() const { return quitRequested_; }
  // The mode being played or entered ("endless", "water", "level", "match", "same"; "" in the menu).
  const std::string& mode() const { return mode_; }
  // Where the player is: "menu", "starting", "matching", "cameraIn", "inMode" or "returning".
  std::string screen() const;
  float menuAlpha() const;

  // ---- session part ----
  const char* ReportSection() const override { return "modes"; }
  void Report(const GameManager& gm, nlohmann::json& out) const override;

 private:
  NetMain* Service() const;
  void ShowCam2(bool on);
  void ShowHud(const eng::ObjectRef& hud);
  void ShowScoreLines(bool on);
  void ShowScenes(bool self, bool enemy, bool both);
  void StepMenuFade(float dt);
  // What every exit ends with: the play camera hidden, the rig moving out, BackUI after `backUIDelay`, the
  // board cleared, the aim guide hidden; and nothing of the game left on the lane.
  void CameraOut(float backUIDelay);
  void ClearLanes(GameManager& gm);
  void HideMatchScreens(GameManager& gm);
  void ShowOnlineTip();
  void Theme();
  static void Click();
  eng::Haptics* Output();

  std::unique_ptr<eng::Haptics> ownHaptics_;
  bool triedOwn_ = false;
  bool quitRequested_ = false;
  std::string mode_;
  void (ModeManager::*pendingStep_)() = nullptr;  // the camera step the rig's move ends in
};

}  // namespace game
