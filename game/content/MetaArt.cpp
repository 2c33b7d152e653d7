/*
 * Draws the named pictures in code: Paint picks the painter for a path, and the Canvas it returns
 * becomes the image, for some pictures after IconKit::WithShadow. Painters take their side length
 * from faces_, express measures as fractions of that side, s, and fill shapes one over another, so
 * the order of the fills is the stacking order. y grows downwards on a canvas, which is why Wheel
 * subtracts sines. Nothing is kept between calls; the object holds only a reference to the
 * CubeFaces, which has to outlive it.
 */
#include "game/content/MetaArt.h"

#include "game/content/IconKit.h"
#include "game/content/Shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace game {

namespace {

using sdf::Vec;

constexpr float kPi = std::numbers::pi_v<float>;

// The colours of prize k's segment at k - 1: the trial card, 200, 500 gold, two bombs, two universal
// cubes, the clear card, 1000 gold, five bombs.
constexpr std::array<std::uint32_t, 8> kSegments{0xA77BFF, 0xFFD84A, 0xFF9F43, 0x4FB3FF,
                                                 0x4CD98A, 0xFF7EB6, 0xFF6B5E, 0x3FD1C8};

const Rgba kWhite{1, 1, 1, 1};

}  // namespace

// The names are repeated as literals in Paint, so a new picture has to be added in both places.
const std::vector<std::string>& MetaArt::Paths() {
  static const std::vector<std::string> paths{"Meta/Wheel",   "Meta/WheelPointer", "Meta/WheelHub", "Meta/ArrowLeft",
                                              "Meta/ArrowRight", "Meta/Dot",       "Meta/Disc",     "Meta/Ring",
                                              "Meta/Outline", "Meta/Ticket",       "Meta/Rays"};
  return paths;
}

eng::Image MetaArt::Paint(std::string_view path) const {
  if (path == "Meta/Wheel") return IconKit::WithShadow(Wheel(), 0.3f).ToImage();
  if (path == "Meta/WheelPointer") return IconKit::WithShadow(Pointer()).ToImage();
  if (path == "Meta/WheelHub") return IconKit::WithShadow(Hub()).ToImage();
  if (path == "Meta/ArrowLeft") return IconKit::WithShadow(Arrow(false)).ToImage();
  if (path == "Meta/ArrowRight") return IconKit::WithShadow(Arrow(true)).ToImage();
  if (path == "Meta/Dot") return Dot().ToImage();
  if (path == "Meta/Disc") return IconKit::WithShadow(Disc(), 0.25f).ToImage();
  if (path == "Meta/Ring") return Ring().ToImage();
  if (path == "Meta/Outline") return Outline().ToImage();
  if (path == "Meta/Ticket") return IconKit::WithShadow(Ticket()).ToImage();
  if (path == "Meta/Rays") return Rays().ToImage();
  return {};
}

