/*
 * Projects the target's position plus offset through the camera and moves the object to the
 * resulting screen x and y.
 */
#include "engine/ui/UiWorldAnchor.h"

#include "engine/render/Camera.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"

namespace eng {

void UiWorldAnchor::Follow() {
  const Camera* cam = camera.Get();
  const GameObject* t = target.Get();
  if (!cam || !t) return;
  const glm::vec3 p = cam->WorldToScreenPoint(t->transform().position() + offset);
  if (p.z <= 0.0f) return;
  // The object keeps its own z; the projected depth serves only the test above.
  const glm::vec3 at(p.x, p.y, transform().position().z);
  if (transform().position() != at) transform().SetPosition(at);
}

}  // namespace eng
