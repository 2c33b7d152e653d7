/*
 * Composites one premultiplied canvas onto another with scaling, and converts the result to
 * straight-alpha 8-bit pixels for the engine.
 */
#include "game/content/Canvas.h"

#include <cstdint>

namespace game {

void Canvas::Draw(const Canvas& src, float dx, float dy, float scale, float opacity) {
  if (scale <= 0.0f) return;
  const int w = static_cast<int>(std::lround(src.width_ * scale));
  const int h = static_cast<int>(std::lround(src.height_ * scale));
  const float inv = 1.0f / scale;
  for (int y = 0; y < h; ++y) {
    const int ty = static_cast<int>(std::lround(dy)) + y;
    if (ty < 0 || ty >= height_) continue;
    for (int x = 0; x < w; ++x) {
      const int tx = static_cast<int>(std::lround(dx)) + x;
      if (tx < 0 || tx >= width_) continue;
      // Average the source pixels this target pixel covers (one pixel when enlarging).
      const int sx0 = static_cast<int>(x * inv), sy0 = static_cast<int>(y * inv);
      // At scale 0.5, target x 3 averages source columns 6 and 7; at scale 2 it reads column 1
      // alone, because the max keeps the span at least one pixel wide.
      const int sx1 = std::max(sx0 + 1, std::min(src.width_, static_cast<int>((x + 1) * inv)));
      const int sy1 = std::max(sy0 + 1, std::min(src.height_, static_cast<int>((y + 1) * inv)));
      float acc[4] = {0, 0, 0, 0};
      int n = 0;
      for (int sy = sy0; sy < sy1 && sy < src.height_; ++sy) {
        for (int sx = sx0; sx < sx1 && sx < src.width_; ++sx) {
          const float* s = &src.px_[(static_cast<std::size_t>(sy) * src.width_ + sx) * 4];
          for (int k = 0; k < 4; ++k) acc[k] += s[k];
          ++n;
        }
      }
      if (n == 0) continue;
      float* p = &px_[(static_cast<std::size_t>(ty) * width_ + tx) * 4];
      const float k = opacity / static_cast<float>(n);
      const float a = acc[3] * k;
      // The source is already premultiplied, so opacity / n scales its colour and alpha alike. An
      // average alpha of 0.5 at full opacity keeps half of what was there.
      for (int c = 0; c < 3; ++c) p[c] = acc[c] * k + p[c] * (1.0f - a);
      p[3] = a + p[3] * (1.0f - a);
    }
  }
}

eng::Image Canvas::ToImage() const {
  eng::Image img(width_, height_);
  for (std::size_t i = 0; i < static_cast<std::size_t>(width_) * height_; ++i) {
    const float* p = &px_[i * 4];
    const float a = std::clamp(p[3], 0.0f, 1.0f);
    std::uint8_t* o = &img.rgba[i * 4];
    for (int c = 0; c < 3; ++c) {
      // Undoes the premultiplication: colour 0.25 at alpha 0.5 becomes 0.5, stored as 128.
      // Near-zero alpha gives black instead of a division by almost nothing.
      const float v = a > 1e-5f ? p[c] / a : 0.0f;
      o[c] = static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    }
    o[3] = static_cast<std::uint8_t>(a * 255.0f + 0.5f);
  }
  return img;
}

}  // namespace game
