/*
 * Applies the class 2 layout through references that may be empty, reading the class once at
 * Start; without a Device nothing changes.
 */
#include "game/app/MakeBeauty.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "game/app/Device.h"

namespace game {

namespace {

void ScaleOf(const eng::ObjectRef& o, float s) {
  if (eng::GameObject* g = o.Get()) g->transform().SetLocalScale(s);
}

// The shift adds to the current position, while scales are set outright: a second Apply would put
// the buttons 60 units over.
void MoveRight(const eng::ObjectRef& o, float by) {
  if (eng::GameObject* g = o.Get()) {
    glm::vec3 p = g->transform().localPosition();
    p.x += by;
    g->transform().SetLocalPosition(p);
  }
}

}  // namespace

void MakeBeauty::Start() {
  if (Device::instance) Apply(Device::instance->deviceIndex);
}

void MakeBeauty::Apply(int deviceIndex) {
  if (deviceIndex != 2) return;
  ScaleOf(title, 0.85f);
  ScaleOf(btns, 1.03f);
  ScaleOf(skillBtn, 1.03f);
  ScaleOf(shopList, 1.0f);
  for (const eng::ObjectRef* b : {&bombBtn, &wanBtn, &cardBtn}) MoveRight(*b, 30.0f);
}

}  // namespace game
