// A background whose picture scrolls for ever: every frame its texture offset grows by speed × frame time
// along the direction `rotation` degrees from up (sin in x, cos in y), written to the material values
// "_uvx" and "_uvy". Without a material of its own it scrolls its renderer's shared one, from (0, 0).
#pragma once

#include "engine/render/Material.h"
#include "engine/runtime/Component.h"

#include <glm/vec2.hpp>

namespace game {

class tutLoopBG : public eng::Component {
 public:
  float speed = 0.1f;     // texture widths per second
  float rotation = 0.0f;  // degrees
  eng::MaterialPtr material;

  glm::vec2 offset() const { return offset_; }
  void Start() override;
  void Update() override;

 private:
  glm::vec2 offset_{0.0f};
};

}  // namespace game
