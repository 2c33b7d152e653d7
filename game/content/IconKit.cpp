/*
 * Paints reusable icon parts, from coins and stars to ropes and arrows, by stacking
 * signed-distance fills on a canvas the caller supplies. The painters keep no state between calls;
 * sizes follow from the radius, width or link length passed in, and later fills cover earlier
 * ones, so the order within a painter is its depth order. The rectangle given to a fill bounds the
 * area it covers and has to grow with the shape inside it. WithShadow works differently: it takes
 * a finished layer and returns a new canvas with a shadow beneath it.
 */
#include "game/content/IconKit.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace game {
namespace {

using sdf::Vec;

// Turns p about centre; with y growing downwards a positive angle is clockwise on screen. The
// painters rotate the sample point, not the shape, so they pass the negative of the angle the
// shape should show.
Vec Rotate(Vec p, Vec centre, float radians) {
  const float c = std::cos(radians), s = std::sin(radians);
  const Vec d = p - centre;
  return {centre.x + d.x * c - d.y * s, centre.y + d.x * s + d.y * c};
}

}  // namespace

// Draws the blurred silhouette first and the layer over it. The result has the layer's size, so an
// icon needs some free space at its bottom for the shadow to show.
Canvas IconKit::WithShadow(const Canvas& layer, float opacity) {
  Canvas out(layer.width(), layer.height());
  Mask shadow = layer.AlphaMask();
  const float s = static_cast<float>(layer.width());
  // Blur and offset scale with the canvas width, not with the icon on it. Below about 56 px the
  // blur would truncate to 0, hence the minimum of 1.
  shadow.Blur(std::max(1, static_cast<int>(s * 0.018f)));
  out.DrawMask(shadow, opacity, Rgba{0.05f, 0.05f, 0.15f, 1}, 0, static_cast<int>(s * 0.025f));
  out.Draw(layer, 0, 0);
  return out;
}

void IconKit::Badge(Canvas& c, float cx, float cy, float r, const Rgba& color) {
  c.Fill(cx - r, cy - r, cx + r, cy + r, [&](float x, float y) { return sdf::Circle(x, y, cx, cy, r); },
         [&](float, float y) { return Mix(Rgba{1, 1, 1, 1}, Rgba::Hex(0xDDE3EE), (y - cy + r) / (2 * r)); });
  // The coloured disc stops at 86% of the radius and leaves the near-white disc visible as a ring.
  const float ri = r * 0.86f;
  c.Fill(cx - r, cy - r, cx + r, cy + r, [&](float x, float y) { return sdf::Circle(x, y, cx, cy, ri); },
         [&](float x, float y) {
           const float t = std::clamp((y - cy + ri) / (2 * ri), 0.0f, 1.0f);
           // Darkening starts at 60% of the inner radius and reaches 18% at its rim, on top of the
           // vertical gradient, which makes the disc look domed.
           const float edge = Smoothstep(ri * 0.6f, ri, std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)));
           return Darken(Mix(Lighten(color, 0.22f), Darken(color, 0.15f), t), 0.18f * edge);
         });
  c.Fill(cx - r, cy - r, cx + r, cy,
         [&](float x, float y) {
           // The ellipse ends at cy - 0.1 ri, the same height where the fade below reaches zero,
           // so the highlight has no hard lower edge and fits the fill area ending at cy.
           return sdf::Intersect(sdf::Circle(x, y, cx, cy, ri * 0.9f), sdf::Ellipse(x, y, cx, cy - ri * 0.55f, ri * 0.8f, ri * 0.45f));
         },
         [&](float, float y) { return Rgba{1, 1, 1, 0.38f * (1.0f - Smoothstep(cy - ri, cy - ri * 0.1f, y))}; });
}

