// Level mode's targets and steps, as a session part (game/core/SessionPart.h): every cube made and every
// binding collected is counted against the level's target cells (DealIfTargetSize, through OnTargetMade),
// with a flying icon and the first-time tips; when every target is met the success starts (or waits for
// the tip that holds it back); when the steps have run out and the board has settled, the failure starts.
// What the success and the failure then show and pay is LevelResults'.
//
// Its report section "level" holds what a player sees of a level: its number, the steps left, the targets
// still needed, the values the launcher will not offer, the level's flags, every obstacle and every
// binding (bound cubes, bound obstacles, loose bindings) in the lane.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "game/core/SessionPart.h"

namespace game {

class LevelResults;
class TargetCell;

class LevelWork : public eng::Component, public SessionPart {
 public:
  eng::Ref<LevelResults> results;

  // A cube of `size` was made, or an item of code `size` collected, at `starttr`.
  void DealIfTargetSize(GameManager& gm, int size, eng::Transform& starttr);
  // Starts the success that a tip held back.
  void HoldOnSuccess(GameManager& gm);
  // The settle check of the out-of-steps rule: true when no cube of the same-scene container moves at
  // `toleranceRate` or faster (the level's own cubes are not in it).
  bool CheckAllStopLevel(GameManager& gm);

  // SessionPart.
  void ModeStep(GameManager& gm) override;
  void OnTargetMade(GameManager& gm, int size, eng::Transform& where) override { DealIfTargetSize(gm, size, where); }
  void OnSessionEnd(GameManager& gm) override;
  const char* ReportSection() const override { return "level"; }
  void Report(const GameManager& gm, nlohmann::json& out) const override;

 private:
  // The success from here on: locked, particles and sound, then LevelResults' sequence.
  void StartSuccess(GameManager& gm);
  // The cell lands its count when its flying icon arrives.
  void FlyToCell(GameManager& gm, TargetCell& cell, int size, eng::Transform& from);
};

}  // namespace game
