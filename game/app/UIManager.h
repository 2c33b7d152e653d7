// The in-game UI: pause panel, results, auto-player switch. Inert until its feature lands.
#pragma once

#include "engine/runtime/Component.h"

namespace game {

class UIManager : public eng::Component {
 public:
  void ClosePause() {}
};

}  // namespace game