void IconKit::Coin(Canvas& c, float cx, float cy, float r) {
  // Concentric discs share the fill area of the full radius, so rr must not exceed r.
  auto disc = [&](float rr, auto paint) {
    c.Fill(cx - r, cy - r, cx + r, cy + r, [&](float x, float y) { return sdf::Circle(x, y, cx, cy, rr); }, paint);
  };
  disc(r, [&](float, float y) { return Mix(Rgba::Hex(0xF0A81C), Rgba::Hex(0xB8660A), (y - cy + r) / (2 * r)); });
  disc(r * 0.86f, [&](float x, float y) {
    // Diagonal gradient from the upper left. On the edge of this disc the summed offsets reach
    // about 1.22 r, which puts t just past 0 and 1, so the clamp trims very little.
    const float t = std::clamp(((x - cx) + (y - cy)) / (2.4f * r) + 0.5f, 0.0f, 1.0f);
    return Mix(Rgba::Hex(0xFFF08A), Rgba::Hex(0xF7A823), t);
  });
  c.Fill(cx - r, cy - r, cx + r, cy + r,
         [&](float x, float y) { return sdf::Outline(sdf::Circle(x, y, cx, cy, r * 0.7f), r * 0.05f); },
         [](float, float) { return Rgba::Hex(0xD98A12, 0.8f); });
  // Embossed star: a dark offset copy under a light one.
  const auto star = sdf::StarPoints(cx, cy + r * 0.03f, r * 0.45f, r * 0.22f, 5);
  const auto lift = sdf::StarPoints(cx + r * 0.03f, cy + r * 0.07f, r * 0.45f, r * 0.22f, 5);
  // Subtracting a small distance swells the polygon and rounds its tips. The dark copy sits 0.03 r
  // right and 0.04 r down from the light star that follows.
  c.Fill(cx - r, cy - r, cx + r, cy + r, [&](float x, float y) { return sdf::Polygon(x, y, lift) - r * 0.02f; },
         [](float, float) { return Rgba::Hex(0xC06E08, 0.9f); });
  c.Fill(cx - r, cy - r, cx + r, cy + r, [&](float x, float y) { return sdf::Polygon(x, y, star) - r * 0.02f; },
         [&](float, float y) { return Mix(Rgba::Hex(0xFFF7B0), Rgba::Hex(0xFFC933), (y - cy + r * 0.5f) / r); });
  // Shine: a diagonal band across the upper left.
  c.Fill(cx - r, cy - r, cx + r, cy + r,
         [&](float x, float y) {
           // The band lies along the line where the two offsets sum to -0.55 r. Its half-width of
           // 0.12 r in that sum is about 0.085 r measured across the band.
           const float band = std::fabs((x - cx) + (y - cy) + r * 0.55f) - r * 0.12f;
           return sdf::Intersect(band, sdf::Circle(x, y, cx, cy, r * 0.84f));
         },
         [](float, float) { return Rgba{1, 1, 1, 0.45f}; });
}

void IconKit::Star(Canvas& c, float cx, float cy, float r, const Rgba& color) {
  const float round = r * 0.08f;
  // The points are built short by round and the fill then grows them by the same amount, so the
  // tips end up rounded and still reach about r. The smaller inner star leaves the darker one
  // showing as an outline.
  const auto outer = sdf::StarPoints(cx, cy, r - round, (r - round) * 0.5f, 5);
  const auto inner = sdf::StarPoints(cx, cy + r * 0.02f, r * 0.78f, r * 0.39f, 5);
  c.Fill(cx - r - 2, cy - r - 2, cx + r + 2, cy + r + 2, [&](float x, float y) { return sdf::Polygon(x, y, outer) - round; },
         [&](float, float) { return Darken(color, 0.35f); });
  c.Fill(cx - r, cy - r, cx + r, cy + r, [&](float x, float y) { return sdf::Polygon(x, y, inner) - round * 0.5f; },
         [&](float, float y) { return Mix(Lighten(color, 0.35f), Darken(color, 0.05f), (y - cy + r) / (2 * r)); });
  const auto shine = sdf::StarPoints(cx - r * 0.1f, cy - r * 0.12f, r * 0.38f, r * 0.19f, 5);
  c.Fill(cx - r, cy - r, cx + r, cy + r, [&](float x, float y) { return sdf::Polygon(x, y, shine) - round * 0.3f; },
         [](float, float) { return Rgba{1, 1, 1, 0.35f}; });
}

