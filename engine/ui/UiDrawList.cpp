/*
 * Records primitives in the order they are added. SetSpace fixes how the corners that follow are
 * stored, either mapped to screen pixels at once or kept in local units beside the index of a
 * matrix. The Add functions read that state, so it has to be set before an object's items are
 * added.
 */
#include "engine/ui/UiDrawList.h"

#include <glm/common.hpp>

namespace eng {

void UiDrawList::Clear() {
  items_.clear();
  glyphs_.clear();
  spaces_.clear();
  space_ = Affine2D();
  screenSpace_ = true;
  spaceIndex_ = -1;
}

void UiDrawList::SetSpace(const Affine2D& toScreen) {
  space_ = toScreen;
  screenSpace_ = toScreen.AxisAligned();
  if (screenSpace_) {
    spaceIndex_ = -1;
  } else {
    // Items added until the next SetSpace share this one matrix.
    spaces_.push_back(toScreen.ToMat4());
    spaceIndex_ = static_cast<int>(spaces_.size()) - 1;
  }
}

void UiDrawList::Push(UiDrawItem item, const UiRect& local) {
  item.space = spaceIndex_;
  // Two corners are enough: an axis-aligned map keeps a rectangle a rectangle, and any other map
  // is left to the matrix.
  item.min = Map(local.min);
  item.max = Map(local.max);
  items_.push_back(item);
}

void UiDrawList::AddQuad(const UiRect& local, Texture* texture, const glm::vec4& colour, glm::vec2 uvMin,
                         glm::vec2 uvMax, ObjectId source) {
  UiDrawItem item;
  item.kind = UiDrawItem::Kind::Quad;
  item.texture = texture;
  item.colour = colour;
  item.uvMin = uvMin;
  item.uvMax = uvMax;
  item.source = source;
  Push(item, local);
}

void UiDrawList::AddFilled(const UiRect& local, Texture* texture, const glm::vec4& colour, const ImageFill& fill,
                           glm::vec2 uvMin, glm::vec2 uvMax, ObjectId source) {
  UiDrawItem item;
  item.kind = UiDrawItem::Kind::Filled;
  item.texture = texture;
  item.colour = colour;
  item.fill = fill;
  item.uvMin = uvMin;
  item.uvMax = uvMax;
  item.source = source;
  Push(item, local);
}

void UiDrawList::AddGlyphs(const std::vector<PlacedGlyph>& glyphs, glm::vec2 origin, const glm::vec4& tint,
                           ObjectId source) {
  UiDrawItem* run = nullptr;
  for (const PlacedGlyph& g : glyphs) {
    const glm::vec4 colour = g.colour * tint;
    // A change of colour starts a new run: red, red, white in an empty list gives items with
    // firstGlyph 0 and 2.
    if (!run || run->colour != colour) {
      UiDrawItem item;
      item.kind = UiDrawItem::Kind::Glyphs;
      item.space = spaceIndex_;
      item.colour = colour;
      item.firstGlyph = static_cast<std::uint32_t>(glyphs_.size());
      item.source = source;
      items_.push_back(item);
      // Stays valid while the run grows, since only the start of another run adds to items_ here.
      run = &items_.back();
    }
    UiGlyph ug;
    ug.min = Map(origin + g.min);
    ug.max = Map(origin + g.max);
    ug.atlasPos = g.atlasPos;
    ug.atlasSize = g.atlasSize;
    glyphs_.push_back(ug);
    ++run->glyphCount;
    // The first glyph sets the bounds; merging it with the item's initial zeros would stretch them
    // to the origin.
    run->min = run->glyphCount == 1 ? ug.min : glm::min(run->min, ug.min);
    run->max = run->glyphCount == 1 ? ug.max : glm::max(run->max, ug.max);
  }
}

}  // namespace eng
