// Hands a UiDrawList to the renderer's sprite batch: quads and filled images as they are, glyph runs as
// laid-out texts of one colour (texture coordinates taken now from the atlas's current size). Items of
// rotated objects are drawn in their own space, which costs a batch flush each; everything else batches.
#pragma once

#include "engine/render/GlyphAtlas.h"
#include "engine/ui/UiDrawList.h"

#include <glm/vec2.hpp>

namespace eng {

class SpriteBatch;

class UiSpriteDrawer {
 public:
  // The batch must be begun in screen pixels of `screenSize`; it is left that way.
  void Draw(const UiDrawList& list, SpriteBatch& batch, GlyphAtlas& atlas, glm::ivec2 screenSize);

 private:
  TextLayout scratch_;
};

}  // namespace eng
