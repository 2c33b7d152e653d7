/*
 * Moves the yaw by speed times dt each frame and reverses at the ends, and restarts the spray on
 * demand.
 */
#include "game/core/WaterFrie.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"
#include "engine/runtime/World.h"

namespace game {

void WaterFrie::Sweep(float dt) {
  if (add) {
    y += speed * dt;
    if (y >= max) {
      y = max;
      add = false;
    }
  } else {
    y -= speed * dt;
    if (y <= -max) {
      y = -max;
      add = true;
    }
  }
  transform().SetLocalEulerAngles({0.0f, y, 0.0f});
}

void WaterFrie::Spray() {
  if (eng::GameObject* s = spray.Get()) {
    // Off first, so that a spray still active from the last shot is switched on anew.
    s->SetActive(false);
    s->SetActive(true);
  }
}

void WaterFrie::Update() { Sweep(time().deltaTime); }

}  // namespace game
