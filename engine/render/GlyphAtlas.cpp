/*
 * Turns characters into distance-field pictures packed in a square byte buffer, and text into
 * quads that point at them. Layout asks Glyph for each character; on a miss Glyph runs Rasterise,
 * which takes a place from Reserve, and Reserve calls Grow when the buffer is full. That path
 * touches only CPU memory and sets dirty_; GlTexture copies the buffer to the GPU, so call it
 * after the layouts whose glyphs are to be drawn. Texture coordinates are fractions of the buffer
 * size at layout time, so they no longer fit once a later glyph has made it grow.
 */
#include "engine/render/GlyphAtlas.h"

#include <GLES3/gl3.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/render/GraphicsContext.h"

namespace eng {

namespace {

constexpr int kMaxAtlasSize = 4096;

FT_Library Lib(void* p) { return static_cast<FT_Library>(p); }
FT_Face Face(void* p) { return static_cast<FT_Face>(p); }

}  // namespace

std::unique_ptr<GlyphAtlas> GlyphAtlas::Open(const FontSettings& settings, std::string* error) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(settings.path, ec)) {
    *error = "font file not found: " + settings.path;
    return nullptr;
  }
  // Created before FreeType starts, and each handle is stored as soon as it exists, so the
  // destructor releases them on the early returns below.
  std::unique_ptr<GlyphAtlas> atlas(new GlyphAtlas());
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) {
    *error = "FreeType could not start";
    return nullptr;
  }
  atlas->library_ = library;
  FT_Face face = nullptr;
  if (FT_New_Face(library, settings.path.c_str(), settings.faceIndex, &face) != 0) {
    *error = "not a readable font: " + settings.path;
    return nullptr;
  }
  atlas->face_ = face;
  if (FT_Set_Pixel_Sizes(face, 0, kBaseSize) != 0) {
    *error = "font has no scalable outlines: " + settings.path;
    return nullptr;
  }
  // FreeType metrics are 26.6 fixed point, 64 units to the pixel: 2880 becomes 45.0.
  atlas->ascender_ = static_cast<float>(face->size->metrics.ascender) / 64.0f;
  atlas->descender_ = static_cast<float>(face->size->metrics.descender) / 64.0f;
  atlas->lineHeight_ = static_cast<float>(face->size->metrics.height) / 64.0f;
  atlas->pixels_.assign(static_cast<std::size_t>(atlas->atlasSize_) * atlas->atlasSize_, 0);
  return atlas;
}

GlyphAtlas::~GlyphAtlas() {
  // The name is deleted only while the context it was made in is still the live one; in another
  // context the same number could be a different texture.
  if (glTexture_ != 0 && epoch_ == GraphicsContext::CurrentEpoch()) glDeleteTextures(1, &glTexture_);
  // The face goes before its library, because FT_Done_FreeType also destroys the faces still open.
  if (face_ != nullptr) FT_Done_Face(Face(face_));
  if (library_ != nullptr) FT_Done_FreeType(Lib(library_));
}

const GlyphInfo& GlyphAtlas::Glyph(char32_t codepoint) {
  auto it = glyphs_.find(codepoint);
  if (it != glyphs_.end()) return it->second;
  // The entry is stored even if Rasterise fails, so a bad glyph is tried and logged once and
  // afterwards returns its invisible entry. References into the map survive later insertions.
  GlyphInfo info;
  Rasterise(codepoint, &info);
  return glyphs_.emplace(codepoint, info).first->second;
}

