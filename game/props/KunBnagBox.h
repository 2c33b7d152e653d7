// The sealed cube of level mode: it shows a value (8, 16, 32 or 64). Any numbered cube that may act and
// touches it, whatever its value, is lost, and the sealed cube opens: a numbered cube of its value is made
// at its place (scoring and counting for targets like a merge result, without the merge hop), or, when the
// sealed cube carries a binding (codes 500xx), a bound cube of its value, which counts for nothing.
#pragma once

#include "game/props/BindableBox.h"

#include <array>
#include <string>

namespace game {

class KunBnagBox : public BindableBox {
 public:
  std::array<std::string, 4> tex;  // the faces of 8, 16, 32 and 64
  int size = 0;                    // the value it shows

  KunBnagBox() : BindableBox(0.05f) {}

  Rule rule() const override { return {Touch::AnyValue, Effect::Seal}; }
  void OnGetHitted() override;
  void InitBox(int value) override;
  const char* kind() const override { return "KunBnagBox"; }
  void Report(nlohmann::json& out) const override;
};

}  // namespace game
