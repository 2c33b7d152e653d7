// The scene-building game's manager and its scene screen. Scenes are numbered 1 ... mapCount; scene n keeps
// its state in the settings store under index n - 1 ("unlockMap", "buildMap", ...). Scene 1 is owned
// complete; scenes 2 ... mapCount are unlocked by the conditions of MapUnlock and then built: every point
// scored while a scene is shown goes to its build points, and its building parts turn from grey to colour,
// one by one, until the build target is reached (a completed scene stores twice its target).
//
// The islands hang under `maps_Parent`: scene n's at local X 40 (n - 1), so the row at local X
// 40 - 40 × n shows scene n where the lane is. For scene n (n > 1), mapBuildCopms[n - 2] is the parent of
// its coloured parts and mapBuildCopmsNoColor[n - 2] of their grey twins, child by child in build order.
//
// The scene screen, opened from the menu:
//
//   closed --OnGetInMapPanel--> opening (camera in, canvases cross-fade) --> open: browse (the row slides
//   0.8 s, the camera pulses out and back), choose, unlock, boost, try --OnGetOutMapPanel--> closing
//   (camera back to the menu's pose) --> closed
//
// While an unlock, an unlock boost or a build boost waits for its video, browsing is blocked; the video's
// reward (AdBackAddUnlock10, AdBackBuild10, UnlockAdBack) credits the scene it was asked for, and a video
// that ends without one (AdLost...) ends the wait and gives the button back. A trial (a card won on the
// wheel) plays one endless game in a locked scene; it ends at the next return to the menu (Reset) or
// restart (Reset2). The screen files: MapManager.cpp (load, build display, row), MapManagerScreen.cpp
// (open, close, browse, camera, bars), MapManagerUnlock.cpp (states, unlock, boosts, trial).
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class CanvasGroup;
class Text;
class UiAnimator;
class UiImage;
}  // namespace eng

namespace game {

class MapUnlock;
class MetaServices;

class MapManager : public eng::Component {
 public:
  static constexpr int kMapKeys = 100;  // unlockMap0 ... 99, buildMap0 ... 99
  static constexpr float kMapSpacing = 40.0f;
  static constexpr float kBrowseSeconds = 0.8f;     // the row's slide to the next scene
  static constexpr float kPulseOut = 0.45f;         // the zoom pulse's way out
  static constexpr float kFadeRate = 1.8f;          // canvas alpha per second, times `speed`
  static constexpr float kArrived = 0.05f;          // the camera is back within this of the menu's height
  static constexpr float kBoostVideoCheck = 0.2f;   // real seconds: a boost with no video gives its button back
  static constexpr float kUnlockVideoCheck = 0.15f; // real seconds: an unlock with no video happens anyway
  static constexpr float kTrialStart = 0.8f, kTrialRestore = 0.05f;
  static constexpr float kBarRate = 0.01f;          // the bars' lerp factor per second of uptime (at most 1)
  static constexpr int kBuildAdsPerDay = 5;
  static constexpr int kAdminPointsMin = 800, kAdminPointsMax = 1999;
  static constexpr int kUnlockBoostVideo = 6610, kBuildBoostVideo = 7721, kUnlockVideo = 666888;
  // Names of the delayed calls.
  static constexpr const char* kPulseBack = "PulseBack";
  static constexpr const char* kUnlockBoostCheck = "AddUnlockNoVideo";
  static constexpr const char* kBuildBoostCheck = "AddBuildNoVideo";
  static constexpr const char* kUnlockCheck = "UnlockNoVideo";
  static constexpr const char* kTrialStartCall = "StartTrial";
  static constexpr const char* kTrialRestoreCall = "RestoreAfterTrial";

  // ---- scene data ----
  bool admin = false;      // closing the screen stores the shown scene as the one in use
  bool showMask = true;    // the build display changes the building parts
  bool unlockwAd = true;   // unlocking a scene whose condition is met asks for a rewarded video
  std::array<glm::vec4, 3> stateColor{};  // state circle: [0] locked, [1] owned or complete, [2] building
  std::vector<std::string> mapNameStr;    // scene names, index n - 1; mapCount is their number
  std::vector<int> buildSource;           // build target of scene n at index n - 1
  std::vector<int> mapWeiLanCount;        // fence of scene n at index n - 2
  std::vector<eng::ObjectRef> mapBuildCopms, mapBuildCopmsNoColor;  // scene n at index n - 2
  float speed = 5.0f;      // camera moves and fades
  // The camera of the scene screen: its height and orthographic size there, the size the pulse zooms out
  // to, and the lane point (z) it looks at, seen from the menu camera's own angle.
  float screenHeight = 34.5f, screenSize = 27.0f, pulseSize = 30.0f, screenFocusZ = -50.0f;
  std::string pointPrefab; // template of a page marker (an animator bool "show")

  // ---- scene objects ----
  eng::Ref<MapUnlock> mapUnlock;
  eng::Ref<eng::CanvasGroup> main_canvs, mapInfo_canvs;  // the menu's canvas, the screen's
  eng::ObjectRef cam;                                     // the menu camera (an orthographic eng::Camera)
  eng::Ref<eng::UiAnimator> camAnim;                      // the menu camera's animator: off while the screen moves it
  eng::ObjectRef maps_Parent;                             // the row of islands
  eng::Ref<eng::Text> map_nameText, map_infoText;
  eng::ObjectRef pointParent;
  std::vector<eng::ObjectRef> pointList;
  eng::ObjectRef redLine_obj, left_Arrow, right_Arrow, infoPanel, shake;
  eng::Ref<eng::UiAnimator> infoAnim;
  eng::ObjectRef locker, backBtn, chooseBtn;
  eng::Ref<eng::UiImage> fillBuildAmount, progressImg, buildProgressImg, circelImg;
  eng::ObjectRef unlockProgressBar, buildProgressBar;
  eng::Ref<eng::Text> unlockPorgressText, buildTipText, buildValuText;
  eng::ObjectRef unlockItBtn, addUnlockBtn, addBuildBtn, tiyanBtn;
  std::array<eng::ObjectRef, 2> addUnlckShow;  // the +10 % unlock button's labels: [0] free, [1] needs a video
  eng::ObjectRef completeTip;                  // the card's word on a scene built whole (in place of the bars)
  std::shared_ptr<MetaServices> services;      // sounds, haptics, theme, videos, the menu (MetaServices.h)

