// Watches the lane near the red line once a frame (the controller's DealFullOver): the red line's flash,
// three rises and falls of its alpha, and the rescue check, which fires once per session when a long,
// high-scoring game has crowded the launcher end. A session part (RedLineStep).
//
//   rescue check   at least 20 objects under the shooting pool, 2 live cubes at local z -18.5 or nearer the
//                  launcher (DealMayBeFull), more than 30 s played and 4000 points, no offer flying in and
//                  no rescue open: the line flashes, and 0.2 s later the rescue offer opens (TriggrtFull)
//   flash          alpha +2.5/s up to 0.8, then -2/s down to 0, three times, in endless and projectile play
#pragma once

#include "engine/runtime/Component.h"
#include "game/core/SessionPart.h"

namespace game {

class RedLineWatch : public eng::Component, public SessionPart {
 public:
  static constexpr float kZoneZ = -18.5f;       // local z of the launcher-end zone's far edge
  static constexpr int kCrowdedPool = 20;       // objects under the shooting pool
  static constexpr float kLongGame = 30.0f;     // seconds played, strictly more
  static constexpr int kGoodScore = 4000;
  static constexpr float kFlashTop = 0.8f;
  static constexpr int kFlashes = 3;

  void RedLineStep(GameManager& gm) override;
  void OnSessionEnd(GameManager& gm) override;
  const char* ReportSection() const override { return "redLine"; }
  void Report(const GameManager& gm, nlohmann::json& out) const override;

  // Sets and returns `maybeFull`: at least 2 live cubes in the launcher-end zone.
  static bool DealMayBeFull(GameManager& gm);

 private:
  static void Flash(GameManager& gm, float dt);
  static void ShowAlpha(GameManager& gm);
  void CheckRescue(GameManager& gm);
};

}  // namespace game
