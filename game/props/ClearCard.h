// The clear card (the "248" card, stock "card248"): every 2, 4 and 8 cube in play goes, one after another,
// 0.05 s apart, each with an explosion (DestroyPart248). The cube waiting on the launcher is not in play and
// stays. Its HUD button is the controller's Clean248Card, which forwards here.
//
// A press: nothing without a cube waiting on the launcher (between a shot and the next load), nor while
// the red line has been crossed or the game is over; an empty stock asks for the rewarded video 248 (its
// reward adds one card), unless a rescue, revive or launch-pool offer is open; with an offer open, or a
// sweep still under way, nothing happens and nothing is spent. The card has no cool-down and does not wait
// for the finger.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/time/Routine.h"
#include "game/core/SessionPart.h"

namespace game {

class GameManager;

class ClearCard : public eng::Component, public SessionPart {
 public:
  static constexpr int kVideo = 248;
  static constexpr int kLargest = 8;        // values up to this one go
  static constexpr float kStep = 0.05f;     // seconds between two cubes
  static constexpr float kShrink = 0.2f;
  static constexpr const char* kDestroyPart248 = "DestroyPart248";

  void Clean248Card(GameManager& gm);
  void DestroyPart248(GameManager& gm);
  bool sweeping() const;

  void OnSessionEnd(GameManager& gm) override;
  // The clear card's part of the props' report section.
  void Report(const GameManager& gm, nlohmann::json& out) const override;

 private:
  eng::Routine Sweep(eng::Ref<GameManager> gm);

  eng::RoutineHandle sweep_;
  int removed_ = 0;  // cubes the last sweep took
};

}  // namespace game
