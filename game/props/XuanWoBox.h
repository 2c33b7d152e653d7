// The vortex cube of level mode: it swallows the first numbered cube of another value that touches it (its
// label is never a cube value), then fades to alpha 0.2 and lets cubes pass through for 10 s (its body
// kinematic, its colliders off); then it is solid again and swallows the next. It never wears out.
#pragma once

#include "game/props/ObstacleBox.h"

#include "engine/runtime/Handle.h"

#include <vector>

namespace eng {
class BoxCollider;
class Rigidbody;
}  // namespace eng

namespace game {

class XuanWoBox : public ObstacleBox {
 public:
  std::vector<eng::Ref<eng::BoxCollider>> colliders;
  float alpha = 1.0f;  // of its material's colour

  static constexpr const char* kSolidMaterial = "Obstacle";
  static constexpr const char* kFadedMaterial = "Obstacle_Faded";

  XuanWoBox() : ObstacleBox(10.0f) {}

  Rule rule() const override { return {Touch::OtherValue, Effect::DestroyHitter}; }
  void OnGetHitted() override;
  const char* kind() const override { return "XuanWoBox"; }
  void Report(nlohmann::json& out) const override;

  void Start() override { DoBig(DealSize(8), 0.05f); }

 protected:
  void OnCooledDown() override;

 private:
  void SetSolid(bool solid);
};

}  // namespace game
