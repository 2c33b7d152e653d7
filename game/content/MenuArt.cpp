/*
 * Paints the menu's title, a small dot and a set of round badges, sized from the CubeFaces that
 * also supplies the cube faces and text. Paint sends a path to Title or Dot, or looks it up in the
 * badge table and passes that row's colour and glyph name to Badge. Badges get their drop shadow
 * in Paint; Title blurs and lays down its own, and Dot has none. Pictures are built back to front,
 * so the order of the fills decides what stays visible.
 */
#include "game/content/MenuArt.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/content/IconKit.h"

namespace game {
namespace {

using sdf::Vec;

constexpr float kPi = 3.14159265f;

const Rgba kWhite{1, 1, 1, 1};

// One table row. The glyph must be a name that Badge compares against; any other text leaves a
// plain coloured disc.
struct BadgeLook {
  std::string_view path;
  unsigned colour;
  std::string_view glyph;
};

// Every badge: its path, its colour and the glyph painted on it.
constexpr BadgeLook kBadges[] = {
    {"Menu/Endless", 0x8B5CF6, "infinity"}, {"Menu/Water", 0x1EA7F0, "fountain"},
    {"Menu/Level", 0xFF8A1F, "flag"},       {"Menu/Online", 0xF0465A, "versus"},
    {"Menu/Shop", 0xFF5FA2, "palette"},     {"Menu/Wheel", 0xFFB31A, "wheel"},
    {"Menu/Scenes", 0x2FBF71, "island"},    {"Menu/SoundOn", 0x2F9BFF, "sound"},
    {"Menu/SoundOff", 0x9AA3B5, "mute"},    {"Menu/VibrateOn", 0x2F9BFF, "vibrate"},
    {"Menu/VibrateOff", 0x9AA3B5, "still"}, {"Menu/Home", 0x2F9BFF, "home"},
    {"Menu/Back", 0x7B6CF0, "back"},
};

// Rotates p about centre; with y pointing down, a positive angle turns clockwise on screen.
// Passing the negated turn takes a canvas point back into a cube's upright frame.
Vec Turn(Vec p, Vec centre, float radians) {
  const float c = std::cos(radians), s = std::sin(radians);
  const Vec d = p - centre;
  return {centre.x + d.x * c - d.y * s, centre.y + d.x * s + d.y * c};
}

}  // namespace

// Badge paths are taken from the table, so a new row is listed here and found by Paint without
// further edits.
const std::vector<std::string>& MenuArt::Paths() {
  static const std::vector<std::string> paths = [] {
    std::vector<std::string> p = {"Menu/Title", "Menu/Dot"};
    for (const BadgeLook& b : kBadges) p.emplace_back(b.path);
    return p;
  }();
  return paths;
}

eng::Image MenuArt::Paint(std::string_view path) const {
  if (path == "Menu/Title") return Title().ToImage();
  if (path == "Menu/Dot") return Dot().ToImage();
  for (const BadgeLook& b : kBadges) {
    // Table paths are unique, so the first match ends the search.
    if (path == b.path) return IconKit::WithShadow(Badge(Rgba::Hex(b.colour), b.glyph)).ToImage();
  }
  return {};
}

// Three classic cubes (2, 4, 8) tumbling over the name, which is drawn in warm gold with a thick plum rim, a
// white inner line and a soft shadow.
Canvas MenuArt::Title() const {
  // The canvas is four faces wide and two high. The positions and sizes of the cubes below are in
  // face units, so x = 2.0 is the middle.
  const int n = faces_.size();
  const int w = n * 4, h = n * 2;
  const float s = static_cast<float>(n);
  Canvas c(w, h);

  struct Tumble {
    int value;
    float x, y, size, turn;
  };
  // The order is also the stacking order: 4 overlaps the edge of 2, and 8 the edge of 4, each
  // dropping its shadow on the cube before it.
  const Tumble cubes[] = {{2, 1.35f, 0.56f, 0.62f, -0.26f}, {4, 2.0f, 0.46f, 0.74f, 0.05f}, {8, 2.65f, 0.58f, 0.62f, 0.3f}};
  for (const Tumble& t : cubes) {
    const eng::Image face = faces_.Face(0, t.value);
    const Vec centre{t.x * s, t.y * s};
    const float half = t.size * s * 0.5f;
    // The face sampled through the cube's turn, clipped to its rounded outline, over a soft shadow.
    auto inside = [&](float x, float y) {
      const Vec p = Turn({x, y}, centre, -t.turn);
      return sdf::RoundBox(p.x, p.y, centre.x, centre.y, half, half, half * 0.3f);
    };
    // The silhouette goes onto a canvas of its own, so that blurring its alpha does not disturb
    // the cubes already painted.
    Canvas shadowSrc(w, h);
    shadowSrc.Fill(inside, [](float, float) { return Rgba{0, 0, 0, 1}; });
    Mask shadow = shadowSrc.AlphaMask();
    // The radius is cut to whole pixels. Below a face size of 34 it becomes 0, Blur returns at
    // once and the shadow keeps a hard edge.
    shadow.Blur(static_cast<int>(s * 0.03f));
    c.DrawMask(shadow, 0.4f, Rgba::Hex(0x241A4A), 0, static_cast<int>(s * 0.05f));
    // The limits only save work. A square's corner lies at most 1.42 * half from its centre at any
    // angle, so 1.5 * half holds the turned cube.
    c.Fill(centre.x - half * 1.5f, centre.y - half * 1.5f, centre.x + half * 1.5f, centre.y + half * 1.5f, inside,
           [&](float x, float y) {
             const Vec p = Turn({x, y}, centre, -t.turn);
             // Maps the cube's width onto the face's pixels: the left edge gives 0 and the centre
             // s / 2. The right edge gives n, one past the last pixel, so the clamp is needed to
             // stay inside the image.
             const int fx = std::clamp(static_cast<int>((p.x - centre.x + half) / (2.0f * half) * s), 0, n - 1);
             const int fy = std::clamp(static_cast<int>((p.y - centre.y + half) / (2.0f * half) * s), 0, n - 1);
             const std::uint8_t* px = face.At(fx, fy);
             // The face's own alpha is dropped, leaving the cube's outline to the inside shape
             // alone.
             return Rgba{px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, 1.0f};
           });
  }

  TextRenderer::Style style;
  style.bold = 0.06f;
  style.outline = 0.13f;
  style.tracking = 0.02f;
  style.pad = static_cast<int>(s * 0.08f);
  // Fit returns two masks, the letters and their wider outline. They are layered from here on as
  // shadow, plum rim, white line, gold letters and gloss, each covering part of the one before.
  const TextRenderer::Text name = faces_.text().Fit(kTitle, w * 0.5f, s * 1.42f, w * 0.94f, s * 0.86f, style);
  // Works on a copy, because the sharp outline is still needed for the rim.
  Mask shadow = name.outline;
  shadow.Blur(static_cast<int>(s * 0.03f));
  c.DrawMask(shadow, 0.55f, Rgba::Hex(0x1B1238), 0, static_cast<int>(s * 0.06f));
  // The gradient follows the mask's own place and height on the canvas, so it spans the name
  // whatever size the text was fitted to.
  const float top = static_cast<float>(name.outline.originY);
  const float tall = static_cast<float>(name.outline.height);
  c.DrawMask(name.outline, 1.0f, [&](float, float y) {
    return Mix(Rgba::Hex(0x6A3FC8), Rgba::Hex(0x3A1F78), Smoothstep(top, top + tall, y));
  });
  // The white line between the rim and the letters: the letters grown a little.
  Mask line = name.fill;
  // Faces smaller than 84 would round the radius down to 0 and lose the line, hence the minimum of
  // one pixel.
  line.Blur(std::max(1, static_cast<int>(s * 0.012f)));
  // Blurring spreads coverage past the letters' edges, and the gain then hardens it: 0.5 is
  // clamped to 1 and 0.2 becomes 0.44. The result is a slightly fatter copy of the letters.
  for (float& a : line.a) a = std::clamp(a * 2.2f, 0.0f, 1.0f);
  c.DrawMask(line, 1.0f, kWhite);
  const float ft = static_cast<float>(name.fill.originY), fh = static_cast<float>(name.fill.height);
  c.DrawMask(name.fill, 1.0f, [&](float, float y) {
    // The colour jumps from yellow to orange at t = 0.45, giving the letters a horizon like
    // polished metal. Each branch rescales its part of t to 0 … 1 for Mix.
    const float t = Smoothstep(ft, ft + fh, y);
    return t < 0.45f ? Mix(Rgba::Hex(0xFFF6A8), Rgba::Hex(0xFFD23A), t / 0.45f)
                     : Mix(Rgba::Hex(0xFFB21F), Rgba::Hex(0xFF7A1A), (t - 0.45f) / 0.55f);
  });
  // A gloss band over the upper half of the letters.
  c.DrawMask(name.fill, 1.0f, [&](float, float y) {
    // The white fades from 0.28 at the top to nothing at t = 0.42, just before the colour jump.
    const float t = Smoothstep(ft, ft + fh, y);
    return Rgba{1, 1, 1, t < 0.42f ? 0.28f * (1.0f - t / 0.42f) : 0.0f};
  });
  return c;
}

// A quarter of the face size in whole pixels, so a face of 128 gives a dot picture of 32.
Canvas MenuArt::Dot() const {
  const int n = faces_.size() / 4;
  const float s = static_cast<float>(n);
  Canvas c(n, n);
  IconKit::Badge(c, s * 0.5f, s * 0.5f, s * 0.42f, Rgba::Hex(0xFF3B4E));
  return c;
}

// Paints the disc first and then the glyph on top. Holes cut into a glyph are simply left
// unpainted, so the badge's colour shows through them.
Canvas MenuArt::Badge(const Rgba& color, std::string_view glyph) const {
  const int n = faces_.size();
  const float s = static_cast<float>(n);
  const float cx = s * 0.5f, cy = s * 0.5f;
  Canvas c(n, n);
  IconKit::Badge(c, cx, cy, s * 0.42f, color);
  const Rgba ink = Darken(color, 0.35f);
  // Fills a shape with one flat colour, white unless another is given. Both arguments are used
  // only while the call runs, so the temporary shapes below are fine.
  auto paint = [&](auto&& shape, const Rgba& colour = kWhite) { c.Fill(shape, [&](float, float) { return colour; }); };
  const float line = s * 0.045f;

  if (glyph == "infinity") {
    // Two loops meeting in the middle.
    paint([&](float x, float y) {
      // Each ellipse is as wide as its centre is far from cx, so the two outlines touch at the
      // middle of the badge.
      return sdf::Union(sdf::Outline(sdf::Ellipse(x, y, cx - s * 0.1f, cy, s * 0.1f, s * 0.075f), line * 1.2f),
                        sdf::Outline(sdf::Ellipse(x, y, cx + s * 0.1f, cy, s * 0.1f, s * 0.075f), line * 1.2f));
    });
  } else if (glyph == "fountain") {
    // A nozzle throwing three small cubes along an arc.
    paint([&](float x, float y) { return sdf::RoundBox(x, y, cx, cy + s * 0.16f, s * 0.06f, s * 0.05f, s * 0.015f); });
    for (int i = 0; i < 3; ++i) {
      // The angles are 0.72, 0.5 and 0.28 of half a turn. That puts the cubes left, centre and
      // right, with the middle one highest and the sizes growing to the right.
      const float a = kPi * (0.72f - 0.22f * static_cast<float>(i));
      const Vec p{cx + std::cos(a) * s * 0.2f, cy + s * 0.1f - std::sin(a) * s * 0.26f};
      const float k = s * (0.035f + 0.008f * static_cast<float>(i));
      paint([&](float x, float y) { return sdf::RoundBox(x, y, p.x, p.y, k, k, k * 0.3f); });
    }
  } else if (glyph == "flag") {
    paint([&](float x, float y) { return sdf::Segment(x, y, {cx - s * 0.1f, cy - s * 0.17f}, {cx - s * 0.1f, cy + s * 0.18f}, s * 0.022f); });
    const std::vector<Vec> cloth = {{cx - s * 0.09f, cy - s * 0.17f}, {cx + s * 0.16f, cy - s * 0.1f}, {cx - s * 0.09f, cy - s * 0.01f}};
    // Growing the triangle by 0.01 of the side rounds its corners; its straight edge overlaps the
    // pole, so no gap shows.
    paint([&](float x, float y) { return sdf::Polygon(x, y, cloth) - s * 0.01f; });
  } else if (glyph == "versus") {
    faces_.PaintLabel(c, "VS", cx, cy, s * 0.48f, s * 0.34f, kWhite, ink, 0.0f);
  } else if (glyph == "palette") {
    // A painter's palette with four colours and the thumb hole.
    paint([&](float x, float y) {
      return sdf::Subtract(sdf::Ellipse(x, y, cx, cy, s * 0.2f, s * 0.16f), sdf::Circle(x, y, cx + s * 0.08f, cy + s * 0.07f, s * 0.04f));
    });
    const unsigned spots[] = {0xFF4D5E, 0xFFC61A, 0x3CCB5A, 0x2F9BFF};
    for (int i = 0; i < 4; ++i) {
      // The angles run from 1.1 to 2.0 * kPi, which is over the top and down to the right-hand
      // side. The lower right is left free for the thumb hole.
      const float a = kPi * (1.1f + 0.3f * static_cast<float>(i));
      const Vec p{cx + std::cos(a) * s * 0.11f, cy + std::sin(a) * s * 0.085f};
      paint([&](float x, float y) { return sdf::Circle(x, y, p.x, p.y, s * 0.032f); }, Rgba::Hex(spots[i]));
    }
  } else if (glyph == "wheel") {
    // Eight coloured segments under a white rim and hub, and the pointer at the top.
    const float r = s * 0.19f;
    const unsigned segments[] = {0xFF4D5E, 0xFFC61A, 0x3CCB5A, 0x2F9BFF, 0xFF5FA2, 0xFF9A1F, 0x8B5CF6, 0x1EC8C8};
    c.Fill([&](float x, float y) { return sdf::Circle(x, y, cx, cy + s * 0.02f, r); },
           [&](float x, float y) {
             // atan2 gives -kPi … kPi, shifted here to 0 … 2 * kPi, so segment 0 starts at the
             // left and the count runs clockwise. A full 2 * kPi would give index 8, which the
             // clamp brings back to 7.
             const float a = std::atan2(y - cy - s * 0.02f, x - cx) + kPi;
             const int k = std::clamp(static_cast<int>(a / (kPi / 4.0f)), 0, 7);
             return Rgba::Hex(segments[k]);
           });
    paint([&](float x, float y) { return sdf::Outline(sdf::Circle(x, y, cx, cy + s * 0.02f, r), line); });
    paint([&](float x, float y) { return sdf::Circle(x, y, cx, cy + s * 0.02f, s * 0.035f); });
    // The tip reaches 0.05 of the side below the wheel's nominal top line at cy - r; the wheel
    // itself is centred 0.02 lower, so the overlap is 0.03.
    const std::vector<Vec> pointer = {{cx - s * 0.05f, cy - r - s * 0.03f}, {cx + s * 0.05f, cy - r - s * 0.03f}, {cx, cy - r + s * 0.05f}};
    paint([&](float x, float y) { return sdf::Polygon(x, y, pointer) - s * 0.008f; });
  } else if (glyph == "island") {
    // A green hill on the sea with a little house.
    paint([&](float x, float y) { return sdf::Intersect(sdf::Ellipse(x, y, cx, cy + s * 0.12f, s * 0.2f, s * 0.14f), y - (cy + s * 0.12f)); });
    paint([&](float x, float y) { return sdf::RoundBox(x, y, cx, cy + s * 0.165f, s * 0.2f, s * 0.025f, s * 0.02f); });
    paint([&](float x, float y) { return sdf::RoundBox(x, y, cx + s * 0.02f, cy - s * 0.02f, s * 0.065f, s * 0.055f, s * 0.01f); });
    const std::vector<Vec> roof = {{cx - s * 0.07f, cy - s * 0.07f}, {cx + s * 0.02f, cy - s * 0.16f}, {cx + s * 0.11f, cy - s * 0.07f}};
    paint([&](float x, float y) { return sdf::Polygon(x, y, roof) - s * 0.01f; });
    // Hill, walls and roof are the same white and merge into one silhouette, so the door is
    // painted in the dark ink to stand out.
    paint([&](float x, float y) { return sdf::RoundBox(x, y, cx + s * 0.02f, cy - s * 0.0f, s * 0.018f, s * 0.03f, s * 0.005f); }, ink);
  } else if (glyph == "sound" || glyph == "mute") {
    // A speaker; sound waves when on, a cross when off.
    const std::vector<Vec> cone = {{cx - s * 0.16f, cy - s * 0.05f}, {cx - s * 0.09f, cy - s * 0.05f}, {cx, cy - s * 0.13f},
                                   {cx, cy + s * 0.13f}, {cx - s * 0.09f, cy + s * 0.05f}, {cx - s * 0.16f, cy + s * 0.05f}};
    paint([&](float x, float y) { return sdf::Polygon(x, y, cone) - s * 0.01f; });
    if (glyph == "sound") {
      for (float r : {s * 0.08f, s * 0.15f}) {
        paint([&](float x, float y) {
          // The second distance is negative to the right of cx + 0.03 * s, which cuts each ring
          // down to the arc facing away from the speaker.
          return sdf::Intersect(sdf::Outline(sdf::Circle(x, y, cx + s * 0.01f, cy, r), line * 0.9f), -(x - cx - s * 0.03f));
        });
      }
    } else {
      // The sign flips the stroke's slope, so the two passes form the cross.
      for (float d : {1.0f, -1.0f}) {
        paint([&](float x, float y) {
          return sdf::Segment(x, y, {cx + s * 0.05f, cy - s * 0.06f * d}, {cx + s * 0.17f, cy + s * 0.06f * d}, line * 0.5f);
        });
      }
    }
  } else if (glyph == "vibrate" || glyph == "still") {
    // A phone; shaking lines at its sides when on, a slash across when off.
    paint([&](float x, float y) {
      // The screen is cut out slightly above the centre, which leaves a thicker edge at the bottom
      // of the phone.
      return sdf::Subtract(sdf::RoundBox(x, y, cx, cy, s * 0.08f, s * 0.15f, s * 0.025f),
                           sdf::RoundBox(x, y, cx, cy - s * 0.01f, s * 0.055f, s * 0.105f, s * 0.01f));
    });
    if (glyph == "vibrate") {
      for (float side : {-1.0f, 1.0f}) {
        for (float k : {0.13f, 0.19f}) {
          paint([&](float x, float y) {
            // Side mirrors the mark and k sets its distance. Each mark is two short strokes that
            // bulge outwards at mid-height, two marks per side.
            const float px = cx + side * s * k;
            return sdf::Union(sdf::Segment(x, y, {px, cy - s * 0.08f}, {px + side * s * 0.025f, cy}, line * 0.35f),
                              sdf::Segment(x, y, {px + side * s * 0.025f, cy}, {px, cy + s * 0.08f}, line * 0.35f));
          });
        }
      }
    } else {
      paint([&](float x, float y) {
        return sdf::Segment(x, y, {cx - s * 0.17f, cy + s * 0.17f}, {cx + s * 0.17f, cy - s * 0.17f}, line * 0.5f);
      });
    }
  } else if (glyph == "home") {
    const std::vector<Vec> roof = {{cx - s * 0.18f, cy - s * 0.01f}, {cx, cy - s * 0.17f}, {cx + s * 0.18f, cy - s * 0.01f}};
    paint([&](float x, float y) { return sdf::Polygon(x, y, roof) - s * 0.012f; });
    paint([&](float x, float y) {
      // The door cut reaches 0.17 of the side below the centre and the wall ends at 0.16, so the
      // doorway is open at the bottom.
      return sdf::Subtract(sdf::RoundBox(x, y, cx, cy + s * 0.07f, s * 0.12f, s * 0.09f, s * 0.015f),
                           sdf::RoundBox(x, y, cx, cy + s * 0.11f, s * 0.035f, s * 0.06f, s * 0.01f));
    });
  } else if (glyph == "back") {
    // The arrow points at its second end, so running from right to left makes it point back.
    IconKit::Arrow(c, {cx + s * 0.15f, cy}, {cx - s * 0.16f, cy}, s * 0.08f, kWhite);
  }
  return c;
}

}  // namespace game
