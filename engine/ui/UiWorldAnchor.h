// Keeps a UI object over a point of the 3D world: once a frame it moves to where `camera` sees `target`'s
// position plus `offset` (a label over a cube, a marker over a pile). While the point is behind the camera,
// or the target or camera is gone, the object stays where it was.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

#include <glm/vec3.hpp>

namespace eng {

class Camera;

class UiWorldAnchor final : public Component {
 public:
  ObjectRef target;
  glm::vec3 offset{0.0f};  // world units, added to the target's position
  Ref<Camera> camera;

  // Moves the object now (Update calls it).
  void Follow();
  void Update() override { Follow(); }
};

}  // namespace eng
