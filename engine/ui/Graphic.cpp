/*
 * Links a graphic and its object's rect transform to each other; a later graphic on the same
 * object takes over the slot.
 */
#include "engine/ui/Graphic.h"

#include "engine/runtime/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"

#include <spdlog/spdlog.h>

namespace eng {

void Graphic::Awake() {
  rect_ = &ui::EnsureRect(gameObject());
  if (rect_->graphic_ && rect_->graphic_ != this) {
    spdlog::warn("ui: '{}' has two graphics; only the last one added is drawn", gameObject().name());
  }
  rect_->graphic_ = this;
}

void Graphic::OnDestroy() {
  // A graphic that was replaced must leave its successor registered.
  if (rect_ && rect_->graphic_ == this) rect_->graphic_ = nullptr;
}

}  // namespace eng
