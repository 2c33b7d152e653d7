/*
 * Picks a target's picture and draws its remaining count or its tick. Init fills the cell; Reflash
 * later redraws from count alone, so count must be changed before it runs.
 */
#include "game/level/TargetCell.h"

#include "engine/runtime/World.h"
#include "engine/runtime/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "game/core/GameManager.h"

#include <fmt/format.h>

namespace game {

int TargetCell::MathfDeal(int value) { return GameManager::MathfDeal(value); }

std::string TargetCell::PictureFor(int value) const {
  int index = 0;
  const std::vector<std::string>* list = &splistItm;
  if (value >= 1) {
    list = &splist;
    // MathfDeal has to give 3 for the value 8, which then lands on entry 0.
    index = MathfDeal(value) - 3;
  } else if (value >= -5) {
    // Item -3 gives index 2; codes below -5 skip this branch and keep index 0.
    index = -value - 1;
  }
  if (index < 0 || index >= static_cast<int>(list->size())) return {};
  return (*list)[static_cast<std::size_t>(index)];
}

void TargetCell::Init(int value, int needed) {
  size = value;
  count = needed;
  picture = PictureFor(value);
  if (eng::UiImage* image = icon.Get()) {
    image->overrideSprite = picture.empty() ? nullptr : eng::UiSystem::Of(world()).LoadSprite(picture);
  }
  if (eng::Text* t = countText.Get()) t->SetText(fmt::format("x{0}", count));
}

void TargetCell::Reflash() {
  eng::Text* t = countText.Get();
  if (count <= 0) {
    // The text is blanked and the tick switched on independently, so either may be unset.
    if (t) t->SetText("");
    if (eng::GameObject* tick = right.Get()) tick->SetActive(true);
  } else if (t) {
    t->SetText(fmt::format("x{0}", count));
  }
}

}  // namespace game
