// The projectile mode's opening: a volley of `waterCount` cubes fired automatically from the sweeping
// nozzle (WaterFrie), so the player starts with a full lane. A session part of the controller: it claims
// the start of play in the projectile mode (StartVolley, reached through GameManager::RandomInitShoot) and
// the volley's shot (VolleyShot, reached through GameManager::ReleaseToShoot(true)).
//
// The sequence, in game time: 0.5 s of warm-up; then `startwater` is set (no aiming, pause or auto player)
// and each shot loads a volley cube (LoadRandomBox(true)), fires it 0.03 s later (0.53 s for the first),
// counts "剩余(n/50)" down and waits 0.05 s; 0.2 s after the last shot every volley cube wakes up at once;
// 1.5 s later the player's first cube is loaded and play begins. About 6.7 s for 50 shots.
//
// Volley cubes react to nothing until they wake (canCheck stays false). Waking makes them what a landed
// cube is: they merge from then on (one merge per cooldown, as always) and, settled 0.5 s later, a woken
// cube on the red line ends the game.
//
// Every restart, mode start and exit to the menu stops the volley (OnSessionEnd): no shot, wake-up or
// first load of it reaches the next session or the menu.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/time/Routine.h"
#include "game/core/SessionPart.h"

#include <string>

namespace game {

class WaterFrie;

class WaterMode : public eng::Component, public SessionPart {
 public:
  enum class Phase { Off, WarmUp, Volley, WakeUp, Play };

  // The lift of the first shots and the backward push of every shot, in the launch point's axes.
  static constexpr float kBaseLift = 1800.0f;
  static constexpr float kPush = 3000.0f;
  // The extra lift grows by a random 10 ... 49 a shot and drops back to 0 from this on.
  static constexpr float kLiftCap = 400.0f;
  static constexpr float kWarmUp = 0.5f, kFirstAim = 0.03f, kShotWait = 0.05f, kToWake = 0.2f, kToPlay = 1.5f;
  static constexpr float kSettle = 0.5f;  // a woken cube may end the game this long after waking

  bool StartVolley(GameManager& gm) override;
  bool VolleyShot(GameManager& gm) override;
  void OnSessionEnd(GameManager& gm) override;
  const char* ReportSection() const override { return "water"; }
  void Report(const GameManager& gm, nlohmann::json& out) const override;

  Phase phase() const { return phase_; }
  int shotsFired() const { return fired_; }
  // The volley's cubes have woken in this session.
  bool woken() const { return woken_; }
  // The remaining-shots line for `fired` shots out of `count`.
  static std::string RemainingText(int fired, int count);
  static const char* PhaseName(Phase p);

 private:
  eng::Routine RandomInitShoot(eng::Ref<GameManager> gm);
  void WakeUp(GameManager& gm);
  void ShowNozzle(GameManager& gm, bool on);
  static WaterFrie* NozzleOf(const GameManager& gm);

  Phase phase_ = Phase::Off;
  int fired_ = 0;
  bool woken_ = false;
};

}  // namespace game
