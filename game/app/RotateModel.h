// Turns the skin shop's preview model with the finger: press anywhere, drag, and the model follows
// (a tenth of a degree per pixel: sideways turns it about its up axis, up and down tips it), from the
// angles it had when the drag began; on release (or a cancelled touch) it keeps the angles it was left at.
// Only while `canroatae` is set (the shop is open). One per process: `instance`.
#pragma once

#include "engine/runtime/Handle.h"
#include "engine/runtime/ProcessInstance.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace game {

class RotateModel : public eng::ProcessInstance<RotateModel> {
 public:
  bool canroatae = false;
  eng::ObjectRef model;
  glm::vec2 startPos{0.0f};   // where the press began
  glm::vec2 nowPos{0.0f};     // where the pointer is
  glm::vec3 lastAngles{0.0f}; // the angles committed at the last release
  float upx = 0.0f, upy = 0.0f;  // the base angles a drag turns from

  // The model's angles for a drag of `drag` pixels from the base (pure).
  static glm::vec3 AnglesFor(float baseX, float baseY, glm::vec2 drag) {
    return {baseX - drag.y / 10.0f, baseY - drag.x / 10.0f, 0.0f};
  }

  void Update() override;

 private:
  void Commit();
  bool pressed_ = false;
};

}  // namespace game
