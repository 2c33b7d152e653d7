// A 2D affine map (the UI's local-to-screen transform): p' = x·p.x + y·p.y + t. Rotations and scales of
// UI objects compose into it as the layout walks down the tree.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include <cmath>
#include <optional>

namespace eng {

struct Affine2D {
  glm::vec2 x{1.0f, 0.0f};
  glm::vec2 y{0.0f, 1.0f};
  glm::vec2 t{0.0f, 0.0f};

  glm::vec2 Apply(glm::vec2 p) const { return x * p.x + y * p.y + t; }
  Affine2D operator*(const Affine2D& o) const {  // this after o
    return Affine2D{x * o.x.x + y * o.x.y, x * o.y.x + y * o.y.y, Apply(o.t)};
  }
  float Determinant() const { return x.x * y.y - y.x * x.y; }
  std::optional<Affine2D> Inverse() const {
    const float d = Determinant();
    if (std::abs(d) < 1e-12f) return std::nullopt;
    Affine2D inv;
    inv.x = glm::vec2(y.y, -x.y) / d;
    inv.y = glm::vec2(-y.x, x.x) / d;
    inv.t = -(inv.x * t.x + inv.y * t.y);
    return inv;
  }
  // Only translation and a positive scale per axis: drawable straight in screen pixels.
  bool AxisAligned() const { return x.y == 0.0f && y.x == 0.0f && x.x > 0.0f && y.y > 0.0f; }
  glm::mat4 ToMat4() const {
    glm::mat4 m(1.0f);
    m[0] = glm::vec4(x, 0.0f, 0.0f);
    m[1] = glm::vec4(y, 0.0f, 0.0f);
    m[3] = glm::vec4(t, 0.0f, 1.0f);
    return m;
  }
};

}  // namespace eng
