/*
 * Turns one line of UTF-8 text into coverage masks with FreeType. Fit drives the work: it measures
 * the text at a fixed probe size, scales that result to the box, then sizes the masks and draws at
 * the final size. Measuring and drawing both walk the text through EachGlyph, so weight, outline
 * and pen steps agree between them. Both change the shared face and stroker even though they are
 * const, so two calls on one renderer must not overlap.
 */
#include "game/content/TextRenderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace game {
namespace {

std::vector<char32_t> DecodeUtf8(std::string_view s) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits give the number of continuation bytes: 0 none, 110 one, 1110 two,
    // 11110 three. Other patterns give -1.
    const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
      ++i;  // a stray or truncated byte sequence: skip the byte
      continue;
    }
    // The lead byte keeps its low 5, 4 or 3 bits and each later byte adds six: E4 B8 AD gives 0x4,
    // then 0x138, then 0x4E2D.
    char32_t cp = extra == 0 ? c : (c & (0x3f >> extra));
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

constexpr float k26_6 = 64.0f;

// Sets `face` to `size` pixels and `stroker` to the style's outline, then calls fn(glyph, slot, pen, stroked)
// for each outline glyph of `utf8`, emboldened as the style says, its pen position `pen` from `start` on in
// pixels; `stroked` when the style has an outline. fn owns the glyph.
template <class Fn>
void EachGlyph(FT_Face face, FT_Stroker stroker, std::string_view utf8, float size, const TextRenderer::Style& style,
               float start, Fn&& fn) {
  // FreeType takes 26.6 fixed point, and at 72 dpi a point is a pixel: size 100 becomes 6400, bold
  // 0.035 becomes 224 units and outline 0.07 becomes 448.
  FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(size * k26_6), 72, 72);
  const FT_Pos bold = static_cast<FT_Pos>(style.bold * size * k26_6);
  const FT_Fixed radius = static_cast<FT_Fixed>(style.outline * size * k26_6);
  FT_Stroker_Set(stroker, radius, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
  float pen = start;
  for (char32_t cp : DecodeUtf8(utf8)) {
    // Hinting would fit outlines to the pixel grid at each size; without it shapes scale evenly,
    // which Fit relies on. A character that fails to load is dropped without moving the pen.
    if (FT_Load_Char(face, cp, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0) continue;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) continue;
    // Thickened in the slot before FT_Get_Glyph copies it, so the copy carries the weight. The
    // advance stays as it was, hence the `+ bold` in the pen step.
    FT_Outline_EmboldenXY(&slot->outline, bold, bold);
    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(slot, &glyph) != 0) continue;
    fn(glyph, slot, pen, radius > 0);
    // At size 100 with the default style, an advance of 6400 moves the pen by 6624 / 64 - 3 =
    // 100.5 pixels.
    pen += (slot->advance.x + bold) / k26_6 + style.tracking * size;
  }
}

}  // namespace

TextRenderer::TextRenderer(const std::filesystem::path& fontPath) {
  if (FT_Init_FreeType(&library_) != 0) throw std::runtime_error("content: FreeType failed to start");
  if (FT_New_Face(library_, fontPath.c_str(), 0, &face_) != 0) {
    // A throwing constructor never reaches the destructor, so the library is released by hand.
    FT_Done_FreeType(library_);
    throw std::runtime_error("content: cannot open the font '" + fontPath.string() +
                             "' (set the font path to a TrueType/OpenType file, e.g. the wqy-microhei.ttc "
                             "of fonts-wqy-microhei)");
  }
  FT_Stroker_New(library_, &stroker_);
}

TextRenderer::~TextRenderer() {
  // The stroker and the face belong to the library, so they go before it.
  if (stroker_ != nullptr) FT_Stroker_Done(stroker_);
  if (face_ != nullptr) FT_Done_Face(face_);
  if (library_ != nullptr) FT_Done_FreeType(library_);
}

TextRenderer::Box TextRenderer::Measure(std::string_view utf8, float size, const Style& style) const {
  // Starts inside out, so the first glyph with ink replaces all four bounds.
  Box box{1e9f, 1e9f, -1e9f, -1e9f, true};
  EachGlyph(face_, stroker_, utf8, size, style, 0.0f, [&](FT_Glyph glyph, FT_GlyphSlot slot, float pen, bool stroked) {
    // Swaps the glyph for its outer border and frees the old one, so the box includes the outline.
    if (stroked) FT_Glyph_StrokeBorder(&glyph, stroker_, 0, 1);
    FT_BBox cb;
    FT_Glyph_Get_CBox(glyph, FT_GLYPH_BBOX_SUBPIXELS, &cb);
    FT_Done_Glyph(glyph);
    // A space has no points: it moves the pen but must not stretch the ink box.
    if (slot->outline.n_points > 0) {
      box.x0 = std::min(box.x0, pen + cb.xMin / k26_6);
      box.x1 = std::max(box.x1, pen + cb.xMax / k26_6);
      box.y0 = std::min(box.y0, cb.yMin / k26_6);
      box.y1 = std::max(box.y1, cb.yMax / k26_6);
      box.empty = false;
    }
  });
  return box;
}

