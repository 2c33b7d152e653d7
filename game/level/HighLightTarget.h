// The tip bubble pointing at a HUD element or a cube. A tip clears the controller's `canShoot` while it is
// open and its close (OnClose) gives it back. Inert until its feature lands: it cannot show, so nothing
// that waits for it locks the launcher.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

#include <string>

namespace eng {
class Transform;
}

namespace game {

class HighLightTarget : public eng::Component {
 public:
  eng::ObjectRef panel;  // the tip layer that holds the bubbles

  // Whether a tip can open at all (the tip layer exists).
  bool CanShow() const { return false; }
  // Opens the tip at `worldTrs`: seen through the play camera when `worldsp`, else a HUD element's place.
  void OutSetTip(eng::Transform& /*worldTrs*/, const std::string& /*tipStr*/, bool /*worldsp*/) {}
};

}  // namespace game
