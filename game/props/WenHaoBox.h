// The question-mark cube of level mode: touched by a numbered cube of another value (its label is never a
// cube value), it turns into a random numbered cube of 2 to 128, each as likely, made at its place as a
// merge result (it scores and counts for targets). The touching cube stays.
#pragma once

#include "game/props/ObstacleBox.h"

#include <string>
#include <vector>

namespace game {

class WenHaoBox : public ObstacleBox {
 public:
  std::vector<std::string> strList{"2", "4", "8", "16", "32", "64", "128"};

  WenHaoBox() : ObstacleBox(1.0f) {}

  Rule rule() const override { return {Touch::OtherValue, Effect::Nothing}; }
  void OnGetHitted() override;
  const char* kind() const override { return "WenHaoBox"; }

  void Start() override { DoBig(DealSize(8), 0.05f); }
};

}  // namespace game