// The radius r covers the body alone: cap, fuse and spark go beyond it to the upper right, the
// spark as far as cx + 1.66 r and cy - 1.41 r, so the caller must leave that room. The fuse is
// drawn first so that cap and body hide its start.
void IconKit::Bomb(Canvas& c, float cx, float cy, float r) {
  const float s = r * 3.0f;
  // Fuse: a bezier from the cap curling up to the right.
  const Vec capCentre{cx + r * 0.6f, cy - r * 0.72f};
  const Vec p0{capCentre.x + r * 0.12f, capCentre.y - r * 0.18f}, p1{cx + r * 1.05f, cy - r * 1.45f},
      p2{cx + r * 1.3f, cy - r * 1.05f};
  std::vector<Vec> fuse;
  for (int i = 0; i <= 16; ++i) {
    const float t = static_cast<float>(i) / 16.0f;
    const float u = 1 - t;
    // Quadratic Bezier weights; halfway, at i = 8, they are 0.25, 0.5 and 0.25. The 17 points give
    // 16 short segments.
    fuse.push_back({u * u * p0.x + 2 * u * t * p1.x + t * t * p2.x, u * u * p0.y + 2 * u * t * p1.y + t * t * p2.y});
  }
  for (std::size_t i = 0; i + 1 < fuse.size(); ++i) {
    // Round-ended segments overlap at the joints, so the curve has no gaps. The colour changes
    // after each pair of segments, giving eight alternating stripes.
    c.Fill(cx - s, cy - s, cx + s, cy + s, [&](float x, float y) { return sdf::Segment(x, y, fuse[i], fuse[i + 1], r * 0.075f); },
           [&](float, float) { return (i / 2) % 2 == 0 ? Rgba::Hex(0xC8A36A) : Rgba::Hex(0x9C7A45); });
  }
  // Body.
  c.Fill(cx - r, cy - r, cx + r, cy + r, [&](float x, float y) { return sdf::Circle(x, y, cx, cy, r); },
         [&](float x, float y) {
           // The light centre is shifted up and left by 0.35 r; the opposite edge is then about
           // 1.5 r away, which is where the darkest colour is reached.
           const float d = std::sqrt((x - cx + r * 0.35f) * (x - cx + r * 0.35f) + (y - cy + r * 0.35f) * (y - cy + r * 0.35f));
           return Mix(Rgba::Hex(0x5A6180), Rgba::Hex(0x12141E), std::clamp(d / (r * 1.5f), 0.0f, 1.0f));
         });
  // Cap, tilted with the fuse.
  c.Fill(cx - s, cy - s, cx + s, cy + s,
         [&](float x, float y) {
           // Turning the sample by -0.65 radians makes the cap appear tilted clockwise by about 37
           // degrees.
           const Vec q = Rotate({x, y}, capCentre, -0.65f);
           return sdf::RoundBox(q.x, q.y, capCentre.x, capCentre.y, r * 0.26f, r * 0.17f, r * 0.05f);
         },
         [&](float, float y) { return Mix(Rgba::Hex(0x8A93B0), Rgba::Hex(0x363B52), (y - capCentre.y + r * 0.2f) / (r * 0.4f)); });
  c.Fill(cx - r, cy - r, cx + r, cy + r, [&](float x, float y) { return sdf::Ellipse(x, y, cx - r * 0.38f, cy - r * 0.42f, r * 0.26f, r * 0.16f); },
         [](float, float) { return Rgba{1, 1, 1, 0.55f}; });
  c.Fill(cx - r, cy - r, cx + r, cy + r, [&](float x, float y) { return sdf::Circle(x, y, cx - r * 0.1f, cy - r * 0.6f, r * 0.06f); },
         [](float, float) { return Rgba{1, 1, 1, 0.5f}; });
  // Spark with a glow.
  Canvas glow(c.width(), c.height());
  // The disc goes on a separate canvas so that blurring its alpha leaves the bomb sharp. That
  // canvas matches c in size, so the mask lines up without an offset.
  glow.Fill([&](float x, float y) { return sdf::Circle(x, y, p2.x, p2.y, r * 0.28f); }, [](float, float) { return Rgba{1, 1, 1, 1}; });
  Mask halo = glow.AlphaMask();
  halo.Blur(std::max(1, static_cast<int>(r * 0.12f)));
  c.DrawMask(halo, 0.9f, Rgba::Hex(0xFF9A1F), 0, 0, true);
  // The smaller white star over the yellow one gives the spark a hot centre; both go on after the
  // halo.
  Sparkle(c, p2.x, p2.y, r * 0.36f, Rgba::Hex(0xFFE45C));
  Sparkle(c, p2.x, p2.y, r * 0.18f, Rgba{1, 1, 1, 1});
}

