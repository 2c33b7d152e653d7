/*
 * Follows one press from button down through the drag to its release; touches are read only to
 * notice a cancelled one, which commits like a release.
 */
#include "game/app/RotateModel.h"

#include "engine/input/Input.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"

namespace game {

void RotateModel::Commit() {
  pressed_ = false;
  if (eng::GameObject* m = model.Get()) {
    lastAngles = m->transform().localEulerAngles();
    upx = lastAngles.x;
    upy = lastAngles.y;
  }
}

void RotateModel::Update() {
  if (!canroatae) {
    pressed_ = false;
    return;
  }
  const eng::Input& in = eng::Input::Of(world());
  for (const eng::Touch& t : in.touches()) {
    if (t.phase == eng::TouchPhase::Canceled && pressed_) Commit();
  }
  if (in.GetMouseButtonDown(0)) {
    pressed_ = true;
    startPos = nowPos = in.mousePosition();
  }
  // The angles come from the whole drag since startPos, not from frame-to-frame steps: 50 pixels
  // right gives upy - 5.
  if (pressed_ && in.GetMouseButton(0) && in.mousePosition() != nowPos) {
    nowPos = in.mousePosition();
    if (eng::GameObject* m = model.Get()) m->transform().SetLocalEulerAngles(AnglesFor(upx, upy, nowPos - startPos));
  }
  if (pressed_ && in.GetMouseButtonUp(0)) Commit();
}

}  // namespace game
