// A line of text shown by the scene (HUD lines, counters, the 3D shot counter). It holds what the game wrote;
// the UI layer draws it. Visibility is its object's active flag.
#pragma once

#include "engine/runtime/Component.h"

#include <string>
#include <utility>

namespace game {

class TextLabel : public eng::Component {
 public:
  std::string text;
  void SetText(std::string t) { text = std::move(t); }
};

}  // namespace game
