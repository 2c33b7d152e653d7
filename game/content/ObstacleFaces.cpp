/*
 * Paints opaque cube faces and one transparent overlay in code: Paint matches the path, calls one
 * painter with fixed values and converts its Canvas to an image. AddStep, QuestionMark, Sealed and
 * Bomb start from CubeFaces::PaintGlossyBase; Ice, Vortex and Universal clear the canvas to a
 * corner colour and build their own base from FaceBox. Details are then filled on top, later ones
 * covering earlier ones. The only member is the reference to the CubeFaces, which has to outlive
 * the object.
 */
#include "game/content/ObstacleFaces.h"

#include <cmath>

#include "game/content/IconKit.h"
#include "game/content/Noise.h"

namespace game {
namespace {

using sdf::Vec;

// Signed distance to the rounded face square, negative inside, so -FaceBox is the depth below the
// edge. grow moves sides and corner radius together, which keeps an inset parallel to the edge: s
// = 100 with grow = -5 gives a square from 8 to 92 with corners of 12. Below -0.17 s the corner
// radius would turn negative.
float FaceBox(float x, float y, float s, float grow = 0.0f) {
  return sdf::RoundBox(x, y, s * 0.5f, s * 0.5f, s * 0.47f + grow, s * 0.47f + grow, s * 0.17f + grow);
}

}  // namespace

// The four sealed cubes are spelled KunBnag and the rope KunBang. Paint compares the same literals
// exactly, so a name changed here has to change there as well.
const std::vector<std::string>& ObstacleFaces::Paths() {
  static const std::vector<std::string> paths = {
      "Obstacle/AddStep8", "Obstacle/AddStep4", "Obstacle/AddStep2", "Obstacle/Ice",       "Obstacle/WenHao",
      "Obstacle/XuanWo",   "Obstacle/KunBnag8", "Obstacle/KunBnag16", "Obstacle/KunBnag32", "Obstacle/KunBnag64",
      "Obstacle/KunBang",  "Cube/Wan",          "Cube/Bomb",
  };
  return paths;
}

eng::Image ObstacleFaces::Paint(std::string_view path) const {
  if (path == "Obstacle/AddStep8") return AddStep(8, 3).ToImage();
  if (path == "Obstacle/AddStep4") return AddStep(4, 2).ToImage();
  if (path == "Obstacle/AddStep2") return AddStep(2, 1).ToImage();
  if (path == "Obstacle/Ice") return Ice().ToImage();
  if (path == "Obstacle/WenHao") return QuestionMark().ToImage();
  if (path == "Obstacle/XuanWo") return Vortex().ToImage();
  if (path == "Obstacle/KunBnag8") return Sealed(8).ToImage();
  if (path == "Obstacle/KunBnag16") return Sealed(16).ToImage();
  if (path == "Obstacle/KunBnag32") return Sealed(32).ToImage();
  if (path == "Obstacle/KunBnag64") return Sealed(64).ToImage();
  if (path == "Obstacle/KunBang") return Binding().ToImage();
  if (path == "Cube/Wan") return Universal().ToImage();
  if (path == "Cube/Bomb") return Bomb().ToImage();
  return {};
}

// Green cube with the value it wants and a pill telling the steps it gives.
Canvas ObstacleFaces::AddStep(int value, int steps) const {
  const int n = faces_.size();
  const float s = static_cast<float>(n);
  Canvas c(n, n);
  const Rgba green = Rgba::Hex(0x1FBF72);
  CubeFaces::PaintGlossyBase(c, green);
  faces_.PaintLabel(c, std::to_string(value), s * 0.5f, s * 0.4f, s * 0.6f, s * 0.42f, Rgba{1, 1, 1, 1}, Darken(green, 0.55f));
  // The pill's shadow: the same shape 0.012 s lower, filled first so that only a sliver shows
  // below the pill. Corner radius and half height are both 0.085 s, which makes the ends half
  // circles.
  c.Fill([&](float x, float y) { return sdf::RoundBox(x, y, s * 0.5f, s * 0.79f + s * 0.012f, s * 0.25f, s * 0.085f, s * 0.085f); },
         [](float, float) { return Rgba{0, 0.2f, 0.1f, 0.35f}; });
  c.Fill([&](float x, float y) { return sdf::RoundBox(x, y, s * 0.5f, s * 0.79f, s * 0.25f, s * 0.085f, s * 0.085f); },
         [&](float, float y) { return Mix(Rgba::Hex(0xFFFFFF), Rgba::Hex(0xE3F7EA), (y - s * 0.7f) / (s * 0.17f)); });
  faces_.PaintLabel(c, "+" + std::to_string(steps) + "步", s * 0.5f, s * 0.79f, s * 0.4f, s * 0.13f, Rgba::Hex(0x17A35F),
                    Rgba{1, 1, 1, 1}, 0.0f);
  return c;
}

// Frosted, pale blue block with streaks of light and a few cracks.
Canvas ObstacleFaces::Ice() const {
  const int n = faces_.size();
  const float s = static_cast<float>(n);
  Canvas c(n, n);
  c.Clear(Rgba::Hex(0x7FC4E8));
  c.Fill([&](float x, float y) { return FaceBox(x, y, s); },
         [&](float x, float y) {
           // Dividing by s ties the noise to the face rather than to pixels: five lattice cells
           // across at any texture size.
           const float frost = Fbm(x / s * 5.0f, y / s * 5.0f, 77);
           const float depth = Smoothstep(0.0f, s * 0.9f, x * 0.4f + y * 0.8f);
           return Mix(Mix(Rgba::Hex(0xEAF8FF), Rgba::Hex(0x9ED6F2), depth), Rgba::Hex(0xFFFFFF), frost * 0.35f);
         });
  // Darkens the border: the factor is 0.82 at the edge and rises to 1 at 0.12 s inside. It runs
  // before the streaks and cracks, which therefore are not darkened.
  c.Shade([&](float x, float y) { return FaceBox(x, y, s); },
          [&](float x, float y) { return 1.0f - 0.18f * (1.0f - Smoothstep(0.0f, s * 0.12f, -FaceBox(x, y, s))); });
  // Light streaks.
  for (const float off : {-0.28f, -0.12f, 0.3f}) {
    const float w = off < 0.0f ? s * 0.05f : s * 0.025f;
    // The stripe follows x + y = constant, and off = -0.28 passes through (0.22 s, 0.22 s). w is
    // measured along x + y, so the true half width is w / sqrt(2).
    c.Fill([&](float x, float y) { return sdf::Intersect(std::fabs((x - s * 0.5f) + (y - s * 0.5f) - off * s * 2.0f) - w, FaceBox(x, y, s, -s * 0.05f)); },
           [](float, float) { return Rgba{1, 1, 1, 0.45f}; });
  }
  // Cracks: a few jagged lines from an impact point.
  const Vec hit{s * 0.64f, s * 0.6f};
  // The cracks start about 72 degrees apart. Each piece is 0.06 s to 0.11 s long and turns by up
  // to 0.45 radians. Hash2 of crack and piece, with one seed for length and another for turn,
  // makes them irregular yet the same on each call.
  for (int k = 0; k < 5; ++k) {
    Vec p = hit;
    float angle = static_cast<float>(k) * 1.257f + 0.3f;
    for (int seg = 0; seg < 4; ++seg) {
      const float len = s * (0.06f + 0.05f * Hash2(k, seg, 5));
      angle += (Hash2(k, seg, 9) - 0.5f) * 0.9f;
      const Vec q{p.x + std::cos(angle) * len, p.y + std::sin(angle) * len};
      // Tapers outwards, from 0.0164 s for the first piece to 0.0056 s for the fourth. Four pieces
      // can reach 0.44 s from the impact point, past the face, so the fills below clip them to an
      // inset of it.
      const float w = s * 0.006f * static_cast<float>(4 - seg) * 0.6f + s * 0.002f;
      c.Fill([&](float x, float y) { return sdf::Intersect(sdf::Segment(x, y, p, q, w), FaceBox(x, y, s, -s * 0.04f)); },
             [](float, float) { return Rgba::Hex(0x3F86B8, 0.75f); });
      c.Fill([&](float x, float y) { return sdf::Intersect(sdf::Segment(x, y, {p.x + 1.5f, p.y + 1.5f}, {q.x + 1.5f, q.y + 1.5f}, w * 0.6f), FaceBox(x, y, s, -s * 0.04f)); },
             [](float, float) { return Rgba{1, 1, 1, 0.7f}; });
      p = q;
    }
  }
  c.Fill([&](float x, float y) { return sdf::Outline(FaceBox(x, y, s, -s * 0.02f), s * 0.016f); },
         [&](float, float y) { return Rgba{1, 1, 1, 0.8f * (1.0f - Smoothstep(s * 0.2f, s * 0.8f, y)) + 0.1f}; });
  return c;
}

Canvas ObstacleFaces::QuestionMark() const {
  const int n = faces_.size();
  const float s = static_cast<float>(n);
  Canvas c(n, n);
  const Rgba purple = Rgba::Hex(0x8E4DFF);
  CubeFaces::PaintGlossyBase(c, purple);
  faces_.PaintLabel(c, "?", s * 0.5f, s * 0.52f, s * 0.6f, s * 0.56f, Rgba::Hex(0xFFE45C), Darken(purple, 0.6f));
  IconKit::Sparkle(c, s * 0.22f, s * 0.72f, s * 0.06f);
  IconKit::Sparkle(c, s * 0.8f, s * 0.3f, s * 0.05f);
  IconKit::Sparkle(c, s * 0.76f, s * 0.78f, s * 0.035f);
  return c;
}

// A swirl of deep blue and violet spinning into a bright eye.
Canvas ObstacleFaces::Vortex() const {
  const int n = faces_.size();
  const float s = static_cast<float>(n);
  Canvas c(n, n);
  c.Clear(Rgba::Hex(0x14103A));
  c.Fill([&](float x, float y) { return FaceBox(x, y, s); },
         [&](float x, float y) {
           const float dx = x - s * 0.5f, dy = y - s * 0.5f;
           const float r = std::sqrt(dx * dx + dy * dy) / (s * 0.5f);
           const float a = std::atan2(dy, dx);
           // Three arms, wound by the term in r: the phase changes by about 8.1 radians from the
           // eye to r = 1, which turns each arm by about 155 degrees. The square root winds them
           // tighter near the eye, and 0.01 keeps its slope finite at r = 0. The factor of a has
           // to be whole, or a seam would show where atan2 jumps.
           const float arms = 0.5f + 0.5f * std::sin(3.0f * a + 9.0f * std::sqrt(r + 0.01f));
           const float band = Smoothstep(0.35f, 0.75f, arms);
           const Rgba outer = Mix(Rgba::Hex(0x241A6B), Rgba::Hex(0x6A3BE0), band);
           const Rgba inner = Mix(Rgba::Hex(0x4FD8FF), Rgba::Hex(0xFFFFFF), band);
           return Mix(inner, outer, Smoothstep(0.0f, 0.55f, r));
         });
  c.Shade([&](float x, float y) { return FaceBox(x, y, s); },
          [&](float x, float y) { return 1.0f - 0.35f * (1.0f - Smoothstep(0.0f, s * 0.14f, -FaceBox(x, y, s))); });
  c.Fill([&](float x, float y) { return sdf::Outline(FaceBox(x, y, s, -s * 0.02f), s * 0.014f); },
         [&](float, float y) { return Rgba{0.7f, 0.8f, 1, 0.6f * (1.0f - Smoothstep(s * 0.1f, s * 0.6f, y))}; });
  return c;
}

// A greyed cube of the value, wrapped in chains and locked.
Canvas ObstacleFaces::Sealed(int value) const {
  const int n = faces_.size();
  const float s = static_cast<float>(n);
  Canvas c(n, n);
  // Mixed 45% towards grey, so a sealed cube still takes its tint from its value; the number's
  // dark colour is derived from the same col.
  const Rgba col = Mix(Saturate(CubeFaces::ValueColor(CubeFaces::ValueIndex(value)), 0.45f), Rgba::Hex(0x7C8598), 0.45f);
  CubeFaces::PaintGlossyBase(c, col);
  // Chains under the number, so the value stays readable; the lock hangs below it.
  const Rgba steel = Rgba::Hex(0xA8B0C0);
  IconKit::Chain(c, {s * 0.02f, s * 0.06f}, {s * 0.98f, s * 0.94f}, s * 0.11f, steel);
  IconKit::Chain(c, {s * 0.98f, s * 0.06f}, {s * 0.02f, s * 0.94f}, s * 0.11f, steel);
  faces_.PaintLabel(c, std::to_string(value), s * 0.5f, s * 0.4f, s * 0.68f, s * 0.4f, Rgba{1, 1, 1, 1}, Darken(col, 0.65f), 0.6f);
  IconKit::Padlock(c, s * 0.5f, s * 0.78f, s * 0.22f);
  return c;
}

Canvas ObstacleFaces::Universal() const {
  const int n = faces_.size();
  const float s = static_cast<float>(n);
  Canvas c(n, n);
  c.Clear(Rgba::Hex(0x6A3BC0));
  c.Fill([&](float x, float y) { return FaceBox(x, y, s); },
         [&](float x, float y) { return Hsv(0.92f - 0.8f * (x + y) / (2 * s), 0.6f, 1.0f); });
  c.Shade([&](float x, float y) { return FaceBox(x, y, s); },
          [&](float x, float y) { return 1.0f - 0.25f * (1.0f - Smoothstep(0.0f, s * 0.12f, -FaceBox(x, y, s))); });
  // The gloss ellipse ends at 0.46 s, just where its gradient has come down to an alpha of 0.04,
  // so its lower edge is barely visible.
  c.Fill([&](float x, float y) { return sdf::Intersect(FaceBox(x, y, s, -s * 0.05f), sdf::Ellipse(x, y, s * 0.5f, s * 0.06f, s * 0.62f, s * 0.4f)); },
         [&](float, float y) { return Rgba{1, 1, 1, 0.4f * (1.0f - Smoothstep(s * 0.06f, s * 0.46f, y)) + 0.04f}; });
  IconKit::Star(c, s * 0.5f, s * 0.52f, s * 0.3f, Rgba::Hex(0xFFFFFF));
  IconKit::Sparkle(c, s * 0.8f, s * 0.2f, s * 0.06f);
  IconKit::Sparkle(c, s * 0.2f, s * 0.82f, s * 0.045f);
  return c;
}

Canvas ObstacleFaces::Bomb() const {
  const int n = faces_.size();
  const float s = static_cast<float>(n);
  Canvas c(n, n);
  CubeFaces::PaintGlossyBase(c, Rgba::Hex(0xE8453C));
  IconKit::Bomb(c, s * 0.45f, s * 0.58f, s * 0.25f);
  return c;
}

// A rope tied round the cube like a parcel: one band each way and a knot where they cross.
Canvas ObstacleFaces::Binding() const {
  const int n = faces_.size();
  const float s = static_cast<float>(n);
  Canvas c(n, n);
  // No base is painted first, so the canvas stays transparent around the rope. The bands run 0.1 s
  // past the picture on both sides, which keeps their ends out of sight.
  IconKit::Rope(c, {s * 0.5f, -s * 0.1f}, {s * 0.5f, s * 1.1f}, s * 0.11f);
  IconKit::Rope(c, {-s * 0.1f, s * 0.5f}, {s * 1.1f, s * 0.5f}, s * 0.11f);
  c.Fill([&](float x, float y) { return sdf::Circle(x, y, s * 0.5f, s * 0.5f, s * 0.09f); },
         [&](float x, float y) {
           // Measured from a point up and left of the knot's centre, which puts the lightest spot
           // there. The knot's far side is about 0.13 s away, beyond the 0.12 s range, hence the
           // clamp.
           const float d = std::sqrt((x - s * 0.47f) * (x - s * 0.47f) + (y - s * 0.47f) * (y - s * 0.47f));
           return Mix(Rgba::Hex(0xF2D199), Rgba::Hex(0x8A5A2B), std::clamp(d / (s * 0.12f), 0.0f, 1.0f));
         });
  return c;
}

}  // namespace game
