// Bold text for generated art, drawn with FreeType from the game's CJK font: the numbers on cube faces
// and the few labels on icons. Text is auto-fitted into a box and comes back as two coverage masks in
// canvas coordinates: the glyphs themselves and the glyphs grown by a round outline.
// One FreeType face is shared by every call, so a renderer serves one thread at a time (the content
// library serialises its painters).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "game/content/Mask.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;
struct FT_StrokerRec_;

namespace game {

class TextRenderer {
 public:
  // Throws std::runtime_error naming the path when the font cannot be opened.
  explicit TextRenderer(const std::filesystem::path& fontPath);
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  struct Style {
    float bold = 0.035f;     // extra stroke weight, as a fraction of the pixel size
    float outline = 0.07f;   // outline radius, as a fraction of the pixel size
    float tracking = -0.03f; // extra space between glyphs, as a fraction of the pixel size
    int pad = 0;             // extra empty border on the masks (room for blurs)
    float maxPixelSize = 0;  // 0: as large as fits
  };
  struct Text {
    Mask fill;
    Mask outline;  // fill plus the outline ring; empty when Style::outline is 0
    float pixelSize = 0;
  };

  // Lays `utf8` out on one line, scaled so the outlined ink fits in maxW x maxH, centred on (cx, cy).
  Text Fit(std::string_view utf8, float cx, float cy, float maxW, float maxH, const Style& style) const;
  Text Fit(std::string_view utf8, float cx, float cy, float maxW, float maxH) const {
    return Fit(utf8, cx, cy, maxW, maxH, Style{});
  }

 private:
  struct Box {
    float x0, y0, x1, y1;  // ink bounds in pixels, y up from the baseline
    bool empty;
  };
  Box Measure(std::string_view utf8, float size, const Style& style) const;
  void Draw(std::string_view utf8, float size, const Style& style, float penX, float baseline, Mask& fill,
            Mask* outline) const;

  FT_LibraryRec_* library_ = nullptr;
  FT_FaceRec_* face_ = nullptr;
  FT_StrokerRec_* stroker_ = nullptr;
};

}  // namespace game