// Paints from back to front: rim, dark ring, segments, spokes, lights, shine. Each disc leaves
// only a band of the one below visible. The shine's alpha falls to 0 at y = c, so its lower border
// draws no line across the wheel.
Canvas MetaArt::Wheel() const {
  const int n = faces_.size() * 2;
  const float s = static_cast<float>(n), c = s * 0.5f;
  const float outer = s * 0.465f, face = s * 0.40f;
  Canvas w(n, n);
  // The rim: gold, darker at its edge.
  w.Fill([&](float x, float y) { return sdf::Circle(x, y, c, c, outer); },
         [&](float, float y) { return Mix(Rgba::Hex(0xFFE08A), Rgba::Hex(0xE09A1C), y / s); });
  w.Fill([&](float x, float y) { return sdf::Circle(x, y, c, c, face + s * 0.018f); },
         [](float, float) { return Rgba::Hex(0xB8690F); });
  // The segments, prize k's between 90 - 45 k and 90 - 45 (k - 1) degrees (counter-clockwise from the
  // right, the picture's up being the screen's), lighter towards the middle.
  w.Fill([&](float x, float y) { return sdf::Circle(x, y, c, c, face); },
         [&](float x, float y) {
           float a = std::atan2(c - y, x - c) * 180.0f / kPi;
           if (a < 0.0f) a += 360.0f;
           // a is 90 at the top and k counts clockwise from there: a = 60 gives floor(30 / 45) + 1
           // = 1, the first prize, and a = 100 gives floor(-10 / 45) + 1 = 0. A plain cast would
           // round -10 / 45 to 0 and merge the segments on either side of the top.
           int k = static_cast<int>(std::floor((90.0f - a) / 45.0f)) + 1;
           // Turns k into an index from 0 to 7. % keeps the sign of a negative operand, hence the
           // added 8: k = 0 gives -1, then 7, the last colour.
           k = ((k - 1) % 8 + 8) % 8;
           const Rgba base = Rgba::Hex(kSegments[static_cast<std::size_t>(k)]);
           const float r = std::hypot(x - c, y - c) / face;
           return Mix(Lighten(base, 0.45f), Darken(base, 0.08f), Smoothstep(0.1f, 1.0f, r));
         });
  // White spokes on the segments' edges.
  for (int i = 0; i < 8; ++i) {
    const float a = static_cast<float>(i) * kPi / 4.0f;
    const Vec tip{c + std::cos(a) * face, c - std::sin(a) * face};
    w.Fill([&](float x, float y) { return sdf::Segment(x, y, {c, c}, tip, s * 0.006f); },
           [](float, float) { return Rgba{1, 1, 1, 0.9f}; });
  }
  // Lights round the rim, white and yellow in turn.
  for (int i = 0; i < 16; ++i) {
    // The half step puts the lights at 11.25, 33.75 ... degrees, so none lines up with a spoke.
    // The even count lets the two colours alternate across the join of the last and first light.
    const float a = (static_cast<float>(i) + 0.5f) * kPi / 8.0f;
    // 0.4365 s from the centre: a bulb of radius 0.016 s then reaches from 0.4205 s to 0.4525 s,
    // inside the gold band between 0.418 s and 0.465 s. Without the extra 0.004 s it would overlap
    // the dark ring.
    const float r = (outer + face) * 0.5f + s * 0.004f;
    const float bx = c + std::cos(a) * r, by = c - std::sin(a) * r;
    const Rgba bulb = i % 2 == 0 ? Rgba::Hex(0xFFFFFF) : Rgba::Hex(0xFFF3A8);
    w.Fill([&](float x, float y) { return sdf::Circle(x, y, bx, by, s * 0.016f); }, [&](float, float) { return bulb; });
  }
  // A soft shine over the upper half.
  w.Fill([&](float x, float y) { return sdf::Intersect(sdf::Circle(x, y, c, c, face), y - c); },
         [&](float, float y) { return Rgba{1, 1, 1, 0.12f * (1.0f - y / c)}; });
  return w;
}

Canvas MetaArt::Pointer() const {
  const int n = faces_.size();
  const float s = static_cast<float>(n), c = s * 0.5f;
  Canvas p(n, n);
  const std::vector<Vec> tip = {{c - s * 0.2f, s * 0.38f}, {c + s * 0.2f, s * 0.38f}, {c, s * 0.94f}};
  // A positive grow widens the round head and the triangle together, a negative one shrinks them.
  // Filling the shape white at full size and red at -0.035 s is what leaves the white border.
  auto shape = [&](float x, float y, float grow) {
    return sdf::Union(sdf::Circle(x, y, c, s * 0.33f, s * 0.24f + grow), sdf::Polygon(x, y, tip) - grow);
  };
  p.Fill([&](float x, float y) { return shape(x, y, 0.0f); }, [](float, float) { return Rgba{1, 1, 1, 1}; });
  p.Fill([&](float x, float y) { return shape(x, y, -s * 0.035f); },
         [&](float, float y) { return Mix(Rgba::Hex(0xFF6F61), Rgba::Hex(0xD8283B), y / s); });
  p.Fill([&](float x, float y) { return sdf::Circle(x, y, c, s * 0.33f, s * 0.09f); },
         [](float, float) { return Rgba::Hex(0xFFE08A); });
  p.Fill([&](float x, float y) { return sdf::Ellipse(x, y, c - s * 0.08f, s * 0.22f, s * 0.07f, s * 0.04f); },
         [](float, float) { return Rgba{1, 1, 1, 0.55f}; });
  return p;
}

