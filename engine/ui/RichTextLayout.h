// Lays out rich text inside a rectangle: explicit "\n" breaks, word wrapping for Latin text and per-
// character wrapping for CJK (closing punctuation such as "，" or "。" may hang past the edge rather than
// start a line), nine-way alignment, line spacing, optional truncation of lines that do not fit, and best
// fit (the largest font size in a range at which the text fits the rectangle).
//
// Units are canvas units; glyph metrics come from the glyph atlas at its base size and are scaled, so the
// same layout serves every screen size. Coordinates are relative to the rectangle's bottom-left corner,
// y up. Glyphs keep their atlas position in pixels: texture coordinates are taken at draw time, because
// the atlas may grow between layout and drawing.
#pragma once

#include "engine/ui/RichText.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace eng {

class GlyphAtlas;

// Where the text block sits in its rectangle (upper / middle / lower × left / centre / right).
enum class TextAnchor : std::uint8_t {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

struct TextLayoutSettings {
  float fontSize = 40.0f;
  glm::vec4 colour{0.0f, 0.0f, 0.0f, 1.0f};
  TextAnchor alignment = TextAnchor::UpperLeft;
  glm::vec2 rectSize{0.0f};
  bool wrap = true;           // break lines at the rectangle's width
  bool truncate = false;      // drop lines that do not fit the rectangle's height
  float lineSpacing = 1.0f;   // multiplies the font's line height
  bool richText = true;
  bool bold = false;          // every run bold
  bool bestFit = false;       // choose the font size in [minSize, maxSize] that fits
  int minSize = 10;
  int maxSize = 40;
};

struct PlacedGlyph {
  glm::vec2 min{0.0f}, max{0.0f};  // canvas units, relative to the rectangle's bottom-left
  glm::ivec2 atlasPos{0};          // picture in the atlas, pixels
  glm::vec2 atlasSize{0.0f};
  glm::vec4 colour{1.0f};
  bool bold = false;
};

struct RichTextLayout {
  std::vector<PlacedGlyph> glyphs;
  int lineCount = 0;
  glm::vec2 size{0.0f};   // width of the widest line, height of all lines
  float fontSize = 0.0f;  // the size used (differs from the setting with best fit)

  static RichTextLayout Build(std::string_view utf8, const TextLayoutSettings& settings, GlyphAtlas& atlas);
  // Only the size the text would take, wrapped at `settings.rectSize.x` (for fitting and tests).
  static glm::vec2 Measure(std::string_view utf8, const TextLayoutSettings& settings, GlyphAtlas& atlas);
};

}  // namespace eng
