// Touches up the main menu for 9:16 screens (the device's screen class 2), once, when the menu loads: the
// title a little smaller (0.85), the button group and the skill button a little larger (1.03), the shop
// list at its own size, and the bomb, universal-cube and clear-card buttons 30 units to the right. Other
// screens keep the layout as built.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

namespace game {

class MakeBeauty : public eng::Component {
 public:
  eng::ObjectRef title, btns, skillBtn, shopList, bombBtn, wanBtn, cardBtn;

  void Start() override;
  // The touch-up for a screen of class `deviceIndex`; nothing for other classes.
  void Apply(int deviceIndex);
};

}  // namespace game
