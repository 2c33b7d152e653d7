// The outline of a casual game's titles and numbers: copies of every glyph in a darker colour, shifted
// round it in eight directions, drawn under the glyphs (and optionally one soft drop-shadow copy under
// those), so white or gold text reads over the bright lane and sky. Set it as a text's mesh modifier:
//
//     score.meshModifier = eng::ui::TextOutline({0.24f, 0.16f, 0.50f, 0.9f}, 6.0f);
//
// Widths are canvas units. With `skipColour` set, glyphs of exactly that colour (a text's own colour, where
// only the words a colour tag picked should stand out) get no outline.
#pragma once

#include "engine/ui/RichTextLayout.h"

#include <glm/vec4.hpp>

#include <functional>
#include <optional>

namespace eng::ui {

std::function<void(RichTextLayout&)> TextOutline(glm::vec4 colour, float width, float shadow = 0.0f,
                                                 std::optional<glm::vec4> skipColour = std::nullopt);

}  // namespace eng::ui
