/*
 * Hooks into a text's mesh step and replaces its glyph list with a longer one that holds
 * recoloured, shifted copies ahead of the originals. OnEnable installs the callback, ModifyMesh
 * does the copying when it is called, and both OnDisable and OnDestroy remove it.
 */
#include "game/app/TextOutline.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/ui/Text.h"
#include "game/app/ListPool.h"

namespace game {

eng::Text* TextOutline::FindText() {
  if (!m_Text) m_Text = eng::Ref<eng::Text>(gameObject().GetComponent<eng::Text>());
  return m_Text.Get();
}

void TextOutline::OnEnable() {
  eng::Text* text = FindText();
  if (!text) return;
  // The callback holds a Ref and not a plain pointer, so a call after the component is gone does
  // nothing.
  text->meshModifier = [self = eng::Ref<TextOutline>(this)](eng::RichTextLayout& layout) {
    if (const TextOutline* outline = self.Get()) outline->ModifyMesh(layout);
  };
  text->SetDirty();
}

void TextOutline::Detach() {
  if (eng::Text* text = m_Text.Get()) {
    text->meshModifier = nullptr;
    text->SetDirty();
  }
}

void TextOutline::OnDisable() { Detach(); }
void TextOutline::OnDestroy() { Detach(); }

void TextOutline::ApplyShadow(std::vector<eng::PlacedGlyph>& glyphs, std::size_t start, std::size_t end, float x,
                              float y) const {
  for (std::size_t i = start; i < end; ++i) {
    glyphs.push_back(glyphs[i]);
    // Taken after push_back, which may move the list's memory.
    eng::PlacedGlyph& g = glyphs[i];
    g.min += glm::vec2(x, y);
    g.max += glm::vec2(x, y);
    glm::vec4 c = effectColor;
    if (useGraphicAlpha) c.a *= g.colour.a;
    g.colour = c;
  }
}

void TextOutline::ModifyMesh(eng::RichTextLayout& layout) const {
  std::vector<eng::PlacedGlyph>& glyphs = *ListPool<eng::PlacedGlyph>::Get();
  glyphs = layout.glyphs;
  // For 20 glyphs and two positions this is 200: the zero position grows the list to 100, the
  // shifted one, with its extra middle copy, to 200.
  glyphs.reserve(layout.glyphs.size() * shadowPosList.size() * 5);
  const float dx = effectDistance.x, dy = effectDistance.y;
  std::size_t a = 0;
  for (const glm::vec2& p : shadowPosList) {
    std::size_t c0 = glyphs.size();
    const glm::vec2 shift = p * (layout.fontSize * 0.02f);
    const float x = shift.x, y = shift.y;
    if (p != glm::vec2(0.0f)) {
      ApplyShadow(glyphs, a, glyphs.size(), x, y);
      a = c0;
      c0 = glyphs.size();
    }
    ApplyShadow(glyphs, a, glyphs.size(), x + dx, y + dy);
    const std::size_t c1 = glyphs.size();
    ApplyShadow(glyphs, c0, glyphs.size(), x + dx, y - dy);
    const std::size_t c2 = glyphs.size();
    ApplyShadow(glyphs, c1, glyphs.size(), x - dx, y + dy);
    // Set before the last copy, so it marks the untouched glyphs which that call appends; the next
    // position starts from them.
    a = glyphs.size();
    ApplyShadow(glyphs, c2, glyphs.size(), x - dx, y - dy);
  }
  // The text keeps the new list; the pool keeps the old one's memory for the next rebuild.
  layout.glyphs.swap(glyphs);
  ListPool<eng::PlacedGlyph>::Release(&glyphs);
}

}  // namespace game
