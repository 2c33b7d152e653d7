// The vortex cube of level mode. Inert until its feature lands.
#pragma once

#include "engine/runtime/Component.h"

namespace game {

class XuanWoBox : public eng::Component {
 public:
  // A numbered cube hit it.
  void OnGetHitted() {}
};

}  // namespace game