void TextRenderer::Draw(std::string_view utf8, float size, const Style& style, float penX, float baseline,
                        Mask& fill, Mask* outline) const {
  // Blits a rendered glyph whose pen sits at (pen, baseline) in canvas pixels, keeping the maximum.
  auto blit = [](FT_Glyph glyph, float pen, float base, Mask& into) {
    // Whole pixels place the bitmap and the fraction goes into rendering, with y negated because
    // FreeType's y points up: pen 12.25 and base 30.5 give origin (16, -32).
    const float ix = std::floor(pen), iy = std::floor(base);
    FT_Vector origin{static_cast<FT_Pos>((pen - ix) * k26_6), static_cast<FT_Pos>(-(base - iy) * k26_6)};
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, &origin, 1) != 0) {
      // On failure the glyph was not replaced and is still ours to free.
      FT_Done_Glyph(glyph);
      return;
    }
    auto* bg = reinterpret_cast<FT_BitmapGlyph>(glyph);
    const FT_Bitmap& bm = bg->bitmap;
    const int left = static_cast<int>(ix) + bg->left - into.originX;
    const int top = static_cast<int>(iy) - bg->top - into.originY;
    for (unsigned row = 0; row < bm.rows; ++row) {
      const int y = top + static_cast<int>(row);
      if (y < 0 || y >= into.height) continue;
      for (unsigned col = 0; col < bm.width; ++col) {
        const int x = left + static_cast<int>(col);
        if (x < 0 || x >= into.width) continue;
        const float v = bm.buffer[row * static_cast<unsigned>(bm.pitch) + col] / 255.0f;
        float& d = into.Ref(x, y);
        // The maximum keeps overlapping glyphs from adding up beyond full coverage.
        d = std::max(d, v);
      }
    }
    FT_Done_Glyph(glyph);
  };

  EachGlyph(face_, stroker_, utf8, size, style, penX, [&](FT_Glyph glyph, FT_GlyphSlot, float pen, bool stroked) {
    if (outline != nullptr && stroked) {
      FT_Glyph ring = nullptr;
      // Stroking consumes its glyph, so the ring is made from a copy and the original is left for
      // the fill.
      if (FT_Glyph_Copy(glyph, &ring) == 0) {
        if (FT_Glyph_StrokeBorder(&ring, stroker_, 0, 1) == 0) {
          blit(ring, pen, baseline, *outline);
        } else {
          FT_Done_Glyph(ring);
        }
      }
    }
    blit(glyph, pen, baseline, fill);
  });
  if (outline != nullptr) {
    // The border ring starts at the glyph edge; together with the glyph it is the outlined shape.
    for (int y = 0; y < fill.height; ++y)
      for (int x = 0; x < fill.width; ++x) {
        // Reads both masks at the same index, so they must share size and origin; Fit ensures this
        // by copying one from the other.
        float& o = outline->Ref(x, y);
        o = std::max(o, fill.At(x, y));
      }
  }
}

// Bold, outline and tracking are fractions of the size, so one measurement at 100 pixels scales to
// any other. A 200 x 80 probe in a 50 x 40 box gives min(0.25, 0.5), so size 25. Text without ink,
// or a box without area, returns a default Text with pixelSize 0.
TextRenderer::Text TextRenderer::Fit(std::string_view utf8, float cx, float cy, float maxW, float maxH,
                                     const Style& style) const {
  Text text;
  constexpr float kProbe = 100.0f;
  const Box probe = Measure(utf8, kProbe, style);
  if (probe.empty || maxW <= 0 || maxH <= 0) return text;
  const float scale = std::min(maxW / (probe.x1 - probe.x0), maxH / (probe.y1 - probe.y0));
  float size = kProbe * scale;
  if (style.maxPixelSize > 0) size = std::min(size, style.maxPixelSize);
  const float k = size / kProbe;
  const Box b{probe.x0 * k, probe.y0 * k, probe.x1 * k, probe.y1 * k, false};
  const float penX = cx - (b.x0 + b.x1) * 0.5f;
  // The box is y up and the canvas y down, hence the plus: with y0 = -4, y1 = 16 and cy = 50 the
  // baseline is 56 and the ink spans 40 to 60.
  const float baseline = cy + (b.y0 + b.y1) * 0.5f;
  // Mask bounds: the ink box in canvas pixels, plus a pixel of slack and the requested padding.
  const int pad = style.pad + 2;
  const int x0 = static_cast<int>(std::floor(penX + b.x0)) - pad;
  const int y0 = static_cast<int>(std::floor(baseline - b.y1)) - pad;
  const int x1 = static_cast<int>(std::ceil(penX + b.x1)) + pad;
  const int y1 = static_cast<int>(std::ceil(baseline - b.y0)) + pad;
  text.fill = Mask(x1 - x0, y1 - y0);
  text.fill.originX = x0;
  text.fill.originY = y0;
  text.pixelSize = size;
  if (style.outline > 0) {
    // Copied before drawing, so the outline mask gets the same size and origin.
    text.outline = text.fill;
    Draw(utf8, size, style, penX, baseline, text.fill, &text.outline);
  } else {
    Draw(utf8, size, style, penX, baseline, text.fill, nullptr);
  }
  return text;
}

}  // namespace game
