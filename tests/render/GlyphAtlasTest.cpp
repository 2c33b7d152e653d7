/*
 * Checks the glyph atlas from opening a font, through rasterising glyphs on demand and growing the
 * picture, to laying out text and decoding UTF-8. Apart from the failure and decoding tests, each
 * test opens its own atlas with the default font settings, so glyph counts and sizes start fresh.
 * Several tests read the atlas pixels directly, as rows of one byte per pixel whose length is the
 * current atlas width.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/GlyphAtlas.h"

namespace eng {
namespace {

// The check here does not stop the test, because a fatal gtest assertion cannot be used in a
// function that returns a value. Callers therefore assert the pointer again before using it.
std::unique_ptr<GlyphAtlas> OpenDefault() {
  std::string error;
  auto atlas = GlyphAtlas::Open(FontSettings{}, &error);
  EXPECT_TRUE(atlas) << error;
  return atlas;
}

// Mean distance value of a glyph's picture: above 0.5·255 somewhere means there is ink inside.
int MaxValue(const GlyphAtlas& atlas, const GlyphInfo& g) {
  // Stays 0 for a glyph with an empty picture.
  int best = 0;
  for (int y = 0; y < static_cast<int>(g.size.y); ++y) {
    for (int x = 0; x < static_cast<int>(g.size.x); ++x) {
      best = std::max<int>(best, atlas.Pixels()[static_cast<std::size_t>(g.atlasPos.y + y) * atlas.AtlasSize().x + g.atlasPos.x + x]);
    }
  }
  return best;
}

TEST(GlyphAtlas, MissingFontIsAClearError) {
  std::string error;
  FontSettings settings;
  settings.path = "/nonexistent/fonts/nothing.ttc";
  EXPECT_EQ(GlyphAtlas::Open(settings, &error), nullptr);
  EXPECT_NE(error.find("/nonexistent/fonts/nothing.ttc"), std::string::npos) << error;

  // Without the variable the path is taken from the working directory.
  settings.path = std::string(std::getenv("CUBESHOT_SOURCE_DIR") ? std::getenv("CUBESHOT_SOURCE_DIR") : ".") +
                  "/CMakeLists.txt";  // a file, but not a font
  // Cleared so that the text checked below can only come from the second Open.
  error.clear();
  EXPECT_EQ(GlyphAtlas::Open(settings, &error), nullptr);
  EXPECT_FALSE(error.empty());
}

TEST(GlyphAtlas, RasterisesChineseDigitsAndLatinOnDemand) {
  auto atlas = OpenDefault();
  ASSERT_TRUE(atlas);
  EXPECT_EQ(atlas->GlyphCount(), 0u);
  for (char32_t c : {U'合', U'成', U'方', U'块', U'2', U'0', U'4', U'8', U'A', U'g', U'！'}) {
    const GlyphInfo& g = atlas->Glyph(c);
    EXPECT_TRUE(g.valid) << static_cast<unsigned>(c);
    EXPECT_GT(g.advance, 0.0f);
    // 0.5 * 255 is 127.5, so a byte above 128 is past the cut.
    EXPECT_GT(MaxValue(*atlas, g), 128) << "the inside of the outline is above the 0.5 cut";
  }
  // A space has no picture but still moves the pen, so callers must use its advance even though
  // valid is false.
  const GlyphInfo& space = atlas->Glyph(U' ');
  EXPECT_FALSE(space.valid);
  EXPECT_GT(space.advance, 0.0f);
  const std::size_t count = atlas->GlyphCount();
  atlas->Glyph(U'合');
  EXPECT_EQ(atlas->GlyphCount(), count) << "a glyph is rasterised once";
}

TEST(GlyphAtlas, LayoutScalesWithSizeAndAlignsLines) {
  auto atlas = OpenDefault();
  ASSERT_TRUE(atlas);
  const TextLayout small = atlas->Layout("合成方块 2048", 20.0f);
  const TextLayout big = atlas->Layout("合成方块 2048", 80.0f);
  // Nine characters, less the space, give 8 quads.
  ASSERT_EQ(small.quads.size(), 8u);  // the space has no picture
  EXPECT_NEAR(big.size.x / small.size.x, 4.0f, 0.01f);
  EXPECT_NEAR(big.size.y / small.size.y, 4.0f, 0.01f);
  for (std::size_t i = 1; i < big.quads.size(); ++i) EXPECT_GT(big.quads[i].min.x, big.quads[i - 1].min.x);

  const TextLayout lines = atlas->Layout("2\n2048", 40.0f, TextAlign::Center);
  ASSERT_EQ(lines.lineWidths.size(), 2u);
  // One quad for the first line and four for the second; the line break makes none.
  ASSERT_EQ(lines.quads.size(), 5u);
  const GlyphQuad& lone = lines.quads[0];
  EXPECT_NEAR((lone.min.x + lone.max.x) * 0.5f, lines.size.x * 0.5f, 3.0f) << "the short line is centred";
  // Layout y grows upwards, so a lower line has smaller values.
  EXPECT_LT(lines.quads[1].max.y, lone.min.y) << "the second line is below the first";
  const TextLayout right = atlas->Layout("2\n2048", 40.0f, TextAlign::Right);
  EXPECT_NEAR(right.quads[0].min.x + (right.lineWidths[1] - right.lineWidths[0]), right.quads[0].min.x + right.size.x - right.lineWidths[0], 1e-3f);
}

TEST(GlyphAtlas, GrowingKeepsEarlierGlyphsWhereTheyWere) {
  auto atlas = OpenDefault();
  ASSERT_TRUE(atlas);
  // Copied by value, so the place compared later is the one from before the atlas grew.
  const GlyphInfo first = atlas->Glyph(U'合');
  std::vector<std::uint8_t> before;
  for (int y = 0; y < static_cast<int>(first.size.y); ++y) {
    for (int x = 0; x < static_cast<int>(first.size.x); ++x) {
      before.push_back(atlas->Pixels()[static_cast<std::size_t>(first.atlasPos.y + y) * atlas->AtlasSize().x + first.atlasPos.x + x]);
    }
  }
  const int startSize = atlas->AtlasSize().x;
  for (char32_t c = 0x4E00; c < 0x4E00 + 700; ++c) atlas->Glyph(c);  // common CJK block
  // Without growth the comparison below would prove nothing, so the test stops here.
  ASSERT_GT(atlas->AtlasSize().x, startSize);
  std::size_t i = 0;
  for (int y = 0; y < static_cast<int>(first.size.y); ++y) {
    for (int x = 0; x < static_cast<int>(first.size.x); ++x) {
      // The width is read again because the row length has changed: the same atlasPos now has
      // another index in the byte array.
      ASSERT_EQ(atlas->Pixels()[static_cast<std::size_t>(first.atlasPos.y + y) * atlas->AtlasSize().x + first.atlasPos.x + x], before[i++]);
    }
  }
  const TextLayout layout = atlas->Layout("合", 48.0f);
  ASSERT_EQ(layout.quads.size(), 1u);
  // Uvs are fractions of the atlas, so they shrink as it grows while the pixel position stays.
  // Quads laid out before a growth hold uvs for the old size.
  EXPECT_NEAR(layout.quads[0].uvMin.x * atlas->AtlasSize().x, first.atlasPos.x, 1e-3f) << "uvs follow the new size";
}

TEST(GlyphAtlas, DecodesUtf8AndReplacesBrokenBytes) {
  EXPECT_EQ(GlyphAtlas::DecodeUtf8("a合2"), std::u32string(U"a合2"));
  // A four-byte sequence becomes one code point outside the 16-bit range.
  EXPECT_EQ(GlyphAtlas::DecodeUtf8("\xF0\x9F\x8E\x89"), std::u32string(U"\U0001F389"));
  EXPECT_EQ(GlyphAtlas::DecodeUtf8("a\xFFz"), std::u32string(U"a\uFFFDz"));
  // Bytes that cannot start or continue a valid sequence are replaced one by one, so two bytes
  // give two marks here and the surrogate's three bytes give three.
  EXPECT_EQ(GlyphAtlas::DecodeUtf8("\xC0\xAF"), std::u32string(U"\uFFFD\uFFFD")) << "overlong form";
  EXPECT_EQ(GlyphAtlas::DecodeUtf8("\xED\xA0\x80"), std::u32string(U"\uFFFD\uFFFD\uFFFD")) << "surrogate";
  // E5 90 is a valid beginning of a three-byte character, so the cut-off piece gives one mark for
  // both bytes.
  EXPECT_EQ(GlyphAtlas::DecodeUtf8("ab\xE5\x90"), std::u32string(U"ab\uFFFD")) << "cut off at the end";
}

}  // namespace
}  // namespace eng
