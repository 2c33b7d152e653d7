// Colours for the content painters: straight-alpha RGBA in [0, 1] and the few operations art needs
// (mix, lighten, darken, saturation, hue rotation).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace game {

// A plain colour value with free functions that return new colours and leave their inputs alone.
// Lighten and Darken go through Mix, and Saturate pivots on Luma.
struct Rgba {
  float r = 0, g = 0, b = 0, a = 1;

  // 0xFF8000 gives r 1, g 128/255 (about 0.502) and b 0; bits above the low 24 are ignored.
  static constexpr Rgba Hex(std::uint32_t rgb, float alpha = 1.0f) {
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
  }
  Rgba WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  float Luma() const { return 0.2126f * r + 0.7152f * g + 0.0722f * b; }
};

// t is not clamped, so values outside 0 ... 1 extrapolate.
inline Rgba Mix(const Rgba& x, const Rgba& y, float t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}
// White takes c's own alpha, so mixing leaves the transparency unchanged.
inline Rgba Lighten(const Rgba& c, float t) { return Mix(c, Rgba{1, 1, 1, c.a}, t); }
inline Rgba Darken(const Rgba& c, float t) { return Mix(c, Rgba{0, 0, 0, c.a}, t); }
inline Rgba Saturate(const Rgba& c, float amount) {  // amount < 1 greys, > 1 intensifies
  const float l = c.Luma();
  auto f = [&](float v) { return std::clamp(l + (v - l) * amount, 0.0f, 1.0f); };
  return {f(c.r), f(c.g), f(c.b), c.a};
}

// Hue/saturation/value to RGB; h in turns [0, 1).
inline Rgba Hsv(float h, float s, float v, float alpha = 1.0f) {
  // Wraps any turn count: -0.25 becomes 0.75.
  h = h - std::floor(h);
  const float i = std::floor(h * 6.0f);
  const float f = h * 6.0f - i;
  const float p = v * (1 - s), q = v * (1 - f * s), t = v * (1 - (1 - f) * s);
  // A tiny negative hue can round up to exactly 1 and give sector 6; the modulo brings it back to
  // red.
  switch (static_cast<int>(i) % 6) {
    case 0: return {v, t, p, alpha};
    case 1: return {q, v, p, alpha};
    case 2: return {p, v, t, alpha};
    case 3: return {p, q, v, alpha};
    case 4: return {t, p, v, alpha};
    default: return {v, p, q, alpha};
  }
}

// e0 and e1 must differ; e0 > e1 gives a falling curve.
inline float Smoothstep(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

}  // namespace game
