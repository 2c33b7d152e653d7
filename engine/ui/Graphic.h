// The base of everything the UI draws (images, texts): a colour, whether it catches presses
// (raycastTarget), and the tint a button lays over it. One graphic per object.
#pragma once

#include "engine/runtime/Component.h"

#include <glm/vec4.hpp>

namespace eng {

class RectTransform;
class UiDrawList;
class UiSystem;

class Graphic : public Component {
 public:
  glm::vec4 color{1.0f};
  // Catches presses: the top-most such graphic under the pointer is what a press hits.
  bool raycastTarget = true;

  RectTransform& rectTransform() const { return *rect_; }
  // Button tint currently multiplied into the colour (white when no button drives it).
  const glm::vec4& tint() const { return tint_; }
  void SetTint(const glm::vec4& tint) { tint_ = tint; }

  void Awake() override;
  void OnDestroy() override;

  // Appends this graphic's primitives, in the space the list was set to. `alpha` is the canvas groups'.
  virtual void Populate(UiDrawList& list, UiSystem& ui, float alpha) = 0;

 protected:
  // colour × tint × inherited alpha
  glm::vec4 FinalColour(float alpha) const {
    glm::vec4 c = color * tint_;
    c.a *= alpha;
    return c;
  }

 private:
  RectTransform* rect_ = nullptr;
  glm::vec4 tint_{1.0f};
};

}  // namespace eng
