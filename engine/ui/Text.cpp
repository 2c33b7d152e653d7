/*
 * Connects a text component to the layout code: its fields and rectangle size become layout
 * settings, and the resulting glyphs are cached until one of those inputs or the atlas differs.
 * Drawing and Layout share that cache through LayoutIn, while PreferredSize measures afresh and
 * leaves it alone. Colour is split, with RGB baked into the glyphs and alpha applied at draw time,
 * so fading does not cause a new layout.
 */
#include "engine/ui/Text.h"

#include "engine/runtime/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"

namespace eng {

std::string Text::PlainText() const { return richText ? RichText::Strip(text) : text; }

TextLayoutSettings Text::Settings() const {
  TextLayoutSettings s;
  s.fontSize = fontSize;
  // Markup colours replace the text's colour; its alpha (and the groups' and the button's) multiply at draw.
  s.colour = glm::vec4(glm::vec3(color), 1.0f);
  s.alignment = alignment;
  s.rectSize = rectTransform().size();
  s.wrap = wrap;
  s.truncate = truncate;
  s.lineSpacing = lineSpacing;
  s.richText = richText;
  s.bold = bold;
  s.bestFit = bestFit;
  s.minSize = bestFitMinSize;
  s.maxSize = bestFitMaxSize;
  return s;
}

// The mesh modifier is not compared, so replacing it takes effect only after SetDirty or another
// change. A new layout setting must be added here, or changing it would leave stale glyphs.
bool Text::SameAsCached(const TextLayoutSettings& s, const GlyphAtlas* atlas) const {
  const TextLayoutSettings& c = cachedSettings_;
  return cached_ && cachedAtlas_ == atlas && cachedText_ == text && c.colour == s.colour && c.fontSize == s.fontSize && c.alignment == s.alignment &&
         c.rectSize == s.rectSize && c.wrap == s.wrap && c.truncate == s.truncate &&
         c.lineSpacing == s.lineSpacing && c.richText == s.richText && c.bold == s.bold && c.bestFit == s.bestFit &&
         c.minSize == s.minSize && c.maxSize == s.maxSize;
}

const RichTextLayout* Text::Layout() { return LayoutIn(UiSystem::Of(world()).Atlas()); }

const RichTextLayout* Text::LayoutIn(GlyphAtlas* atlas) {
  if (!atlas) return nullptr;
  const TextLayoutSettings s = Settings();
  if (!SameAsCached(s, atlas)) {
    layout_ = RichTextLayout::Build(text, s, *atlas);
    // The modifier edits the fresh layout before it is cached, so its effects are applied once per
    // rebuild and do not pile up from frame to frame.
    if (meshModifier) meshModifier(layout_);
    cachedText_ = text;
    cachedSettings_ = s;
    cachedAtlas_ = atlas;
    cached_ = true;
  }
  return &layout_;
}

glm::vec2 Text::PreferredSize() {
  GlyphAtlas* atlas = UiSystem::Of(world()).Atlas();
  if (!atlas) return glm::vec2(0.0f);
  TextLayoutSettings s = Settings();
  // Best fit would shrink the text to the current rectangle, and the result would no longer be the
  // size the text wants.
  s.bestFit = false;
  if (!wrap) s.rectSize.x = 0.0f;
  return RichTextLayout::Measure(text, s, *atlas);
}

void Text::Populate(UiDrawList& list, UiSystem& ui, float alpha) {
  glm::vec4 multiply = tint();
  multiply.a *= color.a * alpha;
  // Returning here also spares an invisible text the cost of a layout.
  if (multiply.a <= 0.0f || text.empty()) return;
  const RichTextLayout* l = LayoutIn(ui.Atlas());
  if (!l) return;
  list.AddGlyphs(l->glyphs, rectTransform().rect().min, multiply, gameObject().id());
}

}  // namespace eng
