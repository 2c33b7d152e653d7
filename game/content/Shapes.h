// Signed distance functions (pixels; negative inside) of the shapes the painters are built from, and
// the boolean operations on them. Canvas::Fill turns any of these into an anti-aliased fill.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

namespace game::sdf {

struct Vec {
  float x = 0, y = 0;
};
inline Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
inline Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
inline Vec operator*(Vec a, float s) { return {a.x * s, a.y * s}; }
inline float Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
inline float Length(Vec a) { return std::sqrt(Dot(a, a)); }

inline float Circle(float x, float y, float cx, float cy, float r) { const float dx = x - cx, dy = y - cy;
  return std::sqrt(dx * dx + dy * dy) - r; }

inline float Ellipse(float x, float y, float cx, float cy, float rx, float ry) {
  const float ex = (x - cx) / rx, ey = (y - cy) / ry;
  const float k = std::sqrt(ex * ex + ey * ey);
  return (k - 1.0f) * std::min(rx, ry);
}

// Box centred at (cx, cy) with half sizes (hw, hh) and corner radius r.
inline float RoundBox(float x, float y, float cx, float cy, float hw, float hh, float r) {
  r = std::min({r, hw, hh});
  const float qx = std::fabs(x - cx) - hw + r, qy = std::fabs(y - cy) - hh + r;
  const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Capsule from a to b with radius r.
inline float Segment(float x, float y, Vec a, Vec b, float r) {
  const Vec p{x, y}, pa = p - a, ba = b - a;
  const float h = std::clamp(Dot(pa, ba) / std::max(Dot(ba, ba), 1e-6f), 0.0f, 1.0f);
  return Length(pa - ba * h) - r;
}

// Exact distance to a closed polygon (any winding).
inline float Polygon(float x, float y, const std::vector<Vec>& v) {
  const Vec p{x, y};
  float d = Dot(p - v[0], p - v[0]);
  float s = 1.0f;
  for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    const Vec e = v[j] - v[i], w = p - v[i];
    const Vec b = w - e * std::clamp(Dot(w, e) / std::max(Dot(e, e), 1e-6f), 0.0f, 1.0f);
    d = std::min(d, Dot(b, b));
    const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

// Vertices of an n-pointed star (outer radius ro, inner ri), first point at angle `rot` radians
// from straight up.
inline std::vector<Vec> StarPoints(float cx, float cy, float ro, float ri, int n, float rot = 0.0f) {
  std::vector<Vec> v;
  for (int i = 0; i < 2 * n; ++i) {
    const float a = rot + static_cast<float>(i) * 3.14159265f / static_cast<float>(n);
    const float r = (i % 2 == 0) ? ro : ri;
    v.push_back({cx + r * std::sin(a), cy - r * std::cos(a)});
  }
  return v;
}

inline float Union(float a, float b) { return std::min(a, b); }
inline float Intersect(float a, float b) { return std::max(a, b); }
inline float Subtract(float a, float b) { return std::max(a, -b); }
inline float Outline(float d, float thickness) { return std::fabs(d) - thickness * 0.5f; }

}  // namespace game::sdf
