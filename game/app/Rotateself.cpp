/*
 * Adds a turn scaled by the matching clock's delta, so speed doesn't depend on rate.
 */
#include "game/app/Rotateself.h"

#include "engine/runtime/Transform.h"

namespace game {

void Rotateself::FixedUpdate() {
  if (yuanpan) transform().Rotate({0.0f, -20.0f * time().deltaTime, 0.0f});
}

void Rotateself::Update() {
  if (!yuanpan) transform().Rotate({0.0f, 0.0f, -50.0f * time().unscaledDeltaTime});
}

}  // namespace game
