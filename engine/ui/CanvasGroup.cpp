/*
 * Keeps the rect transform's group pointer in step with the group's life, clearing it only while
 * it still names this group.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/ui/UiFactory.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void CanvasGroup::Awake() { ui::EnsureRect(gameObject()).group_ = this; }

void CanvasGroup::OnDestroy() {
  if (auto* rt = gameObject().GetComponent<RectTransform>(); rt && rt->group_ == this) rt->group_ = nullptr;
}

}  // namespace eng
