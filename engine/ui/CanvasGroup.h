// Fades and blocks a whole UI subtree at once: its alpha multiplies the alpha of everything under it, and
// its interactable and blocksRaycasts flags are AND-ed with those of the groups above (unless
// ignoreParentGroups). A group with blocksRaycasts off lets presses through to what lies behind; with
// interactable off its buttons look disabled and ignore presses but still catch them.
#pragma once

#include "engine/runtime/Component.h"

namespace eng {

class CanvasGroup final : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace eng
