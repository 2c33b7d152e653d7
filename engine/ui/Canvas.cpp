#include "engine/ui/Canvas.h"

#include "engine/runtime/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace eng {

void Canvas::Awake() {
  if (!gameObject().GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
  UiSystem::Of(world()).AddCanvas(*this);
}

void Canvas::OnDestroy() {
  if (UiSystem* ui = world().GetSystem<UiSystem>()) ui->RemoveCanvas(*this);
}

}  // namespace eng
