// Cube face painters for the six skins (see CubeFaces.h). All sizes are fractions of the face size S so
// every quality level paints the same picture.
#include "game/content/CubeFaces.h"

#include <array>
#include <cmath>

#include "game/content/Noise.h"
#include "game/content/Shapes.h"

namespace game {
namespace {

// One hue family per value, ordered so neighbours in the merge chain never look alike.
constexpr std::array<std::uint32_t, CubeFaces::kValueCount> kPalette = {
    0xFF6B8B,  // 2 pink
    0xFFA02E,  // 4 orange
    0xFFD23B,  // 8 yellow
    0x86D147,  // 16 green
    0x2EC4B6,  // 32 teal
    0x3FA2F5,  // 64 sky
    0x5C6CFA,  // 128 indigo
    0xA46BFF,  // 256 violet
    0xF25FCB,  // 512 magenta
    0xFF4747,  // 1024 red
    0xFFB300,  // 2048 gold
    0x2FD08C,  // 4096 emerald
    0x0096D6,  // 8192 azure
    0x7A45F0,  // 16384 purple
    0xFF7A45,  // 32768 coral
    0x2F3150,  // 65536 midnight
};

// Geometry of one rounded square face in pixels, taken from the canvas width alone, so the canvas
// has to be square. With the defaults a 100 px canvas gives half = 47 and radius = 17. The fields
// initialise in declaration order, so s has to stay first: the others are computed from it.
struct Frame {
  float s, cx, cy, half, radius;
  explicit Frame(const Canvas& c, float inset = 0.03f, float round = 0.17f)
      : s(static_cast<float>(c.width())),
        cx(s * 0.5f),
        cy(s * 0.5f),
        half(s * (0.5f - inset)),
        radius(s * round) {}
  // Signed distance to the rounded outline: negative inside, positive outside. A negative grow
  // insets the shape and shrinks the corner radius by the same amount, so inset contours keep an
  // even gap from the edge, corners included. Keep an inset smaller than the radius, or the radius
  // turns negative.
  float Box(float x, float y, float grow = 0.0f) const {
    return sdf::RoundBox(x, y, cx, cy, half + grow, half + grow, radius + grow);
  }
};

std::string ValueText(int value) { return std::to_string(value); }

// Text box for a face: a wide, fairly tall box; long numbers end up limited by width.
struct LabelBox {
  // Centre first, then full width and height in pixels; the painters scale w and h down further to
  // suit their frames.
  float cx, cy, w, h;
};
// Height steps down as digits are added: 50% of the face for one or two, 44% for three, 40% beyond
// that. "1024" on a 200 px face gets a box 160 wide and 80 high, centred at (100, 102), a touch
// below the middle.
LabelBox FaceLabelBox(float s, std::size_t digits) {
  const float h = digits <= 2 ? 0.50f : (digits == 3 ? 0.44f : 0.40f);
  return {s * 0.5f, s * 0.51f, s * 0.80f, s * h};
}

}  // namespace

// The position in this table is the skin number that Face switches on, so reordering entries means
// reordering its cases. A seventh entry would pass Face's range check and land in the default
// case, painted as a gem. The vector is built on the first call and shared afterwards.
const std::vector<SkinInfo>& CubeFaces::Skins() {
  static const std::vector<SkinInfo> skins = {
      {"Skin/Classic/", "经典糖果"}, {"Skin/Pastel/", "马卡龙"}, {"Skin/Neon/", "霓虹之夜"},
      {"Skin/Wood/", "原木积木"},    {"Skin/Metal/", "金属机甲"}, {"Skin/Gem/", "璀璨宝石"},
  };
  return skins;
}

int CubeFaces::ValueIndex(int value) {
  // The range test has to accompany the bit test: 0 and 1 would both pass value & (value - 1) on
  // their own.
  if (value < 2 || value > 65536 || (value & (value - 1)) != 0) return -1;
  int index = -1;
  // Counts the halvings down to 1, starting from -1 so that 2 maps to 0. For 8 the value goes 4,
  // 2, 1, three steps, giving index 2, the yellow entry.
  while (value > 1) {
    value >>= 1;
    ++index;
  }
  return index;
}

// The unsigned modulo keeps any index inside the palette: 16 wraps to 0, and -1 from ValueIndex
// lands on 15, so a bad index yields a wrong colour and not an out-of-range read.
Rgba CubeFaces::ValueColor(int index) { return Rgba::Hex(kPalette[static_cast<std::size_t>(index) % kPalette.size()]); }

// Validates once for the six private painters, which then rely on index being 0 to 15 and on a
// square canvas of size_ pixels. That is why they can mix size_ and the canvas width freely.
eng::Image CubeFaces::Face(int skin, int value) const {
  const int index = ValueIndex(value);
  if (index < 0 || skin < 0 || skin >= static_cast<int>(Skins().size()) || size_ <= 0) return {};
  Canvas c(size_, size_);
  const std::string label = ValueText(value);
  switch (skin) {
    case 0: PaintClassic(c, index, label); break;
    case 1: PaintPastel(c, index, label); break;
    case 2: PaintNeon(c, index, label); break;
    case 3: PaintWood(c, index, label); break;
    case 4: PaintMetal(c, index, label); break;
    // The range check above leaves skin 5 as the sole value that reaches the default.
    default: PaintGem(c, index, label); break;
  }
  return c.ToImage();
}

// Fills the mutable fields on first use from a const method. call_once makes concurrent painters
// wait until the fields are complete, and size_ doesn't change after construction, so they never
// need rebuilding. The returned reference lives as long as this object.
const CubeFaces::Fields& CubeFaces::NoiseFields() const {
  std::call_once(fieldsOnce_, [this] {
    const float s = static_cast<float>(size_);
    // The cast comes before the multiplication so the product is computed in size_t, not int.
    const std::size_t n = static_cast<std::size_t>(size_) * size_;
    fields_.grainFrame.resize(n);
    fields_.grainInlay.resize(n);
    fields_.streaks.resize(n);
    // Stretched rings disturbed by noise, plus fine fibres.
    auto grain = [&](float u, float v, std::uint32_t seed) {
      // The noise is sampled faster in u than in v, so the disturbance changes slowly along v and
      // the rings wander like long grain lines instead of breaking into blobs.
      const float warp = Fbm(u * 3.0f, v * 0.7f, seed) * 2.2f;
      // 6.2832 is one full turn, so u * 9 alone would draw nine rings across the face; warp bends
      // them and v * 0.8 tilts them slightly.
      const float ring = 0.5f + 0.5f * std::sin((u * 9.0f + warp * 3.0f + v * 0.8f) * 6.2832f);
      // Smoothstep hardens the sine into distinct bands, weighted 0.8 against 0.2 for the fibres.
      // The fibre noise is stretched 16 to 1 along v (40 against 2.5).
      return Smoothstep(0.15f, 0.95f, ring) * 0.8f + ValueNoise(u * 40.0f, v * 2.5f, seed + 9) * 0.2f;
    };
    for (int y = 0; y < size_; ++y) {
      for (int x = 0; x < size_; ++x) {
        // Samples at pixel centres: on a 100 px face u runs from 0.005 to 0.995.
        const float u = (static_cast<float>(x) + 0.5f) / s, v = (static_cast<float>(y) + 0.5f) / s;
        // Row by row layout; the lookups in PaintWood and PaintMetal compute the same index and
        // must change together with it.
        const std::size_t i = static_cast<std::size_t>(y) * size_ + x;
        fields_.grainFrame[i] = grain(u, v, 17);
        fields_.grainInlay[i] = grain(v, u, 5);  // the inlay's grain runs across the frame's
        // Low frequency in x and high in y gives thin horizontal lines. Subtracting 0.5 turns the
        // noise into an offset that PaintMetal adds to its light band.
        fields_.streaks[i] = Fbm(u * 2.0f, v * 90.0f, 31) - 0.5f;
      }
    }
  });
  return fields_;
}

// Works from the canvas width and not size_, and is static, so it can paint canvases of other
// sizes. The layers go back to front: body, rim shade, bevel, gloss, glints; moving one changes
// what covers what.
void CubeFaces::PaintGlossyBase(Canvas& c, const Rgba& color) {
  const Frame f(c);
  const float s = f.s;
  c.Clear(Darken(color, 0.38f));
  // Body: lit from above.
  const Rgba top = Lighten(color, 0.16f), bottom = Darken(color, 0.12f);
  c.Fill([&](float x, float y) { return f.Box(x, y); },
         [&](float, float y) { return Mix(top, bottom, Smoothstep(s * 0.05f, s * 0.95f, y)); });
  // Soft darkening towards the rim, stronger at the bottom: the face reads as rounded.
  c.Shade([&](float x, float y) { return f.Box(x, y); },
          [&](float x, float y) {
            // Negating the distance gives how deep the pixel lies inside the face, in pixels.
            const float depth = -f.Box(x, y);
            // Past 13% of the size the rim term below would be zero anyway, so returning early
            // skips work without changing the picture.
            if (depth >= s * 0.13f) return 1.0f;
            const float rim = 1.0f - Smoothstep(0.0f, s * 0.13f, depth);
            // At the very edge rim is 1, so the colour is multiplied by about 0.78 near the top
            // and about 0.64 near the bottom.
            return 1.0f - rim * (0.22f + 0.14f * (y / s));
          });
  // Thin bright bevel along the upper rim (it has faded out by 55% of the height).
  c.Fill(0.0f, 0.0f, s, s * 0.56f, [&](float x, float y) { return sdf::Outline(f.Box(x, y, -s * 0.018f), s * 0.014f); },
         [&](float, float y) { return Rgba{1, 1, 1, 0.55f * (1.0f - Smoothstep(s * 0.1f, s * 0.55f, y))}; });
  // Glossy highlight: the upper cap of the face, fading downwards.
  c.Fill(
      0.0f, 0.0f, s, s * 0.47f,
      [&](float x, float y) {
        // The ellipse is wider than the face and reaches down to 0.46 s, so the inset box trims
        // its sides and top while the ellipse gives the curved lower edge. The fill area ends at
        // 0.47 s, just below it; enlarge both together.
        return sdf::Intersect(f.Box(x, y, -s * 0.05f), sdf::Ellipse(x, y, f.cx, s * 0.06f, s * 0.62f, s * 0.40f));
      },
      [&](float, float y) { return Rgba{1, 1, 1, 0.42f * (1.0f - Smoothstep(s * 0.06f, s * 0.46f, y)) + 0.04f}; });
  // Specular glint.
  c.Fill(s * 0.15f, s * 0.12f, s * 0.33f, s * 0.22f,
         [&](float x, float y) { return sdf::Ellipse(x, y, s * 0.24f, s * 0.17f, s * 0.075f, s * 0.04f); },
         [](float, float) { return Rgba{1, 1, 1, 0.75f}; });
  c.Fill(s * 0.33f, s * 0.12f, s * 0.39f, s * 0.18f,
         [&](float x, float y) { return sdf::Circle(x, y, s * 0.36f, s * 0.15f, s * 0.018f); },
         [](float, float) { return Rgba{1, 1, 1, 0.6f}; });
}

// Fits the text once, then stacks three layers from the result: blurred shadow, outline, fill. The
// fill must come last, because the outline mask is drawn at full opacity beneath it.
void CubeFaces::PaintLabel(Canvas& c, const std::string& label, float cx, float cy, float maxW, float maxH,
                           const Rgba& fill, const Rgba& outline, float shadowOpacity) const {
  const float s = static_cast<float>(c.width());
  TextRenderer::Style style;
  style.pad = static_cast<int>(s * 0.05f);
  const TextRenderer::Text t = text_.Fit(label, cx, cy, maxW, maxH, style);
  // An opacity of zero skips the blur altogether.
  if (shadowOpacity > 0.0f) {
    Mask shadow = t.outline;
    // The blur goes to a mask of its own because the sharp outline is still drawn from t below.
    // The minimum of 1 matters on small faces: at 64 px, 64 * 0.014 truncates to 0.
    shadow.Blur(std::max(1, static_cast<int>(s * 0.014f)));
    c.DrawMask(shadow, shadowOpacity, Darken(outline, 0.5f), 0, static_cast<int>(s * 0.028f));
  }
  c.DrawMask(t.outline, 1.0f, outline);
  // The fill gets a faint vertical shade so digits look pressed rather than flat.
  const float top = static_cast<float>(t.fill.originY), h = static_cast<float>(t.fill.height);
  const Rgba lower = Mix(fill, outline, 0.12f);
  c.DrawMask(t.fill, 1.0f, [&](float, float y) { return Mix(fill, lower, Smoothstep(top, top + h, y)); });
}

void CubeFaces::PaintClassic(Canvas& c, int index, const std::string& label) const {
  const Rgba color = ValueColor(index);
  PaintGlossyBase(c, color);
  const LabelBox b = FaceLabelBox(static_cast<float>(size_), label.size());
  // Index 15 is 65536, whose midnight base is very dark; it gets gold ink where the other values
  // get white. The remaining painters also treat 15 as a special case.
  const Rgba ink = index == 15 ? Rgba::Hex(0xFFD54A) : Rgba{1, 1, 1, 1};
  PaintLabel(c, label, b.cx, b.cy, b.w, b.h, ink, Darken(color, 0.55f));
}

void CubeFaces::PaintPastel(Canvas& c, int index, const std::string& label) const {
  const Rgba base = ValueColor(index);
  // Midnight would turn muddy under the general recipe of less saturation and more light, so 65536
  // uses a fixed greyed violet.
  const Rgba color = index == 15 ? Rgba::Hex(0x8E8CB8) : Lighten(Saturate(base, 0.85f), 0.42f);
  const Frame f(c, 0.035f, 0.22f);
  const float s = f.s;
  // The corners outside the rounded body are lighter than the face here, the reverse of the glossy
  // base.
  c.Clear(Lighten(color, 0.55f));
  c.Fill([&](float x, float y) { return f.Box(x, y); },
         [&](float, float y) { return Mix(Lighten(color, 0.12f), Darken(color, 0.04f), y / s); });
  // Confetti dots in a lighter tint.
  for (int i = 0; i < 14; ++i) {
    // The hash is keyed by dot number, value index and a channel (3 for x, 4 for y, 5 for radius),
    // so a value repeats its own pattern on every paint. A hash of 0.5 in all three puts a dot of
    // radius 0.022 s in the middle of the face.
    const float px = s * (0.12f + 0.76f * Hash2(i, index, 3)), py = s * (0.1f + 0.8f * Hash2(i, index, 4));
    const float r = s * (0.012f + 0.02f * Hash2(i, index, 5));
    // Dots are clipped at the same inset contour the stitched frame follows, so that frame, drawn
    // later, covers the cut edges.
    c.Fill(px - r, py - r, px + r, py + r,
           [&](float x, float y) { return sdf::Intersect(sdf::Circle(x, y, px, py, r), f.Box(x, y, -s * 0.06f)); },
           [&](float, float) { return Rgba{1, 1, 1, 0.45f}; });
  }
  c.Shade([&](float x, float y) { return f.Box(x, y); },
          [&](float x, float y) { return 1.0f - 0.12f * (1.0f - Smoothstep(0.0f, s * 0.1f, -f.Box(x, y))); });
  // Stitched inner frame.
  c.Fill([&](float x, float y) { return sdf::Outline(f.Box(x, y, -s * 0.06f), s * 0.022f); },
         [](float, float) { return Rgba{1, 1, 1, 0.9f}; });
  // Soft matte sheen.
  c.Fill([&](float x, float y) { return sdf::Ellipse(x, y, s * 0.5f, s * 0.2f, s * 0.34f, s * 0.1f); },
         [&](float, float y) { return Rgba{1, 1, 1, 0.22f * (1.0f - Smoothstep(s * 0.1f, s * 0.3f, y))}; });
  const LabelBox b = FaceLabelBox(s, label.size());
  // The ink is a darkened form of the value's colour on a white outline, because white digits
  // would fade into the pale face. It starts from base, not from the lightened color.
  const Rgba ink = Darken(Saturate(base, 1.1f), index == 15 ? 0.55f : 0.35f);
  PaintLabel(c, label, b.cx, b.cy, b.w * 0.96f, b.h * 0.96f, ink, Rgba{1, 1, 1, 1}, 0.25f);
}

// Calls the text renderer directly instead of PaintLabel, since the digits need a coloured glow in
// place of a drop shadow. Tube and digits follow one recipe: blurred halo first, sharp shape over
// it.
void CubeFaces::PaintNeon(Canvas& c, int index, const std::string& label) const {
  const Rgba base = ValueColor(index);
  const Rgba glow = index == 15 ? Rgba::Hex(0xFFC83D) : Saturate(Lighten(base, 0.12f), 1.35f);
  const Frame f(c, 0.04f, 0.2f);
  const float s = f.s;
  // Dark glassy tile with a faint grid.
  c.Clear(Rgba::Hex(0x07071A));
  c.Fill([&](float x, float y) { return f.Box(x, y); },
         [&](float, float y) { return Mix(Rgba::Hex(0x1C1B3F), Rgba::Hex(0x0D0C24), y / s); });
  c.Fill(
      [&](float x, float y) {
        // gx and gy are distances from the centre of a cell one eighth of the face wide, so s / 16
        // minus them is the distance to the nearest grid line. With s = 160 and x = 20, fmod gives
        // 0, gx is 10 and the distance 0, on a line; at x = 30 it is 10, mid-cell.
        const float gx = std::fabs(std::fmod(x, s / 8.0f) - s / 16.0f), gy = std::fabs(std::fmod(y, s / 8.0f) - s / 16.0f);
        return sdf::Intersect(std::min(s / 16.0f - gx, s / 16.0f - gy) - s * 0.002f, f.Box(x, y, -s * 0.08f));
      },
      [&](float, float) { return glow.WithAlpha(0.07f); });
  // The neon tube: a blurred halo under a bright core.
  Canvas tube(size_, size_);
  // Painted on a canvas of its own so that its alpha holds the tube alone, without the tile behind
  // it.
  tube.Fill([&](float x, float y) { return sdf::Outline(f.Box(x, y, -s * 0.07f), s * 0.03f); },
            [](float, float) { return Rgba{1, 1, 1, 1}; });
  Mask halo = tube.AlphaMask();
  // Kept before the blur below, which alters halo in place; the bright core needs the sharp edge.
  const Mask core = halo;
  halo.Blur(static_cast<int>(s * 0.03f));
  c.DrawMask(halo, 1.0f, glow, 0, 0, true);
  c.DrawMask(core, 1.0f, Lighten(glow, 0.35f));
  // Glowing digits: wide halo, coloured outline, white-hot core.
  TextRenderer::Style style;
  style.outline = 0.05f;
  style.pad = static_cast<int>(s * 0.08f);
  const LabelBox b = FaceLabelBox(s, label.size());
  const TextRenderer::Text t = text_.Fit(label, b.cx, b.cy, b.w * 0.92f, b.h * 0.92f, style);
  Mask textHalo = t.outline;
  textHalo.Blur(static_cast<int>(s * 0.03f));
  c.DrawMask(textHalo, 0.9f, glow, 0, 0, true);
  c.DrawMask(t.outline, 1.0f, glow);
  c.DrawMask(t.fill, 1.0f, Lighten(glow, 0.75f));
}

// Stacks an outer wooden frame, a painted inlay, the groove between them, wear, sheen, pegs and
// label. The outer frame has no inset, so the wood runs to the canvas edges and just the rounded
// corners stay outside it.
void CubeFaces::PaintWood(Canvas& c, int index, const std::string& label) const {
  const Rgba base = ValueColor(index);
  const Frame outer(c, 0.0f, 0.1f);
  const float s = outer.s;
  const Rgba woodLight = Rgba::Hex(0xE2B27A), woodDark = Rgba::Hex(0xA8703F);
  const Fields& fields = NoiseFields();
  auto at = [&](const std::vector<float>& field, float x, float y) {
    // Truncation maps a sample at 10.5 to pixel 10; the clamp keeps samples on or past the border
    // inside the field. This relies on the canvas being size_ pixels wide.
    const int ix = std::clamp(static_cast<int>(x), 0, size_ - 1), iy = std::clamp(static_cast<int>(y), 0, size_ - 1);
    return field[static_cast<std::size_t>(iy) * size_ + ix];
  };
  c.Fill([&](float x, float y) { return outer.Box(x, y); },
         [&](float x, float y) { return Mix(woodLight, woodDark, at(fields.grainFrame, x, y)); });
  // Painted inlay in the value's colour, grain showing through.
  const Frame inlay(c, 0.1f, 0.12f);
  const Rgba paint = index == 15 ? Rgba::Hex(0x3A3550) : Saturate(base, 0.9f);
  c.Fill([&](float x, float y) { return inlay.Box(x, y); },
         [&](float x, float y) {
           // The grain supplies up to 0.6 of the mix towards the darker paint and the height up to
           // 0.2, so the colour never goes fully dark.
           const float g = at(fields.grainInlay, x, y);
           return Mix(Lighten(paint, 0.1f), Darken(paint, 0.2f), g * 0.6f + 0.2f * (y / s));
         });
  // Carved groove around the inlay: dark above-left, light below-right.
  c.Fill([&](float x, float y) { return sdf::Outline(inlay.Box(x, y, s * 0.012f), s * 0.022f); },
         [&](float x, float y) {
           // Position along the falling diagonal: the top left gives 0 (dark), the bottom right 1
           // (light), and the other two corners sit halfway at 0.5.
           const float t = Smoothstep(-0.4f, 0.4f, ((x - outer.cx) + (y - outer.cy)) / s);
           return Mix(Rgba::Hex(0x5A341A, 0.85f), Rgba::Hex(0xFFE2B8, 0.7f), t);
         });
  // Worn edge and a waxed sheen.
  c.Shade([&](float x, float y) { return outer.Box(x, y); },
          [&](float x, float y) { return 1.0f - 0.3f * (1.0f - Smoothstep(0.0f, s * 0.06f, -outer.Box(x, y))); });
  c.Fill([&](float x, float y) { return sdf::Ellipse(x, y, s * 0.45f, s * 0.2f, s * 0.38f, s * 0.09f); },
         [](float, float) { return Rgba{1, 1, 1, 0.16f}; });
  // Pegs sit in the middle of the frame's 0.1 s border: centred at 0.05 s with radius 0.018 s,
  // they clear both the inlay and the rounded outer corner.
  for (const auto& p : {sdf::Vec{0.05f, 0.05f}, sdf::Vec{0.95f, 0.05f}, sdf::Vec{0.05f, 0.95f}, sdf::Vec{0.95f, 0.95f}}) {
    c.Fill(p.x * s - s * 0.03f, p.y * s - s * 0.03f, p.x * s + s * 0.03f, p.y * s + s * 0.03f,
           [&](float x, float y) { return sdf::Circle(x, y, p.x * s, p.y * s, s * 0.018f); },
           [](float, float) { return Rgba::Hex(0x6B4021, 0.8f); });
  }
  const LabelBox b = FaceLabelBox(s, label.size());
  // The label is at most 0.69 s wide, which keeps it inside the 0.8 s inlay. Cream on brown is
  // used for every value, so the value's colour shows in the inlay alone.
  PaintLabel(c, label, b.cx, b.cy, b.w * 0.86f, b.h * 0.92f, Rgba::Hex(0xFFF6E2), Rgba::Hex(0x4A2A12), 0.4f);
}

void CubeFaces::PaintMetal(Canvas& c, int index, const std::string& label) const {
  const Rgba base = ValueColor(index);
  // Mixing 42% of the value's colour into grey keeps the plate metallic but still tells values
  // apart; 65536 takes a fixed dark steel.
  const Rgba tint = index == 15 ? Rgba::Hex(0x4A4D60) : Mix(Rgba::Hex(0xB4BAC6), base, 0.42f);
  const Frame f(c, 0.02f, 0.12f);
  const float s = f.s;
  c.Clear(Darken(tint, 0.5f));
  const Fields& fields = NoiseFields();
  // Brushed plate: fine horizontal streaks and a broad vertical light falloff.
  c.Fill([&](float x, float y) { return f.Box(x, y); },
         [&](float x, float y) {
           const int ix = std::clamp(static_cast<int>(x), 0, size_ - 1), iy = std::clamp(static_cast<int>(y), 0, size_ - 1);
           const float streak = fields.streaks[static_cast<std::size_t>(iy) * size_ + ix];
           // The light peaks at 30% of the height, where band is 1, and drops to about 0.09 at the
           // bottom edge.
           const float band = 0.5f + 0.5f * std::cos((y / s - 0.3f) * 3.6f);
           // The clamp is needed because band already reaches 1 at its peak, where any positive
           // streak would overshoot the mix range.
           return Mix(Darken(tint, 0.3f), Lighten(tint, 0.42f), std::clamp(band + streak * 0.45f, 0.0f, 1.0f));
         });
  // A polished diagonal sheen across the plate.
  c.Fill([&](float x, float y) { return sdf::Intersect(std::fabs((x - s * 0.62f) - (y - s * 0.3f) * 0.6f) - s * 0.07f, f.Box(x, y, -s * 0.05f)); },
         [](float, float) { return Rgba{1, 1, 1, 0.16f}; });
  // Bevel: light from the top-left.
  c.Fill([&](float x, float y) { return sdf::Outline(f.Box(x, y, -s * 0.03f), s * 0.05f); },
         [&](float x, float y) {
           // Runs from translucent white at the top left to translucent black at the bottom right,
           // so the same outline serves as lit and shaded edge.
           const float t = Smoothstep(-0.5f, 0.5f, ((x - f.cx) + (y - f.cy)) / s);
           return Mix(Rgba{1, 1, 1, 0.6f}, Rgba{0, 0, 0, 0.45f}, t);
         });
  // Rivets.
  for (const auto& p : {sdf::Vec{0.12f, 0.12f}, sdf::Vec{0.88f, 0.12f}, sdf::Vec{0.12f, 0.88f}, sdf::Vec{0.88f, 0.88f}}) {
    // The fill area is two radii wide on each side, which leaves room for the shadow disc shifted
    // right and down.
    const float rx = p.x * s, ry = p.y * s, r = s * 0.035f;
    c.Fill(rx - 2 * r, ry - 2 * r, rx + 2 * r, ry + 2 * r,
           [&](float x, float y) { return sdf::Circle(x, y, rx + s * 0.006f, ry + s * 0.008f, r); },
           [](float, float) { return Rgba{0, 0, 0, 0.35f}; });
    c.Fill(rx - 2 * r, ry - 2 * r, rx + 2 * r, ry + 2 * r, [&](float x, float y) { return sdf::Circle(x, y, rx, ry, r); },
           [&](float x, float y) { return Mix(Lighten(tint, 0.6f), Darken(tint, 0.35f), Smoothstep(-r, r, (x - rx) + (y - ry))); });
  }
  // Engraved digits: a light lip below, dark cut, coloured enamel fill.
  TextRenderer::Style style;
  style.outline = 0.06f;
  const LabelBox b = FaceLabelBox(s, label.size());
  const TextRenderer::Text t = text_.Fit(label, b.cx, b.cy, b.w * 0.88f, b.h * 0.9f, style);
  // The white copy is shifted down by at least one pixel (2 px at s = 100). The dark outline drawn
  // next covers it except for the lower lip, so these two calls can't be swapped.
  c.DrawMask(t.outline, 0.7f, Rgba{1, 1, 1, 1}, 0, static_cast<int>(s * 0.012f) + 1);
  c.DrawMask(t.outline, 1.0f, Darken(tint, 0.72f));
  const Rgba enamel = index == 15 ? Rgba::Hex(0xFFD54A) : Saturate(Darken(base, 0.1f), 1.2f);
  const float top = static_cast<float>(t.fill.originY), h = static_cast<float>(t.fill.height);
  c.DrawMask(t.fill, 1.0f, [&](float, float y) { return Mix(Lighten(enamel, 0.3f), Darken(enamel, 0.15f), (y - top) / h); });
}

void CubeFaces::PaintGem(Canvas& c, int index, const std::string& label) const {
  const Rgba base = ValueColor(index);
  const Rgba gem = index == 15 ? Rgba::Hex(0x26263F) : Saturate(base, 1.2f);
  const float s = static_cast<float>(size_);
  const float o = s * 0.02f;
  // Crown facets around a flat table, each lit differently: the facet of a pixel is the side of the
  // square it faces, and thin dark seams run along the diagonals.
  const std::array<Rgba, 4> shades = {Lighten(gem, 0.42f), Darken(gem, 0.18f), Darken(gem, 0.42f), Lighten(gem, 0.12f)};
  c.Clear(Darken(gem, 0.6f));
  const float half = s * 0.5f - o;
  c.Fill([&](float x, float y) { return sdf::RoundBox(x, y, s * 0.5f, s * 0.5f, half, half, s * 0.01f); },
         [&](float x, float y) {
           const float dx = x - s * 0.5f, dy = y - s * 0.5f;
           // Picks the facet in the order of shades: 0 top, 1 right, 2 bottom, 3 left. With s =
           // 100, pixel (50, 20) has dx 0 and dy -30, so it is in the top facet; (80, 50) is in
           // the right one. Exact diagonals go to top or bottom.
           const std::size_t k = std::fabs(dy) >= std::fabs(dx) ? (dy < 0 ? 0 : 2) : (dx > 0 ? 1 : 3);
           const float t = Smoothstep(0.0f, s, (x + y) * 0.5f);
           const Rgba face = Mix(Lighten(shades[k], 0.08f), Darken(shades[k], 0.08f), t);
           // Distance to the nearer diagonal: the factor 0.7071 turns the difference of the
           // offsets into a perpendicular length. For dx = 30 and dy = -20 that is about 7.1 px.
           const float seam = std::fabs(std::fabs(dx) - std::fabs(dy)) * 0.7071f;
           return Mix(Darken(gem, 0.5f), face, Smoothstep(s * 0.002f, s * 0.008f, seam));
         });
  // The table with an inner radial glow.
  c.Fill([&](float x, float y) { return sdf::RoundBox(x, y, s * 0.5f, s * 0.5f, s * 0.3f, s * 0.3f, s * 0.03f); },
         [&](float x, float y) {
           // The glow is centred up and left of the middle. The far corner of the table lies about
           // 1.13 reaches away, hence the clamp.
           const float d = std::sqrt((x - s * 0.42f) * (x - s * 0.42f) + (y - s * 0.38f) * (y - s * 0.38f)) / (s * 0.5f);
           return Mix(Lighten(gem, 0.28f), Darken(gem, 0.05f), std::clamp(d, 0.0f, 1.0f));
         });
  // A diagonal reflection across the table.
  c.Fill(
      [&](float x, float y) {
        // The band alone would cross the whole face; intersecting it with the same rounded box as
        // the table stops it at the table's edge. Change both boxes together.
        const float band = std::fabs((x - s * 0.35f) + (y - s * 0.35f) * 0.8f) - s * 0.06f;
        return sdf::Intersect(band, sdf::RoundBox(x, y, s * 0.5f, s * 0.5f, s * 0.3f, s * 0.3f, s * 0.03f));
      },
      [](float, float) { return Rgba{1, 1, 1, 0.18f}; });
  // Sparkles.
  auto sparkle = [&](float cx, float cy, float r) {
    const auto pts = sdf::StarPoints(cx, cy, r, r * 0.18f, 4);
    c.Fill(cx - r, cy - r, cx + r, cy + r, [&](float x, float y) { return sdf::Polygon(x, y, pts); },
           [](float, float) { return Rgba{1, 1, 1, 0.95f}; });
  };
  // Both sparkles lie on the crown, outside the table, which spans 0.2 s to 0.8 s. They are
  // painted before the label, so digits stay on top.
  sparkle(s * 0.2f, s * 0.13f, s * 0.07f);
  sparkle(s * 0.86f, s * 0.78f, s * 0.04f);
  const LabelBox b = FaceLabelBox(s, label.size());
  const Rgba ink = index == 15 ? Rgba::Hex(0xFFD54A) : Rgba{1, 1, 1, 1};
  PaintLabel(c, label, b.cx, b.cy, b.w * 0.9f, b.h * 0.92f, ink, Darken(gem, 0.62f), 0.5f);
}

}  // namespace game
