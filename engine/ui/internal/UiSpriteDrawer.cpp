/*
 * Walks the draw list in order and turns each item into a sprite batch call, restarting the batch
 * whenever the item's coordinate space differs from the previous one's. Order is kept because
 * later items must cover earlier ones.
 */
#include "engine/ui/internal/UiSpriteDrawer.h"

#include "engine/render/internal/SpriteBatch.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace eng {

void UiSpriteDrawer::Draw(const UiDrawList& list, SpriteBatch& batch, GlyphAtlas& atlas, glm::ivec2 screenSize) {
  // At least 1 on each axis, since a zero-sized screen would make the projection divide by zero.
  const glm::mat4 ortho = glm::ortho(0.0f, static_cast<float>(std::max(screenSize.x, 1)), 0.0f,
                                     static_cast<float>(std::max(screenSize.y, 1)), -1.0f, 1.0f);
  const glm::vec2 atlasInv = 1.0f / glm::vec2(atlas.AtlasSize());
  // -1 means screen pixels, the state the batch arrives in, so a list without rotated items causes
  // no flush here.
  int space = -1;
  for (const UiDrawItem& item : list.items()) {
    if (item.space != space) {
      batch.End();
      if (item.space < 0) batch.Begin(screenSize); else batch.Begin(ortho * list.spaces()[item.space]);
      space = item.space;
    }
    switch (item.kind) {
      case UiDrawItem::Kind::Quad:
        batch.DrawImage(item.min, item.max, item.texture, item.colour, item.uvMin, item.uvMax);
        break;
      case UiDrawItem::Kind::Filled:
        batch.DrawImageFilled(item.min, item.max, item.texture, item.colour, item.fill, item.uvMin, item.uvMax);
        break;
      case UiDrawItem::Kind::Glyphs: {
        scratch_.quads.clear();
        for (std::uint32_t i = 0; i < item.glyphCount; ++i) {
          const UiGlyph& g = list.glyphs()[item.firstGlyph + i];
          GlyphQuad q;
          q.min = g.min;
          q.max = g.max;
          // Atlas pixels become fractions of its size: x 256 in an atlas 1024 wide gives 0.25.
          q.uvMin = glm::vec2(g.atlasPos) * atlasInv;
          q.uvMax = (glm::vec2(g.atlasPos) + g.atlasSize) * atlasInv;
          scratch_.quads.push_back(q);
        }
        batch.DrawLayout(atlas, scratch_, {0.0f, 0.0f}, item.colour);
        break;
      }
    }
  }
  if (space != -1) {
    batch.End();
    batch.Begin(screenSize);
  }
}

}  // namespace eng
