/*
 * Draws 2D overlays offscreen and checks which pixels they cover. Each test hands a drawing
 * function to DrawOverlay, which paints a light background first and returns the finished frame,
 * so anything the test draws stands out against a known colour. Coordinates are in pixels with y
 * pointing up, matching PixelAt.
 */
#include <gtest/gtest.h>

#include "engine/render/internal/SpriteBatch.h"
#include "tests/render/gpu/GpuFixture.h"

namespace eng::test {
namespace {

class Batch2D : public GpuTest {
 protected:
  // Draws one frame of 2D only: a light background, then whatever `draw` adds.
  Image DrawOverlay(const std::function<void(SpriteBatch&)>& draw) {
    // The callback holds references to the caller's function, so it must be removed by its id
    // before this method returns; otherwise a later frame would call it after those references
    // have expired.
    const int id = renderer_->AddOverlay([&](SpriteBatch& b, glm::ivec2 screen) {
      b.DrawRect({0, 0}, glm::vec2(screen), {0.95f, 0.95f, 0.92f, 1.0f});
      draw(b);
    });
    renderer_->BeginFrame();
    renderer_->DrawOverlays();
    renderer_->EndFrame();
    renderer_->RemoveOverlay(id);
    return renderer_->ReadPixels();
  }
};

TEST_F(Batch2D, DarkTextOnALightBackgroundInkSItsBoxAndNothingElse) {
  const glm::vec2 origin{20.0f, 200.0f};
  const float size = 30.0f;
  const TextLayout layout = renderer_->Glyphs().Layout("合成方块 2048", size);
  const Image image = DrawOverlay([&](SpriteBatch& b) {
    b.DrawText(renderer_->Glyphs(), "合成方块 2048", origin, size, {0.1f, 0.1f, 0.15f, 1.0f});
  });
  const int x0 = static_cast<int>(origin.x), x1 = static_cast<int>(origin.x + layout.size.x);
  // The origin lies on the baseline: the box top is one ascent above it and the bottom is a full
  // text height below that top.
  const int y0 = static_cast<int>(origin.y + layout.ascent - layout.size.y), y1 = static_cast<int>(origin.y + layout.ascent);
  int inside = 0, dark = 0, darkOutside = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const bool isDark = PixelAt(image, x, y).r < 0.5f;
      // One extra pixel on each side allows for smoothed edges and for the truncation to whole
      // pixels.
      const bool inBox = x >= x0 - 1 && x <= x1 + 1 && y >= y0 - 1 && y <= y1 + 1;
      if (inBox) {
        ++inside;
        dark += isDark;
      } else {
        darkOutside += isDark;
      }
    }
  }
  EXPECT_GT(dark, inside / 10) << "strokes fill a good part of the text box";
  EXPECT_EQ(darkOutside, 0);
  // Each glyph leaves ink of its own: columns of the box from left to right are not blank for long.
  int longestGap = 0, gap = 0;
  for (int x = x0 + 2; x < x1 - 2; ++x) {
    bool any = false;
    for (int y = y0; y <= y1 && !any; ++y) any = PixelAt(image, x, y).r < 0.5f;
    // Any ink resets the run, so longestGap ends up as the widest stretch of blank columns. At
    // size 30 it must stay below 18.
    gap = any ? 0 : gap + 1;
    longestGap = std::max(longestGap, gap);
  }
  EXPECT_LT(longestGap, static_cast<int>(size * 0.6f)) << "no glyph is missing (the space is the widest gap)";
}

TEST_F(Batch2D, FilledImagesShowTheirPart) {
  struct Case {
    ImageFill fill;
    glm::vec2 filled, empty;  // probe points in the rectangle's unit square
  };
  // Each fill lists method, amount, origin and direction. In the 0.7 radial case the sweep starts
  // at the bottom and covers 252 degrees clockwise, past left and top. The probe at upper left
  // lies at 135 degrees and is filled; the one at lower right lies at about 326 and is not.
  const Case cases[] = {
      {{FillMethod::Horizontal, 0.5f, 0, true}, {0.25f, 0.5f}, {0.75f, 0.5f}},
      {{FillMethod::Horizontal, 0.5f, 1, true}, {0.75f, 0.5f}, {0.25f, 0.5f}},
      {{FillMethod::Vertical, 0.3f, 0, true}, {0.5f, 0.1f}, {0.5f, 0.6f}},
      {{FillMethod::Vertical, 0.3f, 1, true}, {0.5f, 0.9f}, {0.5f, 0.4f}},
      // A quarter of a clock from the top, clockwise: the top-right quarter.
      {{FillMethod::Radial360, 0.25f, 2, true}, {0.75f, 0.75f}, {0.25f, 0.75f}},
      {{FillMethod::Radial360, 0.25f, 2, false}, {0.25f, 0.75f}, {0.75f, 0.75f}},
      {{FillMethod::Radial360, 0.7f, 0, true}, {0.25f, 0.75f}, {0.7f, 0.2f}},
      {{FillMethod::Radial180, 0.5f, 0, true}, {0.2f, 0.6f}, {0.8f, 0.6f}},
      {{FillMethod::Radial90, 0.5f, 0, true}, {0.2f, 0.8f}, {0.8f, 0.2f}},
  };
  const glm::vec2 lo{40, 100}, hi{200, 260};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "method " << static_cast<int>(c.fill.method) << " origin " << c.fill.origin
                                    << (c.fill.clockwise ? " cw" : " ccw"));
    const Image image = DrawOverlay(
        [&](SpriteBatch& b) { b.DrawImageFilled(lo, hi, nullptr, {0.9f, 0.1f, 0.1f, 1.0f}, c.fill); });
    auto probe = [&](glm::vec2 p) {
      // Maps the unit square onto the 160 pixel wide rectangle: (0.25, 0.5) becomes pixel (80,
      // 180).
      const glm::vec2 at = lo + (hi - lo) * p;
      return PixelAt(image, static_cast<int>(at.x), static_cast<int>(at.y));
    };
    // Red is high in both the fill and the background, so green decides: 0.1 where filled, 0.95
    // elsewhere.
    EXPECT_LT(probe(c.filled).g, 0.3f) << "filled part is red";
    EXPECT_GT(probe(c.empty).g, 0.8f) << "the rest shows the background";
  }
}

TEST_F(Batch2D, TexturedQuadsSampleTheirPictureUpright) {
  Image picture(2, 2);  // top row red, bottom row blue
  for (int x = 0; x < 2; ++x) {
    std::uint8_t* top = picture.At(x, 0);
    top[0] = 255;
    top[3] = 255;
    std::uint8_t* bottom = picture.At(x, 1);
    bottom[2] = 255;
    bottom[3] = 255;
  }
  auto texture = std::make_shared<Texture>(picture, TextureOptions{false, false, true}, "test");
  const Image image = DrawOverlay([&](SpriteBatch& b) { b.DrawImage({50, 50}, {150, 150}, texture.get()); });
  // The quad spans y 50 to 150, so 140 falls in the upper half and 60 in the lower. A flipped
  // picture would swap red and blue.
  EXPECT_GT(PixelAt(image, 100, 140).r, 0.9f) << "the picture's top row at the top";
  EXPECT_GT(PixelAt(image, 100, 60).b, 0.9f);
  EXPECT_GT(PixelAt(image, 10, 10).g, 0.9f) << "untouched background";
}

}  // namespace
}  // namespace eng::test
