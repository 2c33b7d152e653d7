// The floating score text of a merge: "+64" (or "+64.0 +12.8" with the bonus skill's extra) that pops up
// over the merged cube, grows with the value and removes itself after `lifeTime` seconds.
//
// It sits on the text object of the floating-text template; the template's root (the text's parent) is
// what goes when the text has lived its time.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

#include <glm/vec4.hpp>

#include <vector>

namespace eng {
class Text;
class UiAnimator;
}  // namespace eng

namespace game {


class FloatValue : public eng::Component {
 public:
  eng::Ref<eng::Text> valueText;
  float lifeTime = 1.0f;
  std::vector<glm::vec4> colors;  // kept with the template; not read
  eng::Ref<eng::UiAnimator> anim;
  float sizer = 1.0f;

  static constexpr const char* kDesSelf = "DesSelf";

  // Text size by merge value: 1.0 for 2 up to 1.8 for 8192 ... 65536, 2.0 for anything else.
  static float GetSize(int value);

  // "+{value}<size=92> +{add}</size>", both with one decimal (the bonus skill shows its extra points).
  void SetValue(float value, float add);
  // "+{value}".
  void SetValue(int value);
  // Grows the text to GetSize(value) * 1.2 * sizer over 0.4 s.
  void DoBigSize(int value);
  // Removes the template's root object (the text's parent; the text itself if it has none).
  void DesSelf();

 private:
  void Show(int value);
};

}  // namespace game