namespace {

// Squared distance transform of one row or column (Felzenszwalb & Huttenlocher): f holds squared
// distances to seed points on input (0 on a seed, "infinite" elsewhere) and exact squared distances on
// output. `d`, `v` and `z` are scratch of at least n, n and n + 1 entries.
void DistanceTransform1D(float* f, int n, int stride, std::vector<float>& d, std::vector<int>& v,
                         std::vector<float>& z) {
  constexpr float kInf = 1e20f;
  for (int q = 0; q < n; ++q) d[static_cast<std::size_t>(q)] = f[static_cast<std::ptrdiff_t>(q) * stride];
  // With seeds at 0 and 4 this gives (16 - 0) / 8 = 2, the midpoint. q and r must differ.
  auto meet = [&](int q, int r) {  // where the parabolas rooted at q and r intersect
    return ((d[static_cast<std::size_t>(q)] + static_cast<float>(q * q)) -
            (d[static_cast<std::size_t>(r)] + static_cast<float>(r * r))) /
           static_cast<float>(2 * (q - r));
  };
  // v[0..k] holds the roots of the parabolas that form the lower envelope so far, left to right;
  // the one at v[i] is lowest between z[i] and z[i + 1].
  int k = 0;
  v[0] = 0;
  z[0] = -kInf;
  z[1] = kInf;
  for (int q = 1; q < n; ++q) {
    float s = meet(q, v[static_cast<std::size_t>(k)]);
    // A new parabola that crosses the last one at or before that one's start hides it completely,
    // so the last one is dropped and the crossing taken again with its predecessor.
    while (k > 0 && s <= z[static_cast<std::size_t>(k)]) {
      --k;
      s = meet(q, v[static_cast<std::size_t>(k)]);
    }
    ++k;
    v[static_cast<std::size_t>(k)] = q;
    z[static_cast<std::size_t>(k)] = s;
    z[static_cast<std::size_t>(k) + 1] = kInf;
  }
  k = 0;
  // Reads the envelope back. q only rises, so k never has to step back, and the kInf after the
  // last entry ends the search. With seeds at 0 and 4, q = 3 lies past the boundary 2, picks root
  // 4 and gets 1.
  for (int q = 0; q < n; ++q) {
    while (z[static_cast<std::size_t>(k) + 1] < static_cast<float>(q)) ++k;
    const int r = v[static_cast<std::size_t>(k)];
    f[static_cast<std::ptrdiff_t>(q) * stride] = static_cast<float>((q - r) * (q - r)) + d[static_cast<std::size_t>(r)];
  }
}

// Squared distances add up per axis, so a column pass followed by a row pass is enough: a seed 3
// across and 4 down leaves 16 after the columns and 9 + 16 = 25 after the rows.
void DistanceTransform2D(std::vector<float>& grid, int w, int h) {
  const int n = std::max(w, h);
  std::vector<float> d(static_cast<std::size_t>(n));
  std::vector<int> v(static_cast<std::size_t>(n));
  std::vector<float> z(static_cast<std::size_t>(n) + 1);
  for (int x = 0; x < w; ++x) DistanceTransform1D(&grid[static_cast<std::size_t>(x)], h, w, d, v, z);
  for (int y = 0; y < h; ++y) DistanceTransform1D(&grid[static_cast<std::size_t>(y) * w], w, 1, d, v, z);
}

}  // namespace