// (cx, cy) is the centre of the body and w its width; the shackle rises to about 0.73 w above that
// point, so the whole icon isn't centred on it.
void IconKit::Padlock(Canvas& c, float cx, float cy, float w) {
  const float h = w * 0.8f, s = w * 2.0f;
  const float shackleR = w * 0.3f, shackleY = cy - h * 0.45f;
  c.Fill(cx - s, cy - s, cx + s, cy + s,
         [&](float x, float y) {
           const float ring = sdf::Outline(sdf::Circle(x, y, cx, shackleY, shackleR), w * 0.13f);
           // The distance from cx minus the radius is zero on two vertical lines, so one outline
           // yields both legs. They run from shackleY to just below cy, where the body painted
           // next hides their ends.
           const float legs = sdf::Intersect(sdf::Outline(std::fabs(x - cx) - shackleR, w * 0.13f), std::fabs(y - (shackleY + h * 0.25f)) - h * 0.25f);
           // The term y - shackleY is negative above the shackle's centre and so keeps the upper
           // half of the ring, which the legs then continue.
           return sdf::Union(sdf::Intersect(ring, y - shackleY), legs);
         },
         [&](float x, float) { return Mix(Rgba::Hex(0xE6EAF2), Rgba::Hex(0x8D95A8), Smoothstep(cx - w * 0.4f, cx + w * 0.4f, x)); });
  c.Fill(cx - s, cy - s, cx + s, cy + s, [&](float x, float y) { return sdf::RoundBox(x, y, cx, cy, w * 0.5f, h * 0.5f, w * 0.14f); },
         [&](float, float y) { return Mix(Rgba::Hex(0xFFE066), Rgba::Hex(0xE08A00), (y - cy + h * 0.5f) / h); });
  c.Fill(cx - s, cy - s, cx + s, cy + s,
         [&](float x, float y) { return sdf::Outline(sdf::RoundBox(x, y, cx, cy, w * 0.5f, h * 0.5f, w * 0.14f), w * 0.05f); },
         [](float, float) { return Rgba::Hex(0xB06A00, 0.9f); });
  c.Fill(cx - s, cy - s, cx + s, cy + s,
         [&](float x, float y) {
           // The round hole and the slot overlap slightly, so their union reads as one keyhole.
           return sdf::Union(sdf::Circle(x, y, cx, cy - h * 0.06f, w * 0.1f),
                             sdf::RoundBox(x, y, cx, cy + h * 0.12f, w * 0.045f, h * 0.16f, w * 0.03f));
         },
         [](float, float) { return Rgba::Hex(0x6A3B00); });
  c.Fill(cx - s, cy - s, cx + s, cy + s,
         [&](float x, float y) { return sdf::RoundBox(x, y, cx - w * 0.2f, cy - h * 0.28f, w * 0.18f, h * 0.05f, h * 0.05f); },
         [](float, float) { return Rgba{1, 1, 1, 0.5f}; });
}

// The ends a and b must be distinct points, because the unit direction t comes from dividing by
// their distance. Chain and Arrow have the same requirement.
void IconKit::Rope(Canvas& c, Vec a, Vec b, float width) {
  const Vec d = b - a;
  const float len = sdf::Length(d);
  const Vec t{d.x / len, d.y / len}, n{-t.y, t.x};
  const float half = width * 0.5f;
  const float x0 = std::min(a.x, b.x) - width, x1 = std::max(a.x, b.x) + width;
  const float y0 = std::min(a.y, b.y) - width, y1 = std::max(a.y, b.y) + width;
  c.Fill(x0, y0, x1, y1, [&](float x, float y) { return sdf::Segment(x, y, a, b, half); },
         [&](float x, float y) {
           const Vec p = Vec{x, y} - a;
           const float along = sdf::Dot(p, t), across = sdf::Dot(p, n) / half;  // -1 ... 1
           // One strand takes 0.9 widths along the rope. The across term moves the pattern by one
           // whole strand from edge to edge, which slants the stripes like twisted fibres.
           const float twist = along / (width * 0.9f) + across * 0.5f;
           const float strand = 0.5f + 0.5f * std::cos((twist - std::floor(twist)) * 6.2832f);
           // Height of a half-circle profile: 1 on the centre line, 0 at the edges. The max keeps
           // the root valid for samples slightly outside the rope.
           const float round = std::sqrt(std::max(0.0f, 1.0f - across * across));
           const Rgba light = Rgba::Hex(0xE9C58A), dark = Rgba::Hex(0x8A5A2B);
           return Mix(dark, light, (0.35f + 0.65f * strand) * (0.45f + 0.55f * round));
         });
}

