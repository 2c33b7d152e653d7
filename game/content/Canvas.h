// The software painter behind all generated art: a float RGBA canvas (premultiplied) that fills shapes
// given as signed distance functions, with a one-pixel anti-aliased edge, in any paint (a colour or a
// function of position), and composites masks (text, shadows, glows). Coordinates are pixels with y
// pointing down, pixel centres at +0.5.
#pragma once

#include <algorithm>
#include <cmath>
#include <concepts>
#include <vector>

#include "engine/render/Image.h"
#include "game/content/Color.h"
#include "game/content/Mask.h"

namespace game {

class Canvas {
 public:
  Canvas(int w, int h) : width_(w), height_(h), px_(static_cast<std::size_t>(w) * h * 4, 0.0f) {}

  int width() const { return width_; }
  int height() const { return height_; }

  void Clear(const Rgba& c) {
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) Put(x, y, c, 1.0f, true);
  }

  // Paints `paint(x, y) -> Rgba` wherever `sdf(x, y)` (pixels, negative inside) is below zero, within
  // the box [x0, x1) x [y0, y1). `coverage` scales the whole fill.
  template <typename Sdf, typename Paint>
  void Fill(float x0, float y0, float x1, float y1, Sdf&& sdf, Paint&& paint, float coverage = 1.0f) {
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1);
    const int iy0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
    const int ix1 = std::min(width_, static_cast<int>(std::ceil(x1)) + 1);
    const int iy1 = std::min(height_, static_cast<int>(std::ceil(y1)) + 1);
    for (int y = iy0; y < iy1; ++y) {
      for (int x = ix0; x < ix1; ++x) {
        const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
        const float cov = std::clamp(0.5f - sdf(fx, fy), 0.0f, 1.0f) * coverage;
        if (cov <= 0.0f) continue;
        Put(x, y, paint(fx, fy), cov, false);
      }
    }
  }

  // Whole-canvas fill.
  template <typename Sdf, typename Paint>
  void Fill(Sdf&& sdf, Paint&& paint, float coverage = 1.0f) {
    Fill(0.0f, 0.0f, static_cast<float>(width_), static_cast<float>(height_), sdf, paint, coverage);
  }

  // Composites a mask placed at its origin plus (dx, dy), coloured by `paint(x, y)`.
  template <typename Paint>
    requires std::invocable<Paint, float, float>
  void DrawMask(const Mask& m, float opacity, Paint&& paint, int dx = 0, int dy = 0, bool additive = false) {
    for (int my = 0; my < m.height; ++my) {
      const int y = my + m.originY + dy;
      if (y < 0 || y >= height_) continue;
      for (int mx = 0; mx < m.width; ++mx) {
        const int x = mx + m.originX + dx;
        if (x < 0 || x >= width_) continue;
        const float cov = m.a[static_cast<std::size_t>(my) * m.width + mx] * opacity;
        if (cov <= 0.0f) continue;
        const Rgba c = paint(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
        if (additive) {
          Add(x, y, c, cov);
        } else {
          Put(x, y, c, cov, false);
        }
      }
    }
  }
  void DrawMask(const Mask& m, float opacity, const Rgba& c, int dx = 0, int dy = 0, bool additive = false) {
    DrawMask(m, opacity, [&](float, float) { return c; }, dx, dy, additive);
  }

  // Multiplies colour (not alpha) by `f(x, y)` inside the sdf: shading passes such as edge darkening.
  template <typename Sdf, typename Factor>
  void Shade(Sdf&& sdf, Factor&& f) {
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
        const float cov = std::clamp(0.5f - sdf(fx, fy), 0.0f, 1.0f);
        if (cov <= 0.0f) continue;
        const float k = 1.0f + (f(fx, fy) - 1.0f) * cov;
        float* p = &px_[(static_cast<std::size_t>(y) * width_ + x) * 4];
        p[0] *= k;
        p[1] *= k;
        p[2] *= k;
      }
    }
  }

  // Keeps only what lies inside the sdf (everything outside fades to transparent).
  template <typename Sdf>
  void Clip(Sdf&& sdf) {
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        const float cov =
            std::clamp(0.5f - sdf(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f), 0.0f, 1.0f);
        float* p = &px_[(static_cast<std::size_t>(y) * width_ + x) * 4];
        for (int k = 0; k < 4; ++k) p[k] *= cov;
      }
    }
  }

  // Coverage of the canvas's alpha: a silhouette of everything drawn so far.
  Mask AlphaMask() const {
    Mask m(width_, height_);
    for (std::size_t i = 0; i < m.a.size(); ++i) m.a[i] = px_[i * 4 + 3];
    return m;
  }

  // Draws another canvas onto this one at (dx, dy), scaled by `scale` (box-filtered when shrinking).
  void Draw(const Canvas& src, float dx, float dy, float scale = 1.0f, float opacity = 1.0f);

  eng::Image ToImage() const;

 private:
  void Put(int x, int y, const Rgba& c, float cov, bool replace) {
    float* p = &px_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    const float a = std::clamp(c.a, 0.0f, 1.0f) * cov;
    if (replace) {
      p[0] = c.r * a;
      p[1] = c.g * a;
      p[2] = c.b * a;
      p[3] = a;
      return;
    }
    const float keep = 1.0f - a;
    p[0] = c.r * a + p[0] * keep;
    p[1] = c.g * a + p[1] * keep;
    p[2] = c.b * a + p[2] * keep;
    p[3] = a + p[3] * keep;
  }
  void Add(int x, int y, const Rgba& c, float cov) {
    float* p = &px_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    const float a = std::clamp(c.a, 0.0f, 1.0f) * cov;
    p[0] += c.r * a;
    p[1] += c.g * a;
    p[2] += c.b * a;
    p[3] = std::min(1.0f, p[3] + a);
  }

  int width_, height_;
  std::vector<float> px_;  // premultiplied RGBA
};

}  // namespace game