// On failure info->valid stays false, but the advance may already be set, so the text after the
// glyph keeps its place.
bool GlyphAtlas::Rasterise(char32_t codepoint, GlyphInfo* info) {
  FT_Face face = Face(face_);
  const FT_UInt index = FT_Get_Char_Index(face, codepoint);  // 0: the missing-glyph box
  // Embedded bitmaps are refused because the code below needs an outline to count points in and
  // render.
  if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return false;
  info->advance = static_cast<float>(face->glyph->advance.x) / 64.0f;
  if (face->glyph->outline.n_points == 0) return true;  // space-like: advance only
  // Anti-aliased coverage first, then the distance field from it. (FreeType's own SDF renderer gives the
  // same picture but takes milliseconds per CJK glyph; this takes a few microseconds.)
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
    spdlog::warn("render: glyph U+{:04X} could not be rasterised", static_cast<unsigned>(codepoint));
    return false;
  }
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  const int bw = static_cast<int>(bitmap.width);
  const int bh = static_cast<int>(bitmap.rows);
  if (bw <= 0 || bh <= 0) return true;
  // The margin leaves room for the field to fade out: a bitmap 20 wide becomes 32 with kSpread 6.
  const int w = bw + 2 * kSpread;
  const int h = bh + 2 * kSpread;
  constexpr float kInf = 1e20f;
  std::vector<float> outside(static_cast<std::size_t>(w) * h, kInf);  // squared distance to ink
  std::vector<float> inside(static_cast<std::size_t>(w) * h, 0.0f);   // squared distance to blank
  for (int y = 0; y < bh; ++y) {
    // Rows are pitch bytes apart, which can be more than bw.
    const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
    for (int x = 0; x < bw; ++x) {
      const float a = static_cast<float>(row[x]) / 255.0f;
      const std::size_t i = static_cast<std::size_t>(y + kSpread) * w + static_cast<std::size_t>(x + kSpread);
      if (a >= 1.0f) {
        outside[i] = 0.0f;
        inside[i] = kInf;
      } else if (a > 0.0f) {
        // Partly covered: the outline crosses this pixel about (0.5 − a) from its centre.
        const float o = std::max(0.0f, 0.5f - a), n = std::max(0.0f, a - 0.5f);
        // Coverage 0.75 gives o = 0 and n = 0.25, so the final distance is -0.25, just inside the
        // outline.
        outside[i] = o * o;
        inside[i] = n * n;
      }
    }
  }
  DistanceTransform2D(outside, w, h);
  DistanceTransform2D(inside, w, h);
  glm::ivec2 pos;
  if (!Reserve(w, h, &pos)) {
    spdlog::error("render: glyph atlas is full ({} glyphs); U+{:04X} is not shown", glyphs_.size(),
                  static_cast<unsigned>(codepoint));
    return false;
  }
  for (int y = 0; y < h; ++y) {
    // Taken after Reserve, since Grow replaces the pixel buffer and may change the row length.
    std::uint8_t* dst = &pixels_[static_cast<std::size_t>(pos.y + y) * atlasSize_ + pos.x];
    for (int x = 0; x < w; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * w + x;
      const float distance = std::sqrt(outside[i]) - std::sqrt(inside[i]);  // > 0 outside the outline
      // Maps -kSpread..kSpread to 1..0 with the outline at 0.5: 3 pixels outside gives 0.5 - 3 /
      // 12 = 0.25, stored as 64.
      const float value = std::clamp(0.5f - distance / (2.0f * kSpread), 0.0f, 1.0f);
      dst[x] = static_cast<std::uint8_t>(std::lround(value * 255.0f));
    }
  }
  info->valid = true;
  info->size = {static_cast<float>(w), static_cast<float>(h)};
  // bitmap_top is measured up from the baseline to the top row, so the padded bottom is top +
  // margin - height: 35 + 6 - 52 = -11.
  info->offset = {static_cast<float>(face->glyph->bitmap_left - kSpread),
                  static_cast<float>(face->glyph->bitmap_top + kSpread - h)};
  info->atlasPos = pos;
  dirty_ = true;
  return true;
}

// Packs pictures left to right on shelves as high as their tallest picture, with one pixel between
// neighbours so that linear filtering does not mix them. After a shelf at y = 1 of height 40 the
// next starts at 42.
bool GlyphAtlas::Reserve(int w, int h, glm::ivec2* pos) {
  for (;;) {
    if (shelfPos_.x + w + 1 > atlasSize_) {  // next shelf
      shelfPos_ = {1, shelfPos_.y + shelfHeight_ + 1};
      shelfHeight_ = 0;
    }
    // Both directions are tested, as a picture wider than the whole atlas would not fit on a fresh
    // shelf either. After Grow the loop tests again with the new size.
    if (shelfPos_.y + h + 1 <= atlasSize_ && w + 2 <= atlasSize_) break;
    if (!Grow()) return false;
  }
  *pos = shelfPos_;
  shelfPos_.x += w + 1;
  shelfHeight_ = std::max(shelfHeight_, h);
  return true;
}

bool GlyphAtlas::Grow() {
  if (atlasSize_ >= kMaxAtlasSize) return false;
  const int bigger = atlasSize_ * 2;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(bigger) * bigger, 0);
  // Copied row by row because the row length doubles; the old picture ends up in the top-left
  // quarter.
  for (int y = 0; y < atlasSize_; ++y) {
    std::memcpy(&pixels[static_cast<std::size_t>(y) * bigger], &pixels_[static_cast<std::size_t>(y) * atlasSize_],
                static_cast<std::size_t>(atlasSize_));
  }
  pixels_.swap(pixels);
  // Glyph positions are in pixels, so they stay valid; the shelf just gets wider.
  atlasSize_ = bigger;
  dirty_ = true;
  return true;
}

