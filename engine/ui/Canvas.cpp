#include "engine/ui/Canvas.h"

#include "engine/runtime/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace eng {

void Canvas::Awake() {
  if (!gameObject().GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
  UiSystem& ui = UiSystem::Of(world());
  ui.AddCanvas(*this);
  // Placed and scaled at once, so that objects put under it by world (screen) position land right even
  // before the first frame.
  ui.Layout();
}

void Canvas::OnDestroy() {
  if (UiSystem* ui = world().GetSystem<UiSystem>()) ui->RemoveCanvas(*this);
}

}  // namespace eng