Canvas MetaArt::Hub() const {
  const int n = faces_.size();
  const float s = static_cast<float>(n), c = s * 0.5f;
  Canvas h(n, n);
  IconKit::Badge(h, c, c, s * 0.44f, Rgba::Hex(0xFFB627));
  IconKit::Star(h, c, c * 1.02f, s * 0.24f, Rgba::Hex(0xFFF1B8));
  return h;
}

Canvas MetaArt::Arrow(bool right) const {
  const int n = faces_.size();
  const float s = static_cast<float>(n), c = s * 0.5f;
  Canvas a(n, n);
  IconKit::Badge(a, c, c, s * 0.42f, Rgba::Hex(0x7B6CF0));
  // Mirrors the chevron: the right arrow has its ends at x = 0.43 s and its point at 0.6 s, the
  // left one at 0.57 s and 0.4 s.
  const float dir = right ? 1.0f : -1.0f;
  const Vec top{c - dir * s * 0.07f, c - s * 0.16f}, mid{c + dir * s * 0.1f, c}, bottom{c - dir * s * 0.07f, c + s * 0.16f};
  a.Fill([&](float x, float y) { return sdf::Union(sdf::Segment(x, y, top, mid, s * 0.055f), sdf::Segment(x, y, mid, bottom, s * 0.055f)); },
         [](float, float) { return kWhite; });
  return a;
}

Canvas MetaArt::Dot() const {
  const int n = faces_.size() / 2;
  const float s = static_cast<float>(n), c = s * 0.5f;
  Canvas d(n, n);
  d.Fill([&](float x, float y) { return sdf::Circle(x, y, c, c, s * 0.42f); },
         [&](float, float y) { return Mix(kWhite, Rgba::Hex(0xE4E8F2), y / s); });
  return d;
}

Canvas MetaArt::Disc() const {
  const int n = faces_.size();
  const float s = static_cast<float>(n), c = s * 0.5f;
  Canvas d(n, n);
  d.Fill([&](float x, float y) { return sdf::Circle(x, y, c, c, s * 0.44f); },
         [&](float x, float y) {
           // 0 in the middle and 1 at the disc's edge, so the radius here has to match the one in
           // the Fill above.
           const float r = std::hypot(x - c, y - c) / (s * 0.44f);
           return Mix(Mix(kWhite, Rgba::Hex(0xD9DEE8), y / s), Rgba::Hex(0xC4CAD8), Smoothstep(0.75f, 1.0f, r));
         });
  d.Fill([&](float x, float y) { return sdf::Ellipse(x, y, c, s * 0.3f, s * 0.26f, s * 0.12f); },
         [](float, float) { return Rgba{1, 1, 1, 0.35f}; });
  return d;
}

Canvas MetaArt::Ring() const {
  const int n = faces_.size();
  const float s = static_cast<float>(n), c = s * 0.5f;
  Canvas r(n, n);
  r.Fill([&](float x, float y) { return sdf::Outline(sdf::Circle(x, y, c, c, s * 0.455f), s * 0.05f); },
         [](float, float) { return kWhite; });
  return r;
}

