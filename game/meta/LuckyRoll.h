// The lucky wheel: eight 45-degree prize segments under a pointer. A spin draws its prize first (a number
// t from 0 to 100 on the wheel's own random stream, see Prizes()), then turns the wheel through a fixed
// speed schedule and stops it once its angle comes within a tolerance of the prize's stop angle
// (`targetAngle`, the segment's middle, 22.5 + 45 k degrees), so the pointer always rests on the prize's
// own segment. The first spin is free, a new day (NetworkTime) gives one more free spin once per run, and
// any other spin costs a rewarded video.
//
// The prize is kept in the settings store ("rollPrize") from the moment the spin starts until it is
// granted, and granted and cleared in one store transaction, so a kill during the six seconds of turning
// loses nothing: the next load grants and shows it.
//
// The panel: the wheel (rotObj, its eight segments placed at SegmentOnWheel(k)) under a pointer, the spin
// button with its label (free, or a video), the close button (away while the wheel is busy, whose prize
// would otherwise pop up over whatever came next), and the prize panel with the prize's icon and text.
#pragma once

#include "engine/runtime/ProcessInstance.h"
#include "engine/runtime/Random.h"
#include "game/meta/Keys.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace eng {
class Text;
class UiAnimator;
class UiImage;
}  // namespace eng

namespace game {

class MapManager;
class MetaServices;

struct LuckyPrize {
  int number;             // 1 ... 8
  float upTo;             // drawn when t is at most this and above the previous prize's
  IntKey key;             // what it adds to
  int amount;
  std::string_view text;  // shown on the prize panel
};

class LuckyRoll : public eng::ProcessInstance<LuckyRoll> {
 public:
  // One step of a spin's speed schedule: the speed (degrees per second; below 0: the previous spin's last
  // speed, unchanged) and the scaled seconds until the next step.
  struct SpeedStep {
    float speed;
    float wait;
  };
  static constexpr std::array<SpeedStep, 11> kSpeedSchedule{{{-1.0f, 0.2f},
                                                             {500.0f, 0.3f},
                                                             {700.0f, 0.4f},
                                                             {900.0f, 0.5f},
                                                             {1600.0f, 2.4f},
                                                             {1400.0f, 0.4f},
                                                             {1200.0f, 0.35f},
                                                             {600.0f, 0.3f},
                                                             {400.0f, 0.25f},
                                                             {300.0f, 0.2f},
                                                             {160.0f, 0.15f}}};
  static constexpr float kToleranceMin = 8.0f, kToleranceMax = 18.0f;
  static constexpr float kShowDelay = 0.4f;      // from the stop to the prize
  static constexpr float kFreeCheckDelay = 3.0f; // from the load to the free-spin check
  static constexpr int kVideoEvent = 3326;       // the rewarded video of a spin

  // ---- the rules, on plain values ----
  static const std::array<LuckyPrize, 8>& Prizes();
  // The prize of a draw t (0 ... 100).
  static int PrizeOf(float t);
  // The speed `elapsed` scaled seconds into a spin that started at `startSpeed`.
  static float SpeedAt(float elapsed, float startSpeed);
  // When the stopping phase begins: the schedule's waits added up (5.45 s).
  static float StopPhaseAt();
  // The stop rule: the wheel at angle `currentz` (0 ... 360) stops for stop angle `targetz`.
  static bool Stops(float currentz, float targetz, float tolerance);
  // The prize whose segment is under the pointer with the wheel at `angle` degrees.
  static int SegmentAt(float angle);
  // Where prize k's segment middle sits on the wheel itself (degrees counter-clockwise from its +X), for
  // the stop angles 22.5 + 45 (k - 1): under the pointer (at the top) exactly when the wheel rests there.
  static float SegmentOnWheel(int k) { return 90.0f - (22.5f + 45.0f * static_cast<float>(k - 1)); }

  // ---- scene data and objects ----
  std::array<float, 8> targetAngle{22.5f, 67.5f, 112.5f, 157.5f, 202.5f, 247.5f, 292.5f, 337.5f};
  eng::ObjectRef rotObj;  // the wheel that turns (about its facing axis, Z)
  eng::ObjectRef shake;   // attention marker on the wheel's menu button
  eng::ObjectRef panel;   // the wheel panel; trigger "open" on `anim`
  eng::Ref<eng::UiAnimator> anim;
  eng::ObjectRef tipPanel;  // the prize panel; trigger "open" on `anim2`; the prize's text and icon
  eng::Ref<eng::UiAnimator> anim2;
  eng::Ref<eng::Text> infoText;
  eng::Ref<eng::UiImage> prizeIcon;
  std::array<std::string, 8> prizeSprite;  // prize k's icon at k - 1
  std::array<eng::ObjectRef, 2> adOrFree;  // the spin button's labels: [0] needs a video, [1] free
  eng::ObjectRef closeBtn;
  eng::Ref<MapManager> mapManager;         // its marker follows a trial card won
  std::shared_ptr<MetaServices> services;  // sounds, haptics, videos, particles, the gold and prop labels

  // ---- state, by the design's names ----
  bool ck = false;       // in the stopping phase
  bool rot = false;      // turning
  int finalTarget = 0;   // the drawn prize
  float targetz = 0.0f;  // its stop angle
  float currentz = 0.0f; // the wheel's angle, 0 ... 360
  float speed = 0.0f;    // degrees per second

  // The prize panel has opened with prize k (for whoever listens: tools and tests).
  std::function<void(int prize)> onPrizeShown;

  LuckyRoll();

  // "roll" = 1 and the marker on a first run; else the free-spin check 3 s later and again whenever a
  // late network day comes; a prize left pending by a kill is granted and shown.
  void OnSceneLoaded();
  // A new day not yet claimed by the wheel this run gives the free spin back ("roll" = 1) and the marker.
  void CheckIfHaveFree();
  // The wheel's menu button: the free-spin check, the spin button's label, the panel.
  void OnClickLuckyRoll();
  void OnClose();
  // The spin button: nothing while busy; the free spin if there is one; else asks for the video.
  void OnClickRot();
  // The prize panel's button.
  void GetIt();
  // The video's reward: the spin (nothing while busy).
  void AdBackRot();
  // Turning, or stopped with its prize not yet shown: a second spin now would take the first one's prize.
  bool busy() const;
  // Shows on `shake` what the wheel last said of its marker (for a marker given after the load).
  void RefreshMarker() { Marker(markerOn_); }

  // One draw of the wheel's own stream: t from 0 to 100.
  float DrawT() { return random_.Range(0.0f, 100.0f); }
  void Update() override;

 private:
  MetaServices& Services() const;
  void StartSpin(bool free);
  void ShowPrize();
  void Grant(int prize);
  void Marker(bool on);
  void ShowLabels();

  eng::Random random_;
  float angle_ = 0.0f;     // the wheel's angle, kept here and shown on rotObj
  bool markerOn_ = false;  // what the marker shows, kept for one given later
  float elapsed_ = 0.0f;   // scaled seconds since the spin started
  float startSpeed_ = 0.0f;
};

}  // namespace game
