// What the five obstacle cubes of level mode share: the size rule (base 2.5, ratio 0.18: a 2 at 1.825, each
// doubling 0.45 larger), the scale animation, the hit cool-down that makes one contact count once although
// contact callbacks repeat every physics step, and removal by scaling down (the per-frame step destroys an
// obstacle whose scale fell below 0.2).
#pragma once

#include "game/core/Obstacle.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>

namespace game {

class GameManager;

class ObstacleBox : public Obstacle {
 public:
  float baseSize = 2.5f;
  float sizeRatio = 0.18f;
  bool hit = false;
  float coldtime = 0.0f;  // the cool-down still to run while `hit` is set; also its reset value

  // Tweens the whole object to the uniform scale `size` over `seconds` (0: at once).
  void DoBig(float size, float seconds);
  float DealSize(int value) const;
  static int MathfDeal(int value);

  void Update() override;
  void Report(nlohmann::json& out) const override;

 protected:
  explicit ObstacleBox(float coolDown) : coldtime(coolDown), coolDown_(coolDown) {}

  // Counts a touch: false (nothing to do) while the last one is still cooling down.
  bool BeginHit();
  // The cool-down of a counted touch has run out (the vortex turns solid again).
  virtual void OnCooledDown() {}
  // Scaled to 0.1 at once; the per-frame step destroys it.
  void Remove() { DoBig(0.1f, 0.0f); }
  void SetTexture(std::string_view path);
  // The merge flash at the obstacle's place.
  void Flash();
  static GameManager* Controller();

 private:
  float coolDown_;
};

}  // namespace game
