/*
 * Turns the component's fields and its object's transform into plain CameraParams and leaves the
 * projection maths to CameraMath. Params and the viewport size are worked out anew on each
 * conversion, so moving the camera or resizing the screen takes effect at once. CameraMath's
 * pixels are relative to the viewport, so its origin is added on the way out and subtracted on the
 * way in.
 */
#include "engine/render/Camera.h"

#include <glm/common.hpp>

#include "engine/render/Screen.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"

namespace eng {

Camera* Camera::main(World& world) {
  Camera* first = nullptr;
  for (GameObject* object : world.AllObjects()) {
    Camera* camera = object->GetComponent<Camera>();
    if (camera == nullptr || !camera->isActiveAndEnabled()) continue;
    if (object->CompareTag("MainCamera")) return camera;
    if (first == nullptr) first = camera;
  }
  return first;
}

CameraParams Camera::Params() const {
  CameraParams p;
  p.orthographic = orthographic;
  p.orthographicSize = orthographicSize;
  p.fieldOfView = fieldOfView;
  p.nearClip = nearClipPlane;
  p.farClip = farClipPlane;
  p.position = transform().position();
  p.rotation = transform().rotation();
  return p;
}

glm::vec2 Camera::PixelSize() const {
  const glm::vec2 screen(Screen::Size());
  // At least one pixel each way, so an empty viewport still gives a finite aspect.
  return glm::max(glm::vec2(rect.z, rect.w) * screen, glm::vec2(1.0f));
}

glm::vec2 Camera::PixelOrigin() const { return glm::vec2(rect.x, rect.y) * glm::vec2(Screen::Size()); }

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  glm::vec3 p = CameraMath::WorldToScreen(Params(), PixelSize(), world);
  const glm::vec2 origin = PixelOrigin();
  return {p.x + origin.x, p.y + origin.y, p.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  const glm::vec2 origin = PixelOrigin();
  return CameraMath::ScreenToWorld(Params(), PixelSize(), {screen.x - origin.x, screen.y - origin.y, screen.z});
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
  return CameraMath::ScreenPointToRay(Params(), PixelSize(), screen - PixelOrigin());
}

glm::vec3 Camera::SkyTop() const {
  if (skyTopColor.a > 0.0f) return glm::vec3(skyTopColor);
  const glm::vec3 base(backgroundColor);
  // The default background's red 0.19 becomes 0.19 * 0.45 + 0.85 * 0.55 + 0.02, about 0.57; the
  // cap matters for bright backgrounds.
  return glm::min(glm::mix(base, glm::vec3(0.85f, 0.93f, 1.0f), 0.55f) + glm::vec3(0.02f, 0.04f, 0.08f), glm::vec3(1.0f));
}

}  // namespace eng
