/*
 * Paints square transparent icons whose side comes from the shared CubeFaces, so shapes are
 * written as fractions of that side. Paint picks a painter by path; the painter fills a fresh
 * Canvas back to front, then Paint adds the drop shadow and converts to an image. Shapes are
 * signed distances, negative inside: subtracting a length grows a shape and adding one shrinks it,
 * which makes the rims and inset glosses. Paths repeats the names Paint compares against, so a new
 * icon must be entered in both. The CubeFaces is held by reference and must outlive Icons.
 */
#include "game/content/Icons.h"

#include <charconv>
#include <cmath>

#include "game/content/IconKit.h"

namespace game {
namespace {

using sdf::Vec;

// Accepts text only if the whole of it is one number: "8" and "-1" pass, while "", "+8", "08" and
// "8x" set ok to false. The returned value means nothing unless ok is true, since "8x" still
// returns 8.
int ParseInt(std::string_view s, bool* ok) {
  int v = 0;
  // from_chars needs no terminating zero, which suits a string_view cut out of a longer path. A
  // number too big for int comes back as an error and leaves v at 0.
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  *ok = r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty() && s[0] != '+' &&
        !(s.size() > 1 && s[0] == '0');
  return v;
}

// Target icons exist for cube values 8 and above (smaller ones are never level targets) and for the
// loose binding (-1).
bool IsTargetValue(int v) { return v == -1 || (CubeFaces::ValueIndex(v) >= 2); }

}  // namespace

// The list is built once, on the first call, and later calls return the same vector, so callers
// may keep the reference.
const std::vector<std::string>& Icons::Paths() {
  static const std::vector<std::string> paths = [] {
    std::vector<std::string> p = {"SkillPrefab/Wan",      "SkillPrefab/Bomb",  "SkillPrefab/Card248",
                                  "SkillPrefab/Alive",
                                  "SkillPrefab/Add1",     "SkillPrefab/Add2",  "SkillPrefab/Add3",
                                  "SkillPrefab/jiacheng", "SkillPrefab/tanli", "SkillPrefab/suoxiao",
                                  "Fly/flygold"};
    // Doubling from 8 to 65536 gives 14 values. With the 11 fixed names and one "-1" entry per
    // prefix, the list holds 41 paths.
    for (int v = 8; v <= 65536; v *= 2) p.push_back("LevelFly/" + std::to_string(v));
    p.push_back("LevelFly/-1");
    for (int v = 8; v <= 65536; v *= 2) p.push_back("Target/" + std::to_string(v));
    p.push_back("Target/-1");
    return p;
  }();
  return paths;
}

// Fixed names are compared whole; anything else has to be one of the two value prefixes followed
// by an accepted number. "Target/8" gives a picture, while "Target/4" and "Target/" give an empty
// image.
eng::Image Icons::Paint(std::string_view path) const {
  auto shadowed = [](const Canvas& c) { return IconKit::WithShadow(c).ToImage(); };
  if (path == "SkillPrefab/Wan") return shadowed(Universal());
  if (path == "SkillPrefab/Bomb") return shadowed(BombIcon());
  if (path == "SkillPrefab/Card248") return shadowed(ClearCard());
  if (path == "SkillPrefab/Alive") return shadowed(Alive());
  if (path == "SkillPrefab/Add1") return shadowed(AddSteps(1));
  if (path == "SkillPrefab/Add2") return shadowed(AddSteps(2));
  if (path == "SkillPrefab/Add3") return shadowed(AddSteps(3));
  if (path == "SkillPrefab/jiacheng") return shadowed(Bonus());
  if (path == "SkillPrefab/tanli") return shadowed(Elastic());
  if (path == "SkillPrefab/suoxiao") return shadowed(Shrink());
  if (path == "Fly/flygold") return shadowed(Gold());
  // Both prefixes lead to the same painters, so "LevelFly/64" and "Target/64" are the same
  // picture.
  for (std::string_view prefix : {std::string_view("LevelFly/"), std::string_view("Target/")}) {
    if (path.substr(0, prefix.size()) != prefix) continue;
    bool ok = false;
    const int v = ParseInt(path.substr(prefix.size()), &ok);
    // The value is checked before painting, so Target is not asked for a face outside the accepted
    // range.
    if (!ok || !IsTargetValue(v)) return {};
    return shadowed(v == -1 ? LooseBinding() : Target(v));
  }
  return {};
}

Canvas Icons::Universal() const {
  const int n = faces_.size();
  const float s = static_cast<float>(n);
  Canvas c(n, n);
  // A rainbow cube: the one that becomes any number.
  const float cx = s * 0.5f, cy = s * 0.48f, half = s * 0.38f;
  auto box = [&](float x, float y) { return sdf::RoundBox(x, y, cx, cy, half, half, s * 0.1f); };
  // The white shape is the cube grown by 0.025 of the side. It goes down first, so the rainbow
  // fill on top leaves it visible as a rim.
  c.Fill([&](float x, float y) { return box(x, y) - s * 0.025f; }, [](float, float) { return Rgba{1, 1, 1, 1}; });
  c.Fill(box, [&](float x, float y) {
    // The two offsets add up to 0 at the top left corner and 4 * half at the bottom right, so the
    // hue runs diagonally from 0.92 through 0.52 in the middle to 0.12.
    const float h = 0.92f - 0.8f * ((x - cx + half) + (y - cy + half)) / (4 * half);
    return Hsv(h, 0.62f, 1.0f);
  });
  // -box is the depth inside the cube. The factor is 0.75 at the edge and reaches 1 at a depth of
  // 0.08 of the side, which makes the border look rounded.
  c.Shade(box, [&](float x, float y) { return 1.0f - 0.25f * (1.0f - Smoothstep(0.0f, s * 0.08f, -box(x, y))); });
  // The gloss is an ellipse near the top edge, cut by the cube shrunk by 0.03 so that it stays
  // clear of the rim. It ends at 0.2 * half above the centre.
  c.Fill([&](float x, float y) { return sdf::Intersect(box(x, y) + s * 0.03f, sdf::Ellipse(x, y, cx, cy - half * 0.9f, half * 1.2f, half * 0.7f)); },
         [](float, float) { return Rgba{1, 1, 1, 0.32f}; });
  IconKit::Star(c, cx, cy + s * 0.01f, s * 0.25f, Rgba::Hex(0xFFFFFF));
  IconKit::Sparkle(c, cx + half * 0.8f, cy - half * 0.85f, s * 0.07f);
  return c;
}

Canvas Icons::BombIcon() const {
  const int n = faces_.size();
  const float s = static_cast<float>(n);
  Canvas c(n, n);
  IconKit::Bomb(c, s * 0.44f, s * 0.58f, s * 0.3f);
  return c;
}

Canvas Icons::Alive() const {
  const int n = faces_.size();
  const float s = static_cast<float>(n);
  Canvas c(n, n);
  // A plump glossy heart with a white cross: one more life.
  std::vector<Vec> heart;
  // Walks once round a heart curve in 96 steps. The curve's y points up and the canvas's down,
  // hence the minus: at t = 0 hy is 5, which puts the notch at 0.35 of the side, and at half a
  // turn hy is -17, which puts the tip near 0.88.
  for (int i = 0; i < 96; ++i) {
    const float t = static_cast<float>(i) * 6.2831853f / 96.0f;
    // The sine is negative for the second half of the loop. The exponent must stay a whole number,
    // because pow of a negative base with a fractional one is NaN.
    const float hx = 16.0f * std::pow(std::sin(t), 3.0f);
    const float hy = 13.0f * std::cos(t) - 5.0f * std::cos(2 * t) - 2.0f * std::cos(3 * t) - std::cos(4 * t);
    heart.push_back({s * 0.5f + hx * s * 0.024f, s * 0.47f - hy * s * 0.024f});
  }
  auto shape = [&](float x, float y) { return sdf::Polygon(x, y, heart); };
  c.Fill([&](float x, float y) { return shape(x, y) - s * 0.025f; }, [](float, float) { return Rgba{1, 1, 1, 1}; });
  c.Fill(shape, [&](float, float y) { return Mix(Rgba::Hex(0xFF6B81), Rgba::Hex(0xD81E3F), y / (s * 0.85f)); });
  c.Fill([&](float x, float y) {
           return sdf::Intersect(shape(x, y) + s * 0.04f, sdf::Ellipse(x, y, s * 0.36f, s * 0.33f, s * 0.12f, s * 0.08f));
         },
         [](float, float) { return Rgba{1, 1, 1, 0.45f}; });
  // Half the length and half the width of a cross arm; the second box below swaps them to get the
  // upright bar.
  const float k = s * 0.1f, w = s * 0.045f;
  c.Fill([&](float x, float y) {
           return sdf::Union(sdf::RoundBox(x, y, s * 0.5f, s * 0.5f, k, w, w * 0.5f),
                             sdf::RoundBox(x, y, s * 0.5f, s * 0.5f, w, k, w * 0.5f));
         },
         [](float, float) { return Rgba{1, 1, 1, 1}; });
  IconKit::Sparkle(c, s * 0.76f, s * 0.24f, s * 0.07f);
  return c;
}

Canvas Icons::ClearCard() const {
  const int n = faces_.size();
  const float s = static_cast<float>(n);
  Canvas c(n, n);
  // A tilted gold-rimmed card showing the three small values it sweeps away.
  const Vec centre{s * 0.5f, s * 0.5f};
  const float angle = -0.16f;
  // Turns a canvas point back by the card's tilt. In that frame the card is upright, so the box
  // test, the gradients and the gloss line can be written without the angle.
  auto local = [&](float x, float y) {
    const float cs = std::cos(-angle), sn = std::sin(-angle);
    const float dx = x - centre.x, dy = y - centre.y;
    return Vec{centre.x + dx * cs - dy * sn, centre.y + dx * sn + dy * cs};
  };
  auto card = [&](float x, float y) {
    const Vec q = local(x, y);
    return sdf::RoundBox(q.x, q.y, centre.x, centre.y, s * 0.3f, s * 0.4f, s * 0.06f);
  };
  c.Fill(card, [&](float x, float y) {
    const Vec q = local(x, y);
    return Mix(Rgba::Hex(0xFFE27A), Rgba::Hex(0xE99A12), (q.y - centre.y + s * 0.4f) / (s * 0.8f));
  });
  // Shrinking the card by 0.03 of the side leaves the gold fill beneath showing as an even rim.
  c.Fill([&](float x, float y) { return card(x, y) + s * 0.03f; },
         [&](float x, float y) {
           const Vec q = local(x, y);
           return Mix(Rgba::Hex(0x7D6BFF), Rgba::Hex(0x3D2FB8), (q.y - centre.y + s * 0.4f) / (s * 0.8f));
         });
  c.Fill([&](float x, float y) { return sdf::Intersect(card(x, y) + s * 0.03f, [&] { const Vec q = local(x, y); return q.y - (centre.y - s * 0.08f); }()); },
         [](float, float) { return Rgba{1, 1, 1, 0.12f}; });
  // Three mini cubes 2, 4, 8.
  const int values[3] = {2, 4, 8};
  // The centres climb from (0.34, 0.56) to (0.66, 0.32) of the side. Each step is shorter than a
  // cube's 0.2 width, so neighbours overlap and the loop order puts 8 over 4 over 2.
  for (int i = 0; i < 3; ++i) {
    const float mx = s * (0.34f + 0.16f * static_cast<float>(i)), my = s * (0.56f - 0.12f * static_cast<float>(i));
    const Vec m = Vec{mx, my};
    const float r = s * 0.1f;
    const Rgba col = CubeFaces::ValueColor(CubeFaces::ValueIndex(values[i]));
    // The fill is limited to a box of 2 * r around the cube, enough for the half-size r plus the
    // small downward shift of this shadow.
    c.Fill(mx - 2 * r, my - 2 * r, mx + 2 * r, my + 2 * r,
           [&](float x, float y) { return sdf::RoundBox(x, y, m.x, m.y + s * 0.012f, r, r, r * 0.3f); },
           [](float, float) { return Rgba{0, 0, 0.2f, 0.35f}; });
    c.Fill(mx - 2 * r, my - 2 * r, mx + 2 * r, my + 2 * r,
           [&](float x, float y) { return sdf::RoundBox(x, y, m.x, m.y, r, r, r * 0.3f); },
           [&](float, float y) { return Mix(Lighten(col, 0.25f), Darken(col, 0.1f), (y - my + r) / (2 * r)); });
    faces_.PaintLabel(c, std::to_string(values[i]), mx, my + r * 0.04f, r * 1.3f, r * 1.3f, Rgba{1, 1, 1, 1}, Darken(col, 0.55f), 0.0f);
  }
  IconKit::Sparkle(c, s * 0.76f, s * 0.2f, s * 0.08f);
  IconKit::Sparkle(c, s * 0.24f, s * 0.8f, s * 0.05f);
  return c;
}

Canvas Icons::AddSteps(int steps) const {
  const int n = faces_.size();
  const float s = static_cast<float>(n);
  Canvas c(n, n);
  IconKit::Badge(c, s * 0.5f, s * 0.5f, s * 0.42f, Rgba::Hex(0x2CC46A));
  // The number sits above the middle to leave room for the smaller character for "step" below it.
  faces_.PaintLabel(c, "+" + std::to_string(steps), s * 0.5f, s * 0.44f, s * 0.56f, s * 0.34f, Rgba{1, 1, 1, 1},
                    Rgba::Hex(0x136B38), 0.35f);
  faces_.PaintLabel(c, "步", s * 0.5f, s * 0.71f, s * 0.2f, s * 0.16f, Rgba::Hex(0xFFF3A8), Rgba::Hex(0x136B38), 0.0f);
  return c;
}

Canvas Icons::Bonus() const {
  const int n = faces_.size();
  const float s = static_cast<float>(n);
  Canvas c(n, n);
  IconKit::Badge(c, s * 0.5f, s * 0.5f, s * 0.42f, Rgba::Hex(0xFF9C1A));
  // The arrow rises from the badge's centre, while the label is centred at 0.64 with a height of
  // 0.22, so it starts at about 0.53, just under the arrow's tail.
  IconKit::Arrow(c, {s * 0.5f, s * 0.5f}, {s * 0.5f, s * 0.17f}, s * 0.1f, Rgba::Hex(0xFFF2B0));
  faces_.PaintLabel(c, "x1.2", s * 0.5f, s * 0.64f, s * 0.56f, s * 0.22f, Rgba{1, 1, 1, 1}, Rgba::Hex(0x9A4A00), 0.35f);
  return c;
}

Canvas Icons::Elastic() const {
  const int n = faces_.size();
  const float s = static_cast<float>(n);
  Canvas c(n, n);
  IconKit::Badge(c, s * 0.5f, s * 0.5f, s * 0.42f, Rgba::Hex(0x2F9BFF));
  // A coil spring with a ball bouncing off it.
  const float x0 = s * 0.34f, x1 = s * 0.66f, yTop = s * 0.45f, yBottom = s * 0.75f;
  const int turns = 4;
  std::vector<Vec> zig;
  // Nine points climb from the bottom to the top, even ones on the left and odd ones on the right,
  // so the spring starts and ends on the left side.
  for (int i = 0; i <= turns * 2; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(turns * 2);
    zig.push_back({(i % 2 == 0) ? x0 : x1, yBottom + (yTop - yBottom) * t});
  }
  // Each stretch joins two neighbouring points, so the loop stops one short of the end. White and
  // pale blue alternate to tell the strokes of the coil apart.
  for (std::size_t i = 0; i + 1 < zig.size(); ++i) {
    c.Fill([&](float x, float y) { return sdf::Segment(x, y, zig[i], zig[i + 1], s * 0.032f); },
           [&](float, float) { return i % 2 == 0 ? Rgba::Hex(0xFFFFFF) : Rgba::Hex(0xD6E9FF); });
  }
  c.Fill([&](float x, float y) { return sdf::RoundBox(x, y, s * 0.5f, yBottom + s * 0.02f, s * 0.2f, s * 0.03f, s * 0.02f); },
         [](float, float) { return Rgba::Hex(0x0E4A8A); });
  const float bx = s * 0.5f, by = s * 0.3f, br = s * 0.1f;
  c.Fill([&](float x, float y) { return sdf::Circle(x, y, bx, by, br); },
         [&](float x, float y) {
           // Distance from a highlight set up and left of the ball's centre by 0.4 * br on each
           // axis. The far rim is about 1.57 * br away, so dividing by 1.6 * br uses nearly the
           // whole gradient.
           const float d = std::sqrt((x - bx + br * 0.4f) * (x - bx + br * 0.4f) + (y - by + br * 0.4f) * (y - by + br * 0.4f));
           return Mix(Rgba::Hex(0xFFE680), Rgba::Hex(0xFF8A00), std::clamp(d / (br * 1.6f), 0.0f, 1.0f));
         });
  // Mirrored motion strokes beside the ball, each leaning outwards as it rises.
  for (int side : {-1, 1}) {
    const float sx = bx + static_cast<float>(side) * s * 0.17f;
    c.Fill([&](float x, float y) { return sdf::Segment(x, y, {sx, by - s * 0.02f}, {sx + static_cast<float>(side) * s * 0.05f, by - s * 0.08f}, s * 0.014f); },
           [](float, float) { return Rgba{1, 1, 1, 0.9f}; });
  }
  return c;
}

Canvas Icons::Shrink() const {
  const int n = faces_.size();
  const float s = static_cast<float>(n);
  Canvas c(n, n);
  IconKit::Badge(c, s * 0.5f, s * 0.5f, s * 0.42f, Rgba::Hex(0xA259FF));
  // Four arrows pressing a small cube.
  const float k = s * 0.5f;
  const float r = s * 0.09f;
  c.Fill([&](float x, float y) { return sdf::RoundBox(x, y, k, k, r, r, r * 0.3f); },
         [&](float, float y) { return Mix(Rgba::Hex(0xFFFFFF), Rgba::Hex(0xE2D4FF), (y - k + r) / (2 * r)); });
  // The index picks the corner: 0 is top left, 1 top right, 2 bottom left, 3 bottom right. The
  // tips stop 0.13 of the side from the centre on each axis, outside the cube's half-size of 0.09.
  for (int i = 0; i < 4; ++i) {
    const float ax = (i % 2 == 0) ? -1.0f : 1.0f, ay = (i < 2) ? -1.0f : 1.0f;
    IconKit::Arrow(c, {k + ax * s * 0.28f, k + ay * s * 0.28f}, {k + ax * s * 0.13f, k + ay * s * 0.13f}, s * 0.055f,
                   Rgba::Hex(0xFFF1A0));
  }
  return c;
}

Canvas Icons::Gold() const {
  const int n = faces_.size();
  const float s = static_cast<float>(n);
  Canvas c(n, n);
  IconKit::Coin(c, s * 0.5f, s * 0.48f, s * 0.4f);
  return c;
}

Canvas Icons::Target(int value) const {
  const int n = faces_.size();
  const float s = static_cast<float>(n);
  // The classic cube face, rounded off and set a little in from the edges.
  const eng::Image face = faces_.Face(0, value);
  Canvas tile(n, n);
  // A constant distance of -1 counts as inside everywhere, so this fill copies the face pixel by
  // pixel. The face is read at the canvas's own coordinates and must therefore be at least n by n.
  tile.Fill([](float, float) { return -1.0f; },
            [&](float x, float y) {
              const std::uint8_t* p = face.At(static_cast<int>(x), static_cast<int>(y));
              return Rgba{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
            });
  // Clipping follows the copy, since it has to cut the corners off pixels that are already there.
  tile.Clip([&](float x, float y) { return sdf::RoundBox(x, y, s * 0.5f, s * 0.5f, s * 0.47f, s * 0.47f, s * 0.17f); });
  Canvas c(n, n);
  // Scaled to 0.86, the tile has 0.07 of the side free left and right, 0.05 above and 0.09 below,
  // where the drop shadow falls.
  c.Draw(tile, s * 0.07f, s * 0.05f, 0.86f);
  return c;
}

// Order makes the knot: the bands cross first, the disc then hides the crossing, and the two loose
// ends come last, starting at 0.6, inside the disc's lower edge at 0.62.
Canvas Icons::LooseBinding() const {
  const int n = faces_.size();
  const float s = static_cast<float>(n);
  Canvas c(n, n);
  // A loop of rope tied in a knot: two crossing bands and the knot.
  IconKit::Rope(c, {s * 0.18f, s * 0.22f}, {s * 0.82f, s * 0.78f}, s * 0.13f);
  IconKit::Rope(c, {s * 0.82f, s * 0.22f}, {s * 0.18f, s * 0.78f}, s * 0.13f);
  c.Fill([&](float x, float y) { return sdf::Circle(x, y, s * 0.5f, s * 0.5f, s * 0.12f); },
         [&](float x, float y) {
           // The light spot is up and left of the knot's centre, so the far rim is about 0.177 of
           // the side away. That is more than the 0.16 divisor, and the clamp keeps the mix at its
           // dark end.
           const float d = std::sqrt((x - s * 0.46f) * (x - s * 0.46f) + (y - s * 0.46f) * (y - s * 0.46f));
           return Mix(Rgba::Hex(0xF2D199), Rgba::Hex(0x8A5A2B), std::clamp(d / (s * 0.16f), 0.0f, 1.0f));
         });
  IconKit::Rope(c, {s * 0.5f, s * 0.6f}, {s * 0.42f, s * 0.86f}, s * 0.08f);
  IconKit::Rope(c, {s * 0.5f, s * 0.6f}, {s * 0.6f, s * 0.84f}, s * 0.08f);
  return c;
}

}  // namespace game