Canvas MetaArt::Outline() const {
  const int n = faces_.size();
  const float s = static_cast<float>(n), c = s * 0.5f;
  Canvas o(n, n);
  auto frame = [&](float x, float y) { return sdf::Outline(sdf::RoundBox(x, y, c, c, s * 0.42f, s * 0.42f, s * 0.1f), s * 0.035f); };
  // The glow needs a canvas of its own: the frame's alpha is taken from it, blurred and drawn
  // first, and the sharp frame then goes on top. Both use the same shape and so stay aligned.
  Canvas glowSrc(n, n);
  glowSrc.Fill(frame, [](float, float) { return kWhite; });
  Mask glow = glowSrc.AlphaMask();
  glow.Blur(static_cast<int>(s * 0.03f));
  o.DrawMask(glow, 0.9f, Rgba::Hex(0xFFE36B));
  o.Fill(frame, [](float, float) { return Rgba::Hex(0xFFC21A); });
  return o;
}

Canvas MetaArt::Ticket() const {
  const int n = faces_.size();
  const float s = static_cast<float>(n), c = s * 0.5f;
  Canvas t(n, n);
  // The notches are cut out of the card, so their radius moves against grow: at -0.03 s the card
  // shrinks while the notches widen from 0.07 s to 0.1 s. That carries the white border round the
  // notches too.
  auto body = [&](float x, float y, float grow) {
    const float card = sdf::RoundBox(x, y, c, c, s * 0.42f + grow, s * 0.28f + grow, s * 0.06f);
    const float notches = sdf::Union(sdf::Circle(x, y, c - s * 0.42f, c, s * 0.07f - grow),
                                     sdf::Circle(x, y, c + s * 0.42f, c, s * 0.07f - grow));
    return sdf::Subtract(card, notches);
  };
  t.Fill([&](float x, float y) { return body(x, y, 0.0f); }, [](float, float) { return kWhite; });
  t.Fill([&](float x, float y) { return body(x, y, -s * 0.03f); },
         [&](float, float y) { return Mix(Rgba::Hex(0xC29BFF), Rgba::Hex(0x7A4CE0), y / s); });
  // A little house with a star: a scene to try.
  const std::vector<Vec> roof = {{c - s * 0.16f, c - s * 0.01f}, {c, c - s * 0.15f}, {c + s * 0.16f, c - s * 0.01f}};
  t.Fill([&](float x, float y) { return sdf::Polygon(x, y, roof) - s * 0.01f; }, [](float, float) { return kWhite; });
  t.Fill([&](float x, float y) { return sdf::RoundBox(x, y, c, c + s * 0.08f, s * 0.11f, s * 0.09f, s * 0.015f); },
         [](float, float) { return kWhite; });
  t.Fill([&](float x, float y) { return sdf::RoundBox(x, y, c, c + s * 0.11f, s * 0.03f, s * 0.06f, s * 0.01f); },
         [](float, float) { return Rgba::Hex(0x7A4CE0); });
  IconKit::Star(t, c + s * 0.26f, c - s * 0.14f, s * 0.1f, Rgba::Hex(0xFFD84A));
  return t;
}

Canvas MetaArt::Rays() const {
  const int n = faces_.size();
  const float s = static_cast<float>(n), c = s * 0.5f;
  Canvas r(n, n);
  r.Fill([&](float x, float y) { return sdf::Circle(x, y, c, c, s * 0.5f); },
         [&](float x, float y) {
           const float a = std::atan2(y - c, x - c);
           // Twelve rays, one every 30 degrees. The factor has to be a whole number, or the
           // pattern would break where atan2 jumps from pi to -pi.
           const float ray = 0.5f + 0.5f * std::cos(a * 12.0f);
           // Reaches 0 at the circle's edge, so the rays end without a rim. The clamp matters
           // because squaring would turn a negative fade positive again.
           const float fade = 1.0f - std::clamp(std::hypot(x - c, y - c) / (s * 0.5f), 0.0f, 1.0f);
           return Rgba{1.0f, 0.93f, 0.6f, (0.25f + 0.55f * Smoothstep(0.35f, 0.9f, ray)) * fade * fade};
         });
  return r;
}

}  // namespace game
