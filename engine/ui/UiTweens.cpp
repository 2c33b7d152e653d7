/*
 * Each function wraps one property of a component in a getter and a setter, and passes both to
 * tween::To with the component's object, the end value and the duration. No start value is given
 * here; the getter is what supplies the current one.
 */
#include "engine/ui/UiTweens.h"

#include "engine/runtime/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

namespace eng::ui {

// The getters and setters hold the component itself: a tween ends with its object, and components live
// exactly as long as their object.

Tween Fade(CanvasGroup& group, float to, float duration) {
  CanvasGroup* g = &group;
  return tween::To<float>(ObjectRef(group.gameObject()), [g] { return g->alpha; }, [g](float a) { g->alpha = a; },
                          to, duration);
}

// Writes the alpha channel alone, so red, green and blue set by other code meanwhile are kept.
// ColorTo writes all four channels, so running both on one graphic makes them compete for alpha.
Tween Fade(Graphic& graphic, float to, float duration) {
  Graphic* g = &graphic;
  return tween::To<float>(ObjectRef(graphic.gameObject()), [g] { return g->color.a; },
                          [g](float a) { g->color.a = a; }, to, duration);
}

Tween ColorTo(Graphic& graphic, const glm::vec4& to, float duration) {
  Graphic* g = &graphic;
  return tween::To<glm::vec4>(ObjectRef(graphic.gameObject()), [g] { return g->color; },
                              [g](glm::vec4 c) { g->color = c; }, to, duration);
}

// Goes through SetFillAmount rather than a field, so each step gets whatever the setter does on a
// change.
Tween FillTo(UiImage& image, float to, float duration) {
  UiImage* i = &image;
  return tween::To<float>(ObjectRef(image.gameObject()), [i] { return i->fillAmount(); },
                          [i](float f) { i->SetFillAmount(f); }, to, duration);
}

Tween AnchorMove(RectTransform& rect, glm::vec2 to, float duration) {
  RectTransform* r = &rect;
  return tween::To<glm::vec2>(ObjectRef(rect.gameObject()), [r] { return r->anchoredPosition(); },
                              [r](glm::vec2 p) { r->SetAnchoredPosition(p); }, to, duration);
}

}  // namespace eng::ui
