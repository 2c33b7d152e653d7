// A binding: the decoration of a bound cube (disabled) or a loose binding to collect (enabled). Inert until
// its feature lands.
#pragma once

#include "engine/runtime/Component.h"

namespace game {

class KunBangItem : public eng::Component {
 public:
  int itemType = 1;
  void Init(int type) { itemType = type; }
};

}  // namespace game
