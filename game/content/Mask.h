// A one-channel coverage picture (0 = empty, 1 = full): rendered text, shape silhouettes, and their
// blurred copies for shadows and glows.
#pragma once

#include <algorithm>
#include <vector>

namespace game {

struct Mask {
  int width = 0;
  int height = 0;
  int originX = 0;  // where the mask's (0, 0) lands on the canvas it is drawn onto
  int originY = 0;
  std::vector<float> a;

  Mask() = default;
  Mask(int w, int h) : width(w), height(h), a(static_cast<std::size_t>(std::max(0, w * h)), 0.0f) {}

  float At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0.0f;
    return a[static_cast<std::size_t>(y) * width + x];
  }
  float& Ref(int x, int y) { return a[static_cast<std::size_t>(y) * width + x]; }

  // A copy grown by `pad` pixels on every side (room for a blur to spread into).
  Mask Padded(int pad) const {
    Mask m(width + 2 * pad, height + 2 * pad);
    m.originX = originX - pad;
    m.originY = originY - pad;
    for (int y = 0; y < height; ++y)
      std::copy_n(&a[static_cast<std::size_t>(y) * width], width, &m.Ref(pad, y + pad));
    return m;
  }

  // Three box passes per axis: a close stand-in for a Gaussian of sigma about radius.
  void Blur(int radius) {
    if (radius <= 0 || width == 0 || height == 0) return;
    std::vector<float> tmp(a.size());
    for (int pass = 0; pass < 3; ++pass) {
      BoxPass(a, tmp, width, height, 1, width, radius);
      BoxPass(tmp, a, height, width, width, 1, radius);
    }
  }

 private:
  // Box filter along lines of `n` samples spaced `stride`; `lines` lines spaced `lineStride`.
  static void BoxPass(const std::vector<float>& src, std::vector<float>& dst, int n, int lines, int stride,
                      int lineStride, int r) {
    const float inv = 1.0f / static_cast<float>(2 * r + 1);
    for (int line = 0; line < lines; ++line) {
      const std::size_t base = static_cast<std::size_t>(line) * lineStride;
      auto s = [&](int i) { return (i < 0 || i >= n) ? 0.0f : src[base + static_cast<std::size_t>(i) * stride]; };
      float sum = 0.0f;
      for (int i = -r; i <= r; ++i) sum += s(i);
      for (int i = 0; i < n; ++i) {
        dst[base + static_cast<std::size_t>(i) * stride] = sum * inv;
        sum += s(i + r + 1) - s(i - r);
      }
    }
  }
};

}  // namespace game
