// The ice cube of level mode. Every numbered cube whose trigger runs into it is lost, whatever its state;
// each counted touch (one per 0.05 s) costs the ice a life and shrinks it, and the third breaks it. A bound
// ice (code 43000) frees its binding as a loose one when it breaks.
#pragma once

#include "game/props/BindableBox.h"

namespace game {

class CellIceBox : public BindableBox {
 public:
  int lifeCount = 3;

  CellIceBox() : BindableBox(0.05f) {}

  Rule rule() const override { return {Touch::FirstContact, Effect::DestroyHitter}; }
  void OnGetHitted() override;
  const char* kind() const override { return "CellIceBox"; }
  void Report(nlohmann::json& out) const override;

  void Start() override { DoBig(DealSize(8), 0.05f); }
};

}  // namespace game
