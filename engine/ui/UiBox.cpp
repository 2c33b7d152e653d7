#include "engine/ui/UiBox.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/runtime/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>

namespace eng {

namespace {

// A face: its outward normal and the directions of its picture's right and up, u × v = normal, so every
// face shows its picture unmirrored from outside.
struct Face {
  glm::vec3 normal, u, v;
};

constexpr std::array<Face, 6> kFaces{{
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},    // front
    {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},  // back
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},   // right
    {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},   // left
    {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},   // top
    {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},   // bottom
}};

constexpr float kFacing = 1e-4f;  // a face seen edge-on is not drawn

}  // namespace

bool UiBox::SetSprite(std::string_view path) {
  spritePath_ = path;
  sprite = UiSystem::Of(world()).LoadSprite(path);
  return sprite != nullptr;
}

glm::quat UiBox::Rotation() const {
  const GameObject* p = pose.Get();
  return p ? p->transform().localRotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

int UiBox::FacesInView(const glm::quat& rotation) {
  int n = 0;
  for (const Face& f : kFaces) n += (rotation * f.normal).z > kFacing ? 1 : 0;
  return n;
}

void UiBox::Populate(UiDrawList& list, UiSystem& /*ui*/, float alpha) {
  const glm::vec4 colour = FinalColour(alpha);
  if (colour.a <= 0.0f) return;
  const RectTransform& rt = rectTransform();
  const UiRect r = rt.rect();
  const float e = edge * std::min(r.Size().x, r.Size().y);
  const glm::vec2 c = r.Center();
  const glm::quat q = Rotation();
  const glm::vec3 towardLight = glm::normalize(light);
  const Affine2D toScreen = rt.localToScreen();
  for (const Face& f : kFaces) {
    const glm::vec3 n = q * f.normal;
    if (n.z <= kFacing) continue;
    const glm::vec3 u = q * (f.u * e), v = q * (f.v * e);
    const glm::vec3 corner = q * (f.normal * (0.5f * e)) - 0.5f * u - 0.5f * v;
    // The unit square onto the face's outline, in the object's local units.
    const Affine2D face{glm::vec2(u), glm::vec2(v), c + glm::vec2(corner)};
    const float shade = std::min(1.0f, ambient + diffuse * std::max(0.0f, glm::dot(n, towardLight)));
    list.SetSpace(toScreen * face);
    list.AddQuad(UiRect{{0.0f, 0.0f}, {1.0f, 1.0f}}, sprite.get(), {colour.r * shade, colour.g * shade, colour.b * shade, colour.a},
                 {0.0f, 0.0f}, {1.0f, 1.0f}, gameObject().id());
  }
}

}  // namespace eng
