/*
 * Scrolls a material by accumulating a texture offset each frame.
 */
#include "game/app/tutLoopBG.h"

#include "engine/render/MeshRenderer.h"
#include "engine/runtime/GameObject.h"

#include <glm/trigonometric.hpp>

namespace game {

void tutLoopBG::Start() {
  if (material) return;
  if (eng::MeshRenderer* mr = gameObject().GetComponent<eng::MeshRenderer>()) material = mr->sharedMaterial;
}

void tutLoopBG::Update() {
  const float step = time().deltaTime * speed;
  const float a = glm::radians(rotation);
  // At speed 0.1, rotation 90 and a 0.02 s frame, x grows by 0.002 and y stays practically still.
  offset_ += glm::vec2(step * glm::sin(a), step * glm::cos(a));
  if (material) {
    material->SetFloat("_uvx", offset_.x);
    material->SetFloat("_uvy", offset_.y);
  }
}

}  // namespace game