TextLayout GlyphAtlas::Layout(std::string_view utf8, float pixelSize, TextAlign align, float lineSpacing) {
  TextLayout layout;
  const float scale = pixelSize / static_cast<float>(kBaseSize);
  layout.lineHeight = lineHeight_ * scale * lineSpacing;
  layout.ascent = ascender_ * scale;
  const std::u32string text = DecodeUtf8(utf8);
  // Index of the first quad of each line, needed later to shift whole lines.
  std::vector<std::size_t> lineStarts{0};
  float penX = 0.0f;
  float penY = 0.0f;
  for (char32_t c : text) {
    if (c == U'\n') {
      layout.lineWidths.push_back(penX);
      lineStarts.push_back(layout.quads.size());
      penX = 0.0f;
      penY -= layout.lineHeight;
      continue;
    }
    // Skipped so that "\r\n" counts as one line break.
    if (c == U'\r') continue;
    const GlyphInfo& g = Glyph(c);
    if (g.valid) {
      GlyphQuad q;
      q.codepoint = c;
      q.min = {penX + g.offset.x * scale, penY + g.offset.y * scale};
      q.max = q.min + g.size * scale;
      layout.quads.push_back(q);
    }
    penX += g.advance * scale;
  }
  // The last line has no newline to close it. This also gives empty text one line of width 0, so
  // max_element below has an entry to find.
  layout.lineWidths.push_back(penX);
  // Texture coordinates last: the atlas may have grown while new glyphs were added.
  const float atlasInv = 1.0f / static_cast<float>(atlasSize_);
  for (GlyphQuad& q : layout.quads) {
    const GlyphInfo& g = glyphs_[q.codepoint];
    q.uvMin = glm::vec2(g.atlasPos) * atlasInv;
    q.uvMax = (glm::vec2(g.atlasPos) + g.size) * atlasInv;
  }
  const float widest = *std::max_element(layout.lineWidths.begin(), layout.lineWidths.end());
  // The last line counts from ascender to descender instead of a full line height: three lines of
  // 60 with ascender 45 and descender -12 are 2 * 60 + 57 = 177 high.
  layout.size = {widest, layout.lineHeight * static_cast<float>(layout.lineWidths.size() - 1) +
                             (ascender_ - descender_) * scale};
  if (align != TextAlign::Left) {
    // An end mark, so the last line has an upper bound like the others.
    lineStarts.push_back(layout.quads.size());
    for (std::size_t line = 0; line + 1 < lineStarts.size(); ++line) {
      // With widths 100 and 60 the shorter line moves by 20 when centred and by 40 when
      // right-aligned; the widest stays put.
      const float slack = widest - layout.lineWidths[line];
      const float shift = align == TextAlign::Center ? slack * 0.5f : slack;
      for (std::size_t i = lineStarts[line]; i < lineStarts[line + 1]; ++i) {
        layout.quads[i].min.x += shift;
        layout.quads[i].max.x += shift;
      }
    }
  }
  return layout;
}

std::uint32_t GlyphAtlas::GlTexture() {
  const unsigned epoch = GraphicsContext::CurrentEpoch();
  if (epoch == 0) return 0;
  // A new context knows nothing of the old texture, so its name is forgotten without deletion and
  // everything is uploaded again.
  if (epoch != epoch_) {
    glTexture_ = 0;
    uploadedSize_ = 0;
    dirty_ = true;
  }
  // This path binds nothing, so callers must bind the returned name themselves.
  if (!dirty_) return glTexture_;
  if (glTexture_ == 0) glGenTextures(1, &glTexture_);
  epoch_ = epoch;
  glBindTexture(GL_TEXTURE_2D, glTexture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (uploadedSize_ != atlasSize_) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlasSize_, atlasSize_, 0, GL_RED, GL_UNSIGNED_BYTE, pixels_.data());
    // The default minifying filter wants mipmaps, and without them the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    uploadedSize_ = atlasSize_;
  } else {
    // Only the shelves written so far can have changed.
    const int rows = std::min(atlasSize_, shelfPos_.y + shelfHeight_ + 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, atlasSize_, rows, GL_RED, GL_UNSIGNED_BYTE, pixels_.data());
  }
  dirty_ = false;
  return glTexture_;
}

std::u32string GlyphAtlas::DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t cp = 0;
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      extra = 3;
    } else {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // An incomplete sequence at the end yields a single U+FFFD for all the remaining bytes.
    if (i + static_cast<std::size_t>(extra) >= s.size()) {  // cut off at the end
      out.push_back(0xFFFD);
      break;
    }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((cc & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      // Each continuation byte adds six bits: E4 BD A0 goes 0x4, 0x13D, 0x4F60.
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Smallest value that needs each length. C0 80 decodes to 0, below 0x80, and is rejected as
    // overlong.
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (!ok || cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(0xFFFD);
      // Advances one byte only, so a valid character right after a broken lead byte is still
      // decoded.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

}  // namespace eng
