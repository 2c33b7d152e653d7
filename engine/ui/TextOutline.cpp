/*
 * Builds a mesh modifier that replaces a layout's glyph list with a longer one: the shadow copies,
 * then the outline copies, then the original glyphs. Since later glyphs draw on top, that order
 * keeps the text readable. The settings are captured by value, so the returned function can
 * outlive the call.
 */
#include "engine/ui/TextOutline.h"

#include <glm/common.hpp>
#include <glm/vector_relational.hpp>

#include <cmath>
#include <vector>

namespace eng::ui {

namespace {

bool SameColour(const glm::vec4& a, const glm::vec4& b) {
  return glm::all(glm::lessThan(glm::abs(a - b), glm::vec4(0.01f)));
}

}  // namespace

std::function<void(RichTextLayout&)> TextOutline(glm::vec4 colour, float width, float shadow,
                                                 std::optional<glm::vec4> skipColour) {
  return [colour, width, shadow, skipColour](RichTextLayout& layout) {
    std::vector<PlacedGlyph> out;
    // Room for one shadow copy, eight outline copies and the original of each glyph.
    out.reserve(layout.glyphs.size() * 10);
    auto copies = [&](glm::vec2 centre, glm::vec4 c, float radius, int steps) {
      for (int i = 0; i < steps; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(steps);
        const glm::vec2 d = centre + glm::vec2(std::cos(a), std::sin(a)) * radius;
        for (const PlacedGlyph& g : layout.glyphs) {
          // A skipped glyph loses only its copies; the original is still appended at the end.
          if (skipColour && SameColour(g.colour, *skipColour)) continue;
          PlacedGlyph copy = g;
          copy.min += d;
          copy.max += d;
          copy.colour = {c.r, c.g, c.b, c.a * g.colour.a};
          out.push_back(copy);
        }
      }
    };
    // Few copies: while a panel fades in, overlapping copies add up to more than the group's alpha.
    if (shadow > 0.0f) {
      // With radius 0 the single copy sits exactly at the centre offset, below the outline's lower
      // edge by the shadow distance.
      copies({0.0f, -shadow - width}, {colour.r * 0.6f, colour.g * 0.6f, colour.b * 0.6f, colour.a * 0.5f}, 0.0f, 1);
    }
    copies({0.0f, 0.0f}, colour, width, 8);
    out.insert(out.end(), layout.glyphs.begin(), layout.glyphs.end());
    layout.glyphs = std::move(out);
  };
}

}  // namespace eng::ui
