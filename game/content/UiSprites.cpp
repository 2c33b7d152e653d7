/*
 * Paints the user interface sprites from code, at a resolution taken from the CubeFaces object.
 * Paint maps a path to one painter, which fills a fresh Canvas with layers from back to front and
 * is turned into an image. Shapes are signed distances, negative inside, and their measures are
 * fractions of the canvas, so a sprite keeps its proportions at any texture size. The nine-slice
 * insets are fractions of the same size and have to follow the shapes: moving a corner in a
 * painter can call for a new inset. CubeFaces is held by reference and must outlive this object.
 */
#include "game/content/UiSprites.h"

#include <cmath>
#include <utility>

#include "game/content/IconKit.h"

namespace game {
namespace {

using sdf::Vec;

}  // namespace

// Each name listed has its own branch in Paint, and the two must be kept in step: a name added
// only here would paint an empty image. The list is built on the first call and lives until the
// program ends, so the reference stays valid.
const std::vector<std::string>& UiSprites::Paths() {
  static const std::vector<std::string> paths = {
      "UI/Panel", "UI/ButtonGreen", "UI/ButtonOrange", "UI/ButtonBlue", "UI/ButtonGrey", "UI/Close", "UI/Coin",
      "UI/Star",  "UI/ProgressFrame", "UI/ProgressFill", "UI/Video", "UI/Lock", "UI/Tick", "UI/Ribbon",
      "UI/Pause", "UI/Play", "UI/Restart", "UI/AutoOn", "UI/AutoOff", "UI/Gear",
      "Fx/Glow",  "Fx/Spark",
  };
  return paths;
}

// Uses the size the painters use, so the inset matches the painted image.
int UiSprites::Border(std::string_view path) const { return BorderFor(path, faces_.size()); }

// Insets are fractions of the texture width, cut down to whole pixels: at 256 a panel gets 71, a
// button 61, a progress bar 30 and a ribbon 51. `textureSize` must be the size the sprites are
// painted at, or the slices will miss the corners.
int UiSprites::BorderFor(std::string_view path, int textureSize) {
  const float s = static_cast<float>(textureSize);
  if (path == "UI/Panel") return static_cast<int>(s * 0.28f);
  // One test covers the four button colours. The fraction is the pill's side margin, 0.04 of the
  // width, plus its corner radius, 0.4 of a height that is half the width: 0.04 + 0.2 = 0.24.
  if (path.substr(0, 9) == "UI/Button") return static_cast<int>(s * 0.24f);
  // The frame's rounded end takes 0.02 of the width as margin and 0.38 / 4 = 0.095 as radius,
  // 0.115 in all, so 0.12 just clears it. The fill's end, 0.04 + 0.07, is shorter.
  if (path == "UI/ProgressFrame" || path == "UI/ProgressFill") return static_cast<int>(s * 0.12f);
  // The tails reach 0.14 of the width inwards, so 0.2 keeps them and their folds out of the
  // stretched middle.
  if (path == "UI/Ribbon") return static_cast<int>(s * 0.2f);
  return 0;
}

// Single icons go through IconKit::WithShadow. The panel and the buttons draw their own shadow,
// and the bars, the ribbon and the two effects get none.
eng::Image UiSprites::Paint(std::string_view path) const {
  if (path == "UI/Panel") return Panel().ToImage();
  if (path == "UI/ButtonGreen") return Button(Rgba::Hex(0x3CCB5A)).ToImage();
  if (path == "UI/ButtonOrange") return Button(Rgba::Hex(0xFF9A1F)).ToImage();
  if (path == "UI/ButtonBlue") return Button(Rgba::Hex(0x2F9BFF)).ToImage();
  if (path == "UI/ButtonGrey") return Button(Rgba::Hex(0xA3AAB8)).ToImage();
  if (path == "UI/Close") return IconKit::WithShadow(Close()).ToImage();
  if (path == "UI/Coin") return IconKit::WithShadow(CoinSprite()).ToImage();
  if (path == "UI/Star") return IconKit::WithShadow(StarSprite()).ToImage();
  if (path == "UI/ProgressFrame") return BarFrame().ToImage();
  if (path == "UI/ProgressFill") return BarFill().ToImage();
  if (path == "UI/Video") return IconKit::WithShadow(Video()).ToImage();
  if (path == "UI/Lock") return IconKit::WithShadow(Lock()).ToImage();
  if (path == "UI/Tick") return IconKit::WithShadow(Tick()).ToImage();
  if (path == "UI/Ribbon") return Ribbon().ToImage();
  // The number picks the glyph in RoundButton's switch and must match its cases.
  if (path == "UI/Pause") return IconKit::WithShadow(RoundButton(Rgba::Hex(0x2F9BFF), 0)).ToImage();
  if (path == "UI/Play") return IconKit::WithShadow(RoundButton(Rgba::Hex(0x3CCB5A), 1)).ToImage();
  if (path == "UI/Restart") return IconKit::WithShadow(RoundButton(Rgba::Hex(0xFF9A1F), 2)).ToImage();
  if (path == "UI/AutoOn") return IconKit::WithShadow(RoundButton(Rgba::Hex(0x3CCB5A), 3)).ToImage();
  // Same robot as AutoOn; only the badge colour tells the two states apart.
  if (path == "UI/AutoOff") return IconKit::WithShadow(RoundButton(Rgba::Hex(0x9AA3B5), 3)).ToImage();
  if (path == "UI/Gear") return IconKit::WithShadow(RoundButton(Rgba::Hex(0x7B6CF0), 4)).ToImage();
  if (path == "Fx/Glow") return Glow().ToImage();
  if (path == "Fx/Spark") return Spark().ToImage();
  // An unknown path is not an error: the caller gets an empty image.
  return {};
}

Canvas UiSprites::Panel() const {
  const int n = faces_.size();
  const float s = static_cast<float>(n);
  Canvas layer(n, n);
  // `grow` changes the half sizes and the corner radius together, so inset copies keep an even
  // distance from the edge. At 256 pixels a grow of -3.07 takes the half size from 112.64 to
  // 109.57 and the radius from 30.72 to 27.65.
  auto box = [&](float x, float y, float grow) {
    return sdf::RoundBox(x, y, s * 0.5f, s * 0.5f, s * 0.44f + grow, s * 0.44f + grow, s * 0.12f + grow);
  };
  // The shadow has its own canvas because only its alpha is wanted, blurred, while the panel's
  // edge stays sharp. It is drawn first, a little lower, so that the panel covers all but its rim.
  Canvas shadowSrc(n, n);
  shadowSrc.Fill([&](float x, float y) { return box(x, y, 0); }, [](float, float) { return Rgba{0, 0, 0, 1}; });
  Mask shadow = shadowSrc.AlphaMask();
  shadow.Blur(static_cast<int>(s * 0.02f));
  layer.DrawMask(shadow, 0.35f, Rgba::Hex(0x1A2040), 0, static_cast<int>(s * 0.02f));
  // A full-size box in the border colour; the next fill is inset by 0.012 of the size and leaves
  // this showing as a thin edge.
  layer.Fill([&](float x, float y) { return box(x, y, 0); }, [](float, float) { return Rgba::Hex(0xC9D3E6); });
  layer.Fill([&](float x, float y) { return box(x, y, -s * 0.012f); },
             [&](float, float y) { return Mix(Rgba::Hex(0xFFFFFF), Rgba::Hex(0xEEF2FA), y / s); });
  // A hairline further in, made from the distance to an inset box rather than from a shape of its
  // own.
  layer.Fill([&](float x, float y) { return sdf::Outline(box(x, y, -s * 0.035f), s * 0.006f); },
             [](float, float) { return Rgba::Hex(0xDCE3F0); });
  return layer;
}

// Layers one pill shape at different offsets and insets. The canvas is half as high as it is wide,
// and vertical measures use the height. The pill spans 0.10 to 0.82 of it, which leaves room below
// for the lip, down to 0.89, and for the shadow.
Canvas UiSprites::Button(const Rgba& color) const {
  const int w = faces_.size(), h = faces_.size() / 2;
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  Canvas c(w, h);
  const float r = fh * 0.4f;
  // `dy` slides the pill down and `grow` insets it evenly when negative.
  auto pill = [&](float x, float y, float dy, float grow) {
    return sdf::RoundBox(x, y, fw * 0.5f, fh * 0.46f + dy, fw * 0.46f + grow, fh * 0.36f + grow, r + grow);
  };
  // Soft shadow, darker lip (the button's depth), body, gloss.
  Canvas shadowSrc(w, h);
  shadowSrc.Fill([&](float x, float y) { return pill(x, y, fh * 0.06f, 0); }, [](float, float) { return Rgba{0, 0, 0, 1}; });
  Mask shadow = shadowSrc.AlphaMask();
  shadow.Blur(static_cast<int>(fh * 0.03f));
  c.DrawMask(shadow, 0.35f, Rgba::Hex(0x101830), 0, static_cast<int>(fh * 0.03f));
  // The same pill 0.07 lower in a darker tone: the body drawn over it leaves only the lower lip in
  // sight.
  c.Fill([&](float x, float y) { return pill(x, y, fh * 0.07f, 0); }, [&](float, float) { return Darken(color, 0.32f); });
  // White at full size; the body, inset by 0.035 of the height, turns it into a rim.
  c.Fill([&](float x, float y) { return pill(x, y, 0, 0); }, [](float, float) { return Rgba{1, 1, 1, 1}; });
  c.Fill([&](float x, float y) { return pill(x, y, 0, -fh * 0.035f); },
         [&](float, float y) { return Mix(Lighten(color, 0.2f), Darken(color, 0.06f), Smoothstep(fh * 0.12f, fh * 0.8f, y)); });
  // `y - fh * 0.42f` is negative above that line, so the intersection keeps only the upper part of
  // the pill. The white fades from alpha 0.43 at the top to 0.08 at the line, which leaves a faint
  // lower edge to the gloss.
  c.Fill([&](float x, float y) { return sdf::Intersect(pill(x, y, 0, -fh * 0.07f), y - fh * 0.42f); },
         [&](float, float y) { return Rgba{1, 1, 1, 0.35f * (1.0f - Smoothstep(fh * 0.15f, fh * 0.42f, y)) + 0.08f}; });
  return c;
}

Canvas UiSprites::Close() const {
  const int n = faces_.size();
  const float s = static_cast<float>(n);
  Canvas c(n, n);
  IconKit::Badge(c, s * 0.5f, s * 0.5f, s * 0.4f, Rgba::Hex(0xFF4D5E));
  const float k = s * 0.14f;
  for (int i = 0; i < 2; ++i) {
    // `dir` flips the y offsets: the first stroke runs from top left to bottom right, the second
    // from bottom left to top right. At 256 pixels they span 92.16 to 163.84 both ways.
    const float dir = i == 0 ? 1.0f : -1.0f;
    c.Fill([&](float x, float y) { return sdf::Segment(x, y, {s * 0.5f - k, s * 0.5f - k * dir}, {s * 0.5f + k, s * 0.5f + k * dir}, s * 0.055f); },
           [](float, float) { return Rgba{1, 1, 1, 1}; });
  }
  return c;
}

Canvas UiSprites::CoinSprite() const {
  const int n = faces_.size();
  const float s = static_cast<float>(n);
  Canvas c(n, n);
  IconKit::Coin(c, s * 0.5f, s * 0.48f, s * 0.4f);
  return c;
}

Canvas UiSprites::StarSprite() const {
  const int n = faces_.size();
  const float s = static_cast<float>(n);
  Canvas c(n, n);
  IconKit::Star(c, s * 0.5f, s * 0.52f, s * 0.44f, Rgba::Hex(0xFFC61A));
  return c;
}

Canvas UiSprites::BarFrame() const {
  const int w = faces_.size(), h = faces_.size() / 4;
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  Canvas c(w, h);
  // The radius equals the half height, and `grow` changes both alike, so the ends stay half
  // circles at every inset.
  auto bar = [&](float x, float y, float grow) { return sdf::RoundBox(x, y, fw * 0.5f, fh * 0.5f, fw * 0.48f + grow, fh * 0.38f + grow, fh * 0.38f + grow); };
  c.Fill([&](float x, float y) { return bar(x, y, 0); }, [](float, float) { return Rgba{1, 1, 1, 0.95f}; });
  c.Fill([&](float x, float y) { return bar(x, y, -fh * 0.07f); },
         [&](float, float y) { return Mix(Rgba::Hex(0x2A2F4A, 0.9f), Rgba::Hex(0x474E72, 0.85f), y / fh); });
  return c;
}

Canvas UiSprites::BarFill() const {
  const int w = faces_.size(), h = faces_.size() / 4;
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  Canvas c(w, h);
  const Rgba green = Rgba::Hex(0x4CD964);
  // Made to lie inside BarFrame's track when both are drawn over the same rectangle: the half
  // height of 0.28 stays below the track's 0.38 - 0.07 = 0.31, and the half width of 0.46 below
  // its 0.48 - 0.0175 = 0.4625.
  auto bar = [&](float x, float y, float grow) { return sdf::RoundBox(x, y, fw * 0.5f, fh * 0.5f, fw * 0.46f + grow, fh * 0.28f + grow, fh * 0.28f + grow); };
  c.Fill([&](float x, float y) { return bar(x, y, 0); },
         [&](float, float y) { return Mix(Lighten(green, 0.25f), Darken(green, 0.2f), Smoothstep(fh * 0.22f, fh * 0.78f, y)); });
  // Gloss on the upper part only, cut off by the half plane above 0.45 of the height.
  c.Fill([&](float x, float y) { return sdf::Intersect(bar(x, y, -fh * 0.06f), y - fh * 0.45f); },
         [](float, float) { return Rgba{1, 1, 1, 0.4f}; });
  return c;
}

Canvas UiSprites::Video() const {
  const int n = faces_.size();
  const float s = static_cast<float>(n);
  Canvas c(n, n);
  // The body runs from 0.2 to 0.8 of the size, so this maps its top to 0 and its bottom to 1 for
  // the gradient.
  c.Fill([&](float x, float y) { return sdf::RoundBox(x, y, s * 0.5f, s * 0.5f, s * 0.4f, s * 0.3f, s * 0.1f); },
         [&](float, float y) { return Mix(Rgba::Hex(0xB06CFF), Rgba::Hex(0x6A2FD6), (y - s * 0.2f) / (s * 0.6f)); });
  c.Fill([&](float x, float y) { return sdf::Outline(sdf::RoundBox(x, y, s * 0.5f, s * 0.5f, s * 0.4f, s * 0.3f, s * 0.1f), s * 0.03f); },
         [](float, float) { return Rgba{1, 1, 1, 1}; });
  const std::vector<Vec> play = {{s * 0.42f, s * 0.36f}, {s * 0.64f, s * 0.5f}, {s * 0.42f, s * 0.64f}};
  // Taking a constant off the distance grows the triangle and rounds its corners.
  c.Fill([&](float x, float y) { return sdf::Polygon(x, y, play) - s * 0.02f; }, [](float, float) { return Rgba{1, 1, 1, 1}; });
  return c;
}

Canvas UiSprites::Lock() const {
  const int n = faces_.size();
  const float s = static_cast<float>(n);
  Canvas c(n, n);
  IconKit::Padlock(c, s * 0.5f, s * 0.6f, s * 0.56f);
  return c;
}

Canvas UiSprites::Tick() const {
  const int n = faces_.size();
  const float s = static_cast<float>(n);
  Canvas c(n, n);
  IconKit::Badge(c, s * 0.5f, s * 0.5f, s * 0.4f, Rgba::Hex(0x2CC46A));
  // y points down, so the short stroke falls from a to b and the long one rises to d. Both share
  // b, and one fill of their union paints the bend once.
  const Vec a{s * 0.33f, s * 0.52f}, b{s * 0.45f, s * 0.64f}, d{s * 0.68f, s * 0.38f};
  c.Fill([&](float x, float y) { return sdf::Union(sdf::Segment(x, y, a, b, s * 0.05f), sdf::Segment(x, y, b, d, s * 0.05f)); },
         [](float, float) { return Rgba{1, 1, 1, 1}; });
  return c;
}

// A title banner: a wide band with folded tails, stretched sideways behind a panel's title.
Canvas UiSprites::Ribbon() const {
  const int w = faces_.size(), h = faces_.size() / 4;
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  Canvas c(w, h);
  const Rgba red = Rgba::Hex(0xFF5A5F);
  // Tails behind the band, with their darker folds.
  for (int side : {-1, 1}) {
    // Multiplying by `side` mirrors one set of formulas: at width 256 the left tail runs from 0 in
    // to 35.84, the right one from 256 in to 220.16.
    const float edge = side < 0 ? 0.0f : fw;
    const float inner = edge - static_cast<float>(side) * fw * 0.14f;
    // The fifth point lies inside the outer edge and cuts the swallowtail notch. The band starts
    // at 0.1 of the width, so the tail's inner 0.04 is tucked behind it.
    const std::vector<Vec> tail = {{edge, fh * 0.3f}, {inner, fh * 0.3f}, {inner, fh * 0.95f}, {edge, fh * 0.95f},
                                   {edge - static_cast<float>(side) * fw * 0.04f, fh * 0.62f}};
    c.Fill([&](float x, float y) { return sdf::Polygon(x, y, tail); }, [&](float, float) { return Darken(red, 0.22f); });
    // The fold starts at 0.8 of the height, exactly where the band's lower edge will be, and
    // closes the step down to the tail's bottom.
    const std::vector<Vec> fold = {{inner, fh * 0.8f}, {inner + static_cast<float>(side) * fw * 0.06f, fh * 0.8f}, {inner, fh * 0.95f}};
    c.Fill([&](float x, float y) { return sdf::Polygon(x, y, fold); }, [&](float, float) { return Darken(red, 0.5f); });
  }
  // Drawn after both tails so that it covers their inner ends.
  c.Fill([&](float x, float y) { return sdf::RoundBox(x, y, fw * 0.5f, fh * 0.45f, fw * 0.4f, fh * 0.35f, fh * 0.06f); },
         [&](float, float y) { return Mix(Lighten(red, 0.18f), Darken(red, 0.1f), Smoothstep(fh * 0.1f, fh * 0.8f, y)); });
  c.Fill([&](float x, float y) { return sdf::Intersect(sdf::RoundBox(x, y, fw * 0.5f, fh * 0.45f, fw * 0.39f, fh * 0.3f, fh * 0.05f), y - fh * 0.38f); },
         [](float, float) { return Rgba{1, 1, 1, 0.22f}; });
  return c;
}

// Puts a glyph on an IconKit badge. Paint passes 0 to 4; any value without a case of its own draws
// the gear. Glyph measures are offsets from the centre in fractions of the canvas size.
Canvas UiSprites::RoundButton(const Rgba& color, int glyph) const {
  const int n = faces_.size();
  const float s = static_cast<float>(n);
  const float cx = s * 0.5f, cy = s * 0.5f;
  Canvas c(n, n);
  IconKit::Badge(c, cx, cy, s * 0.42f, color);
  const Rgba white{1, 1, 1, 1};
  auto paint = [&](auto&& shape) { c.Fill(shape, [&](float, float) { return white; }); };
  switch (glyph) {
    case 0:  // pause: two rounded bars
      paint([&](float x, float y) {
        return sdf::Union(sdf::RoundBox(x, y, cx - s * 0.085f, cy, s * 0.045f, s * 0.15f, s * 0.03f),
                          sdf::RoundBox(x, y, cx + s * 0.085f, cy, s * 0.045f, s * 0.15f, s * 0.03f));
      });
      break;
    case 1: {  // play: a triangle pointing right
      // The tip reaches further from the centre than the back edge does, which puts the triangle's
      // centre of mass, not its bounding box, almost at the middle of the badge.
      const std::vector<Vec> tri = {{cx - s * 0.09f, cy - s * 0.16f}, {cx + s * 0.17f, cy}, {cx - s * 0.09f, cy + s * 0.16f}};
      paint([&](float x, float y) { return sdf::Polygon(x, y, tri) - s * 0.02f; });
      break;
    }
    case 2: {  // restart: three quarters of a ring with an arrowhead at its open end
      const float r = s * 0.16f;
      paint([&](float x, float y) {
        const float ring = sdf::Outline(sdf::Circle(x, y, cx, cy, r), s * 0.07f);
        const bool gap = x > cx && y < cy;  // the open quarter, top right
        // A positive distance counts as outside, so returning 1 here erases the ring in that
        // quarter.
        return gap ? 1.0f : ring;
      });
      // The ring's open end is at (cx, cy - r), so the head is centred on that height and points
      // right, into the gap.
      const std::vector<Vec> head = {{cx + s * 0.01f, cy - r - s * 0.1f}, {cx + s * 0.14f, cy - r}, {cx + s * 0.01f, cy - r + s * 0.1f}};
      paint([&](float x, float y) { return sdf::Polygon(x, y, head) - s * 0.01f; });
      break;
    }
    case 3: {  // the auto player: a robot head with an antenna
      paint([&](float x, float y) {
        const float head = sdf::RoundBox(x, y, cx, cy + s * 0.04f, s * 0.17f, s * 0.13f, s * 0.05f);
        // The stalk starts at the head's top edge, 0.04 - 0.13 = -0.09, and ends inside the bulb,
        // so the three parts join into one outline.
        const float stalk = sdf::Segment(x, y, {cx, cy - s * 0.09f}, {cx, cy - s * 0.17f}, s * 0.018f);
        const float bulb = sdf::Circle(x, y, cx, cy - s * 0.19f, s * 0.035f);
        return sdf::Union(head, sdf::Union(stalk, bulb));
      });
      // Eyes and mouth go over the white head in a dark shade of the badge colour, so they follow
      // the on and off tints.
      c.Fill([&](float x, float y) {
               return sdf::Union(sdf::Circle(x, y, cx - s * 0.07f, cy + s * 0.02f, s * 0.035f),
                                 sdf::Circle(x, y, cx + s * 0.07f, cy + s * 0.02f, s * 0.035f));
             },
             [&](float, float) { return Darken(color, 0.35f); });
      c.Fill([&](float x, float y) { return sdf::RoundBox(x, y, cx, cy + s * 0.1f, s * 0.07f, s * 0.018f, s * 0.018f); },
             [&](float, float) { return Darken(color, 0.35f); });
      break;
    }
    default: {  // the admin gear: a toothed wheel with a hole
      std::vector<Vec> teeth;
      const float inner = s * 0.15f, outer = s * 0.21f;
      for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * 3.14159265f / 4.0f;
        // Each tooth adds four points in order of rising angle, inner, outer, outer, inner, which
        // keeps the 32-point outline from crossing itself. Teeth are 0.785 radians apart and 0.6
        // wide at the root, leaving a gap of 0.185.
        for (auto [r, da] : {std::pair{inner, -0.3f}, std::pair{outer, -0.17f}, std::pair{outer, 0.17f}, std::pair{inner, 0.3f}}) {
          teeth.push_back({cx + r * std::cos(a + da), cy + r * std::sin(a + da)});
        }
      }
      paint([&](float x, float y) {
        return sdf::Subtract(sdf::Polygon(x, y, teeth) - s * 0.012f, sdf::Circle(x, y, cx, cy, s * 0.06f));
      });
      break;
    }
  }
  return c;
}

