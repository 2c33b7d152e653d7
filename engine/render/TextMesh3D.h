// Text placed in the world (the shot counter on the lane, labels over objects). Glyphs come from the
// renderer's glyph atlas and are laid out in the object's XY plane: +X is the reading direction and +Y up,
// so the text reads correctly for a camera looking along the object's forward (+Z).
#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/GlyphAtlas.h"
#include "engine/runtime/Component.h"

namespace eng {

class TextMesh3D : public Component {
 public:
  std::string text;
  float characterSize = 1.0f;  // world units per em
  TextAlign alignment = TextAlign::Center;
  glm::vec2 pivot{0.5f, 0.5f};  // point of the text box at the object's origin (0,0 bottom left, 1,1 top right)
  float lineSpacing = 1.0f;
  glm::vec4 color{1.0f};
  glm::vec4 outlineColor{0.0f};  // alpha > 0 draws a soft outline behind the glyphs
  float outlineWidth = 0.06f;    // in characterSize units
};

}  // namespace eng