  // ---- state ----
  int mapCount = 0;
  int currentMap = 1;     // the scene in use (mirrors "currentMap")
  int currentSelect = 1;  // the scene shown, 1-based
  bool tiyanNow = false;  // a scene trial runs
  bool dealMove = false, getIn = false;  // the camera moves; towards the screen (true) or back
  bool showAnim = false, dooo = false;   // the zoom pulse: its way out; the whole pulse
  bool addUnlocking = false, addBuilding = false, unlockAready = false;  // waiting for a video
  float unlockProcess = 0.0f, buildProcess = 0.0f;  // the bars' fractions

  MapManager();

  // ---- load and play ----
  // First-run values of the scene families, "unlockMap0" = 1 on every load; the scene in use (back to 1,
  // logged, when the stored one is not an unlocked scene); the row jumps to it and every scene's parts
  // show its build points; the page markers; the attention marker; menu fading on.
  void OnSceneLoaded();
  // Points scored in play: added to the shown scene's build points, except in scene 1 and during a trial;
  // then its build display.
  void InGameDealSource(int source);
  // The build display of scene index + 1: its first BuildShowCount parts in colour (a part turning to
  // colour pops), the others grey. Nothing during a trial, with showMask off, or for scene 1.
  void DealTargetSelectShow(int index);
  // The row jumps to scene 1's place (an online match always plays there).
  void SetOne();
  // Only the islands of scenes `first` ... `last` are active (drawn): a jump of the row shows its scene's
  // island alone, the others being out of every camera's sight; browsing shows the two it slides between.
  void ShowIslands(int first, int last);
  // The attention marker: shown while a trial card is owned or a locked scene's condition is met.
  void DealIfShake();
  void Update() override;

  // ---- the screen's buttons ----
  void OnGetInMapPanel();
  void OnGetOutMapPanel();
  void OnClickChoose();
  void Click_Nextmap();
  void Click_Lastmap();
  void UnlockItNow();
  void OnClickAddUnlockBtn();
  void OnClickAddBuildBtn();
  void OnClickTIYAN();

  // ---- rewards of the screen's videos, and their no-reward routes ----
  void AdBackAddUnlock10();  // +10 % unlock progress of the scene that asked
  void AdBackBuild10();      // +10 % build progress of the scene that asked
  void UnlockAdBack();       // the scene unlocked
  void AdLostAddUnlock10();
  void AdLostBuild10();
  void UnlockAdLost();

  // ---- states of the shown scene ----
  // The build state of scene n: "已获得" for scene 1 and complete scenes (which store twice their target),
  // else the share built, the build bar, the task and the build boost.
  void DealBuildProgress(int n);
  // The unlock state of a locked scene n: its progress, the unlock button once met, the trial and the
  // +10 % unlock boost.
  void DealUnlockState(int n);

  // ---- trials ----
  // Back to the menu: the trial ends, the scene in use is shown again with its build display.
  void Reset();
  // A restart from the pause or results panel: the same without the screen's camera, panel and markers.
  void Reset2();

  // How many building parts the build display shows in colour for `points` of a scene whose build
  // `target` is T, with `fence` first parts (W) out of `parts` (N): up to a fifth of the target builds the
  // fence, the rest builds the other parts, and a completed scene (which stores twice its target) shows
  // them all. Never more than N, never less than 0; 0 for a target that is not above 0.
  static int BuildShowCount(int points, int target, int fence, int parts);
  // The parts of scene `scene` shown in colour now (0 for scene 1 or one without parts).
  int ColouredParts(int scene) const;
  bool Unlocked(int scene) const;
  int Target(int scene) const;
  // The screen is open or opening (the camera is towards it).
  bool screenOpen() const { return getIn; }
  // The scene a video in flight was asked for (0: none).
  int videoScene() const { return videoScene_; }

 private:
  MetaServices& Services() const;
  void JumpTo(int scene);
  void Pop(eng::Transform& part, const glm::vec3& own);
  void RefreshDisplays();
  void FullColour(int scene);
  // Adds build points to scene n (saturating); reaching the target stores twice the target.
  void AddBuildPoints(int n, int points);
  void Browse(int step);
  void StartPulse();
  void EndPulse();
  void ShowArrows();
  void ShowPointers(bool on);
  void SetState(int colour);
  void StepCamera(float dt);
  void StepBars();
  void StartMove(bool in);
  void FinishMove();
  void EndTrialStart();
  void ShowUnlockBoost(int n);
  std::string BuiltText(int n) const;

  std::vector<std::vector<glm::vec3>> partScale_;  // each part's own scale, scene n at index n - 2
  int videoScene_ = 0;           // the scene an unlock or boost in flight belongs to
  bool adminBeforeTrial_ = false;
  // The menu camera's pose before the screen moved it, where it goes back to.
  glm::vec3 menuPosition_{0.0f};
  float menuSize_ = 0.0f;
  bool menuPoseKept_ = false;
};

}  // namespace game
