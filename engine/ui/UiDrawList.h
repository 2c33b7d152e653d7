// What the UI draws in one frame, as a flat list of primitives in draw order: plain or textured quads,
// filled images and runs of glyphs of one colour. The UI system fills it from the canvases after layout;
// a drawer hands it to the renderer's sprite batch (UiSpriteDrawer). Keeping the list separate from the GL
// calls is what lets headless tests check what would be drawn.
//
// Items of objects that are only moved and scaled are stored in screen pixels (space -1), so they batch
// together; items of rotated or mirrored objects are stored in the object's local units with the index of
// their local-to-screen matrix in `spaces`.
#pragma once

#include "engine/render/ImageFill.h"
#include "engine/runtime/Handle.h"
#include "engine/ui/Affine2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextLayout.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <vector>

namespace eng {

class Texture;

struct UiDrawItem {
  enum class Kind : std::uint8_t { Quad, Filled, Glyphs };
  Kind kind = Kind::Quad;
  int space = -1;                      // -1: screen pixels; else index into UiDrawList::spaces
  glm::vec2 min{0.0f}, max{0.0f};      // bottom-left and top-right corners
  Texture* texture = nullptr;          // null: plain colour
  glm::vec2 uvMin{0.0f}, uvMax{1.0f};  // uvMin at the picture's top-left
  glm::vec4 colour{1.0f};              // straight alpha, canvas groups' alpha included
  ImageFill fill;                      // Filled only
  std::uint32_t firstGlyph = 0, glyphCount = 0;  // Glyphs only
  ObjectId source;                     // the object that drew it
};

// One glyph of a Glyphs item, in the item's space.
struct UiGlyph {
  glm::vec2 min{0.0f}, max{0.0f};
  glm::ivec2 atlasPos{0};
  glm::vec2 atlasSize{0.0f};
};

class UiDrawList {
 public:
  void Clear();
  // The local-to-screen map of the object whose items follow.
  void SetSpace(const Affine2D& toScreen);

  void AddQuad(const UiRect& local, Texture* texture, const glm::vec4& colour, glm::vec2 uvMin, glm::vec2 uvMax,
               ObjectId source);
  void AddFilled(const UiRect& local, Texture* texture, const glm::vec4& colour, const ImageFill& fill,
                 glm::vec2 uvMin, glm::vec2 uvMax, ObjectId source);
  // Glyphs laid out relative to `origin` (local units); their colours are multiplied by `tint`.
  void AddGlyphs(const std::vector<PlacedGlyph>& glyphs, glm::vec2 origin, const glm::vec4& tint, ObjectId source);

  const std::vector<UiDrawItem>& items() const { return items_; }
  const std::vector<UiGlyph>& glyphs() const { return glyphs_; }
  const std::vector<glm::mat4>& spaces() const { return spaces_; }

 private:
  glm::vec2 Map(glm::vec2 p) const { return screenSpace_ ? space_.Apply(p) : p; }
  void Push(UiDrawItem item, const UiRect& local);

  std::vector<UiDrawItem> items_;
  std::vector<UiGlyph> glyphs_;
  std::vector<glm::mat4> spaces_;
  Affine2D space_;
  bool screenSpace_ = true;
  int spaceIndex_ = -1;
};

}  // namespace eng
