// The glyph atlas: one font (FreeType), glyphs rasterised on first use into a single-channel texture.
//
// Glyphs are stored as signed distance fields rendered once at a fixed base size (kBaseSize pixels per em,
// a margin of kSpread pixels): the shaders cut the outline at 0.5 with a smoothing width taken from the
// screen-space derivative, so one raster stays crisp from small HUD labels to a full-screen "2048" and
// through scale animations, with no per-size copies to manage. CJK, Latin and digits come from the same
// font (WenQuanYi Micro Hei by default; the path is a setting).
//
// Coordinates of layouts are pixels with y up, relative to the pen origin on the first line's baseline.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

namespace eng {

struct FontSettings {
  std::string path = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
  int faceIndex = 0;  // face inside a .ttc collection
};

struct GlyphInfo {
  bool valid = false;   // has a picture (false for spaces and failed glyphs)
  float advance = 0.0f; // at the base size
  glm::vec2 offset{0.0f};  // bottom-left of the picture relative to the pen, at the base size (y up)
  glm::vec2 size{0.0f};    // picture size in atlas pixels (= base-size pixels)
  glm::ivec2 atlasPos{0};  // top-left of the picture in the atlas
};

struct GlyphQuad {
  glm::vec2 min{0.0f}, max{0.0f};      // pixels, y up
  glm::vec2 uvMin{0.0f}, uvMax{0.0f};  // uvMin at the quad's top-left (the atlas row 0 is its top)
  char32_t codepoint = 0;
};

enum class TextAlign { Left, Center, Right };

struct TextLayout {
  std::vector<GlyphQuad> quads;
  std::vector<float> lineWidths;
  glm::vec2 size{0.0f};  // width of the widest line, height of all lines
  float ascent = 0.0f;   // from the first baseline up to the top of the first line
  float lineHeight = 0.0f;
};

class GlyphAtlas {
 public:
  static constexpr int kBaseSize = 48;
  static constexpr int kSpread = 6;

  // Opens the font. Missing or unreadable font: nullptr and a clear reason in *error.
  static std::unique_ptr<GlyphAtlas> Open(const FontSettings& settings, std::string* error);
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // The glyph of `codepoint`, rasterised now if this is its first use. Characters the font lacks show
  // the font's missing-glyph box.
  const GlyphInfo& Glyph(char32_t codepoint);

  // Lays out UTF-8 text at `pixelSize` (pixels per em). "\n" starts a new line; lines are aligned within
  // the widest one. `lineSpacing` multiplies the font's line height.
  TextLayout Layout(std::string_view utf8, float pixelSize, TextAlign align = TextAlign::Left,
                    float lineSpacing = 1.0f);
  float LineHeight(float pixelSize) const { return lineHeight_ * pixelSize / kBaseSize; }
  float Ascender(float pixelSize) const { return ascender_ * pixelSize / kBaseSize; }
  float Descender(float pixelSize) const { return descender_ * pixelSize / kBaseSize; }  // negative

  // The atlas picture (one byte per pixel, row 0 at the top) and its size.
  const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
  glm::ivec2 AtlasSize() const { return {atlasSize_, atlasSize_}; }
  std::size_t GlyphCount() const { return glyphs_.size(); }

  // The GL texture, uploading new glyphs first. Needs a current context.
  std::uint32_t GlTexture();

  static std::u32string DecodeUtf8(std::string_view utf8);  // invalid bytes become U+FFFD

 private:
  GlyphAtlas() = default;
  bool Rasterise(char32_t codepoint, GlyphInfo* info);
  bool Reserve(int w, int h, glm::ivec2* pos);
  bool Grow();

  void* library_ = nullptr;  // FT_Library
  void* face_ = nullptr;     // FT_Face
  float ascender_ = 0.0f, descender_ = 0.0f, lineHeight_ = 0.0f;
  int atlasSize_ = 1024;
  std::vector<std::uint8_t> pixels_;
  glm::ivec2 shelfPos_{1, 1};
  int shelfHeight_ = 0;
  std::unordered_map<char32_t, GlyphInfo> glyphs_;
  std::uint32_t glTexture_ = 0;
  unsigned epoch_ = 0;
  bool dirty_ = true;
  int uploadedSize_ = 0;
};

}  // namespace eng
