// The tip bubble pointing at a HUD element or a cube. Inert until its feature lands.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

#include <string>

namespace game {

class HighLightTarget : public eng::Component {
 public:
  void ShowTip(eng::ObjectRef /*target*/, const std::string& /*text*/) {}
};

}  // namespace game