// A soft round light: white at the centre falling off smoothly to nothing (tinted by the effect).
Canvas UiSprites::Glow() const {
  const int n = faces_.size() / 2;
  const float s = static_cast<float>(n);
  Canvas c(n, n);
  // A constant negative distance puts every pixel inside, so the colour function alone shapes the
  // light through its alpha.
  c.Fill([](float, float) { return -1.0f; },
         [&](float x, float y) {
           const float d = std::sqrt((x - s * 0.5f) * (x - s * 0.5f) + (y - s * 0.5f) * (y - s * 0.5f)) / (s * 0.5f);
           // The distance is 1 at the middle of each side and about 1.41 in the corners, so it is
           // clamped before the power, which needs a base that is not negative. Halfway out, alpha
           // is 0.5^1.5, about 0.35.
           const float a = std::pow(std::max(0.0f, 1.0f - d), 1.5f);
           return Rgba{1, 1, 1, a};
         });
  return c;
}

// A four-pointed glint with a small glow, for sparkles and celebration bursts.
Canvas UiSprites::Spark() const {
  const int n = faces_.size() / 2;
  const float s = static_cast<float>(n);
  Canvas c(n, n);
  // The glint is painted apart so that its alpha can be blurred into a halo, which goes down first
  // with the sharp glint on top.
  Canvas core(n, n);
  IconKit::Sparkle(core, s * 0.5f, s * 0.5f, s * 0.48f);
  Mask halo = core.AlphaMask();
  // At a texture size of 256, n is 128 and the blur 5; below n = 24 the division gives 0, so at
  // least 1 is used.
  halo.Blur(std::max(1, n / 24));
  c.DrawMask(halo, 0.8f, Rgba{1, 1, 1, 1});
  c.Draw(core, 0, 0);
  return c;
}

}  // namespace game
