// A thick outline for UI text, as titles and big numbers wear it: the glyphs drawn over an outline of
// four shifted copies in the effect colour (offsets (±dx, ±dy), the effect distance), with a second such
// outline 0.12 × the font size lower (the offset (0, -DOWNWIDTH) at 0.02 of the font size per unit), so the
// text seems to stand on a darker base: 40-point text gets its second outline 4.8 units lower.
//
// Add it to an object with an eng::Text (found on first use); it takes the text's mesh modifier while it
// is enabled and gives it back when disabled. Each copy is made the shadow way: the copied range is
// recoloured and shifted in place and the unshifted glyphs are appended after it, so the glyphs end up
// drawn over every outline. The glyph list is worked on in a pooled list (ListPool).
//
//     auto& outline = title.AddComponent<game::TextOutline>();
//     outline.effectColor = {0.35f, 0.12f, 0.45f, 1.0f};
//     outline.effectDistance = {3.0f, -3.0f};
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/ui/RichTextLayout.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstddef>
#include <vector>

namespace eng {
class Text;
}

namespace game {

class TextOutline : public eng::Component {
 public:
  static constexpr float DOWNWIDTH = 6.0f;

  glm::vec4 effectColor{0.0f, 0.0f, 0.0f, 0.5f};
  glm::vec2 effectDistance{1.0f, -1.0f};
  bool useGraphicAlpha = true;  // the copies take the glyph's alpha times the effect colour's
  eng::Ref<eng::Text> m_Text;
  std::vector<glm::vec2> shadowPosList{{0.0f, 0.0f}, {0.0f, -DOWNWIDTH}};

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // The glyphs of `layout` with the outlines added (what the text draws while the effect is on).
  void ModifyMesh(eng::RichTextLayout& layout) const;

 private:
  // Copies glyphs [start, end) the shadow way, shifted by (x, y) in the effect colour.
  void ApplyShadow(std::vector<eng::PlacedGlyph>& glyphs, std::size_t start, std::size_t end, float x, float y) const;
  eng::Text* FindText();
  void Detach();
};

}  // namespace game
