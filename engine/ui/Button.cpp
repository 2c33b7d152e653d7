/*
 * Ties a button's state to its look and its actions. Awake registers the button with the UI system
 * and on its rect transform, and OnDestroy undoes both. UpdateLook turns pressed_ and
 * IsInteractable into a goal colour and scale, moves tint_ and scale_ towards them, then hands the
 * results to the graphic and the rect transform.
 */
#include "engine/ui/Button.h"

#include "engine/runtime/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace eng {

void Button::Awake() {
  ui::EnsureRect(gameObject()).button_ = this;
  UiSystem::Of(world()).AddButton(*this);
}

void Button::OnDisable() { pressed_ = false; }

void Button::OnDestroy() {
  if (UiSystem* ui = world().GetSystem<UiSystem>()) ui->RemoveButton(*this);
  // Cleared only while it still points here, so a button that has since taken the slot keeps it.
  if (auto* rt = gameObject().GetComponent<RectTransform>(); rt && rt->button_ == this) rt->button_ = nullptr;
}

bool Button::IsInteractable() const {
  if (!interactable || !isActiveAndEnabled()) return false;
  // The walk starts at the button's own object. A group that ignores its parents ends it, but
  // after its own flag has counted.
  for (const Transform* t = &transform(); t; t = t->parent()) {
    const CanvasGroup* g = t->gameObject().GetComponent<CanvasGroup>();
    if (g && g->enabled()) {
      if (!g->interactable) return false;
      if (g->ignoreParentGroups) break;
    }
  }
  return true;
}

void Button::Click() {
  if (!IsInteractable()) return;
  // A copy: an action may add or remove actions, or destroy the button.
  const auto actions = onClick;
  for (const auto& fn : actions) {
    if (fn) fn();
  }
}

Graphic* Button::Target() const {
  if (Graphic* g = targetGraphic.Get()) return g;
  return gameObject().GetComponent<Graphic>();
}

void Button::UpdateLook(float realDt) {
  const bool usable = IsInteractable();
  const glm::vec4 goal = !usable ? colors.disabledColor : pressed_ ? colors.pressedColor : colors.normalColor;
  const float goalScale = usable && pressed_ ? pressedScale : 1.0f;
  // Linear blends: a full change of look takes fadeDuration.
  const float k = colors.fadeDuration > 0.0f ? realDt / colors.fadeDuration : 1.0f;
  auto towards = [k](float from, float to, float range) {
    const float step = k * range;
    return from < to ? std::min(to, from + step) : std::max(to, from - step);
  };
  for (int i = 0; i < 4; ++i) tint_[i] = towards(tint_[i], goal[i], 1.0f);
  // With pressedScale 0.94 the range is 0.06, so 0.02 s of a 0.1 s fade moves the scale by 0.012.
  // The floor keeps the step above zero when pressedScale is 1.
  scale_ = towards(scale_, goalScale, std::max(1e-3f, std::abs(1.0f - pressedScale)));
  if (Graphic* g = Target()) g->SetTint(tint_);
  if (auto* rt = gameObject().GetComponent<RectTransform>()) rt->visualScale = scale_;
}

}  // namespace eng
