// The picture of an on/off switch stored under an integer key ("music", "haptic"): `on` while the key is
// 1, `off` otherwise. It reads the key when it is shown and when asked (after its button was pressed), so
// a switch pressed elsewhere (the in-game HUD's) shows right the next time the menu comes up.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "game/meta/Keys.h"

#include <string>

namespace eng {
class UiImage;
}

namespace game {

class SwitchIcon : public eng::Component {
 public:
  IntKey key{""};
  std::string on, off;
  eng::Ref<eng::UiImage> image;

  void Refresh();
  void OnEnable() override { Refresh(); }
};

}  // namespace game
