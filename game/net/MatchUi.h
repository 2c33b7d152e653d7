// The few things the match code does to the screen, each in one place: set a text, show or hide an object,
// open a result panel (shown, and "open" fired on the animator of its first child), and the sounds.
#pragma once

#include "engine/runtime/Handle.h"

#include <string>
#include <string_view>

namespace eng {
class Text;
}

namespace game {

class MatchUi {
 public:
  static void SetText(const eng::Ref<eng::Text>& label, std::string_view text);
  static void Show(const eng::ObjectRef& object, bool on);
  // Shows `panel` and fires "open" on the animator of its first child (or of the panel itself).
  static void OpenPanel(const eng::ObjectRef& panel);
  // Fires `trigger` on the animator of `animated`.
  static void Fire(const eng::ObjectRef& animated, std::string_view trigger);
  static void Success();
  static void Failure();
  static void Click();
  static void Vibrate();
};

}  // namespace game
