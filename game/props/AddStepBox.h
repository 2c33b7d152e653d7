// The add-steps cube of level mode. It shows 8, then 4, then 2: a cube of the value it shows that touches it
// becomes a merge result (a cube of double its value is made at its place) and the add-steps cube grants
// 3, then 2, then 1 more shots and shrinks to its next value; after the third it is gone. A full one is
// worth 6 steps.
#pragma once

#include "game/props/ObstacleBox.h"

#include <array>
#include <string>

namespace game {

class AddStepBox : public ObstacleBox {
 public:
  int lifeCount = 3;
  std::array<std::string, 2> texs;  // the faces showing 4 and 2

  AddStepBox() : ObstacleBox(0.05f) {}

  Rule rule() const override { return {Touch::SameValue, Effect::MergeIntoDouble}; }
  void OnGetHitted() override;
  const char* kind() const override { return "AddStepBox"; }
  void Report(nlohmann::json& out) const override;

  void Start() override;
};

}  // namespace game
