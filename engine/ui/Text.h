// A UI text: rich-text markup (RichText.h), a font size in canvas units, nine-way alignment, wrapping at
// the rectangle's width (CJK per character), line spacing, optional truncation and best fit. Drawn in the
// CJK font of the UI system's glyph atlas. The layout is redone only when the text, a setting or the
// rectangle's size changed.
#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/RichTextLayout.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Text final : public Graphic {
 public:
  Text() { color = {0.196f, 0.196f, 0.196f, 1.0f}; }

  std::string text;
  float fontSize = 40.0f;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;        // wrap at the rectangle's width (else lines run past it)
  bool truncate = false;   // drop lines below the rectangle (else they overflow it)
  float lineSpacing = 1.0f;
  bool richText = true;
  bool bold = false;       // every glyph bold, as inside <b> (titles and button labels whatever text they get)
  bool bestFit = false;    // the largest size in [bestFitMinSize, bestFitMaxSize] that fits
  int bestFitMinSize = 10;
  int bestFitMaxSize = 40;

  // Runs on every rebuild of the glyphs with the laid-out list, which it may change: effects such as
  // shadows and outlines add shifted copies in their colour before the originals (later glyphs draw on
  // top). Offsets are canvas units; the font size is in `layout.fontSize`. Call SetDirty when the
  // effect's own settings change.
  std::function<void(RichTextLayout& layout)> meshModifier;
  void SetDirty() { cached_ = false; }

  void SetText(std::string_view s) { text.assign(s); }
  // The text without its markup (what a report of the screen lists).
  std::string PlainText() const;
  // The laid-out text for the current settings and rectangle; null when the UI has no font.
  const RichTextLayout* Layout();
  // Size the text takes at its settings (wrapped at the current width when wrap is on).
  glm::vec2 PreferredSize();

  void Populate(UiDrawList& list, UiSystem& ui, float alpha) override;

 private:
  const RichTextLayout* LayoutIn(GlyphAtlas* atlas);
  TextLayoutSettings Settings() const;
  bool SameAsCached(const TextLayoutSettings& s, const GlyphAtlas* atlas) const;

  RichTextLayout layout_;
  std::string cachedText_;
  TextLayoutSettings cachedSettings_;
  const GlyphAtlas* cachedAtlas_ = nullptr;  // glyph positions belong to one atlas
  bool cached_ = false;
};

}  // namespace eng