void IconKit::Chain(Canvas& c, Vec a, Vec b, float linkLength, const Rgba& color) {
  const Vec d = b - a;
  const float len = sdf::Length(d);
  const Vec t{d.x / len, d.y / len};
  // The count is rounded down and the links are then spread evenly. With len = 100 and linkLength
  // = 20, 100 / 14.4 gives 6 links about 16.7 apart, so neighbours overlap by about 3.3.
  const int links = std::max(1, static_cast<int>(len / (linkLength * 0.72f)));
  const float angle = std::atan2(t.y, t.x);
  for (int i = 0; i < links; ++i) {
    const float at = (static_cast<float>(i) + 0.5f) * len / static_cast<float>(links);
    const Vec centre = a + t * at;
    // Even links are seen face-on as hollow rings, odd ones edge-on as thin solid bars. Later
    // links paint over earlier ones.
    const bool flat = i % 2 == 0;
    const float hw = linkLength * 0.5f, hh = flat ? linkLength * 0.3f : linkLength * 0.1f;
    const float th = linkLength * 0.11f;
    c.Fill(centre.x - linkLength, centre.y - linkLength, centre.x + linkLength, centre.y + linkLength,
           [&](float x, float y) {
             // Undoes the chain's direction so the link can be measured as an unrotated box. Using
             // hh as the corner radius makes its ends fully round.
             const Vec q = Rotate({x, y}, centre, -angle);
             const float box = sdf::RoundBox(q.x, q.y, centre.x, centre.y, hw, hh, hh);
             return flat ? sdf::Outline(box, th * 2.0f) : box;
           },
           [&](float x, float y) {
             // Shading uses the same rotated point, so the light side belongs to the link and
             // turns with the chain. The extra th covers the outline's outer half.
             const Vec q = Rotate({x, y}, centre, -angle);
             return Mix(Lighten(color, 0.45f), Darken(color, 0.35f), Smoothstep(-hh - th, hh + th, q.y - centre.y));
           });
  }
}

// A four-pointed star in one flat colour; Bomb stacks two of them for its spark.
void IconKit::Sparkle(Canvas& c, float cx, float cy, float r, const Rgba& color) {
  const auto pts = sdf::StarPoints(cx, cy, r, r * 0.2f, 4);
  c.Fill(cx - r, cy - r, cx + r, cy + r, [&](float x, float y) { return sdf::Polygon(x, y, pts); },
         [&](float, float) { return color; });
}

// The tail is at a and the tip at b. For w = 10 and a length of 100 the head takes the last 22 px
// and its base is 30 px wide. A length under 2.2 w would put the neck behind a.
void IconKit::Arrow(Canvas& c, Vec a, Vec b, float w, const Rgba& color) {
  const Vec d = b - a;
  const float len = sdf::Length(d);
  const Vec t{d.x / len, d.y / len}, n{-t.y, t.x};
  const float head = w * 2.2f;
  const Vec neck = b - t * head;
  const std::vector<Vec> tri = {b, neck + n * (w * 1.5f), neck - n * (w * 1.5f)};
  const float x0 = std::min(a.x, b.x) - 3 * w, x1 = std::max(a.x, b.x) + 3 * w;
  const float y0 = std::min(a.y, b.y) - 3 * w, y1 = std::max(a.y, b.y) + 3 * w;
  // The shaft ends at the neck, where the head covers its round cap. Swelling the triangle by 0.12
  // w rounds its corners and carries the tip slightly past b, within the 3 w margin of the fill
  // area.
  c.Fill(x0, y0, x1, y1,
         [&](float x, float y) { return sdf::Union(sdf::Segment(x, y, a, neck, w * 0.5f), sdf::Polygon(x, y, tri) - w * 0.12f); },
         [&](float, float) { return color; });
}

}  // namespace game
