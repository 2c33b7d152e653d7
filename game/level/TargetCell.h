// One target of the level HUD: the picture of what to make (a cube value of 8 and up) or to collect (an
// item: -1 is the loose binding), the count still needed as "x{0}", and a tick once it is met. The
// level builder makes one per target from the target-cell template, in the level's order.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "game/app/FlyCounter.h"

#include <string>
#include <vector>

namespace eng {
class Text;
class UiImage;
}  // namespace eng

namespace game {

class TargetCell : public eng::Component, public FlyCounter {
 public:
  eng::Ref<eng::UiImage> icon;
  eng::Ref<eng::Text> countText;
  int size = 0;   // the target value, or an item code (0 or below)
  int count = 0;  // still needed
  eng::ObjectRef right;
  std::vector<std::string> splist;     // pictures by value: entry 0 is 8, entry 1 is 16, ...
  std::vector<std::string> splistItm;  // item pictures: entry 0 is item -1, entries 1 to 4 items -2 to -5
  std::string picture;                 // the picture shown (empty: none)

  void Init(int size, int count);
  // Redraws the count, or the tick once nothing is needed any more (when a target's flying icon lands).
  void Reflash() override;
  static int MathfDeal(int value);

  // The picture of a target: from `splist` for a value (none below 8 or beyond the list), from `splistItm`
  // for an item (item -1 ... -5, any other item the first picture).
  std::string PictureFor(int size) const;
};

}  // namespace game
