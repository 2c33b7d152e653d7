#include "engine/render/GlyphAtlas.h"
#include "engine/ui/RichTextLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace eng {
namespace {

class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    atlas = GlyphAtlas::Open(FontSettings{}, &error);
    if (!atlas) GTEST_SKIP() << "no CJK font: " << error;
  }
  // Advance of one character at `size` canvas units.
  float Advance(char32_t c, float size) { return atlas->Glyph(c).advance * size / GlyphAtlas::kBaseSize; }
  TextLayoutSettings Settings(float width, float height = 1000.0f) {
    TextLayoutSettings s;
    s.fontSize = 40.0f;
    s.rectSize = {width, height};
    return s;
  }
  std::unique_ptr<GlyphAtlas> atlas;
};

TEST_F(TextLayoutTest, ChineseWrapsPerCharacter) {
  const float w = Advance(U'合', 40.0f);
  const auto l = RichTextLayout::Build("合成方块合成", Settings(w * 2.5f), *atlas);
  EXPECT_EQ(l.lineCount, 3);
  EXPECT_EQ(l.glyphs.size(), 6u);
  EXPECT_LE(l.size.x, w * 2.5f);
}

TEST_F(TextLayoutTest, LatinWrapsAtSpacesAndBreaksLongWords) {
  const float width = Advance(U'a', 40.0f) * 7.0f;
  auto s = Settings(width);
  // "merge cubes" cannot share a line of 7 a-widths; each word fits alone.
  EXPECT_EQ(RichTextLayout::Build("merge cubes", s, *atlas).lineCount, 2);
  // One word longer than the line is cut wherever it must.
  const auto longWord = RichTextLayout::Build("aaaaaaaaaaaaaaaaaaaa", s, *atlas);
  EXPECT_GE(longWord.lineCount, 3);
  EXPECT_LE(longWord.size.x, width + 0.02f);
}

TEST_F(TextLayoutTest, ExplicitBreaksAndNoWrap) {
  auto s = Settings(50.0f);
  s.wrap = false;
  const auto l = RichTextLayout::Build("使用场景累计得分达到\n{0}分\n完成建造任务", s, *atlas);
  EXPECT_EQ(l.lineCount, 3);
  EXPECT_GT(l.size.x, 50.0f);  // runs past the rectangle
  // Three lines are three line heights.
  EXPECT_NEAR(l.size.y, atlas->LineHeight(40.0f) * 3.0f, 0.01f);
}

TEST_F(TextLayoutTest, ClosingPunctuationHangsInsteadOfStartingALine) {
  const float w = Advance(U'好', 40.0f);
  const auto l = RichTextLayout::Build("你好。", Settings(w * 2.2f), *atlas);
  EXPECT_EQ(l.lineCount, 1);
}

TEST_F(TextLayoutTest, SizeTagSetsGlyphSizeAndLineHeight) {
  const auto small = RichTextLayout::Build("12<size=20>步</size>", Settings(1000.0f), *atlas);
  ASSERT_EQ(small.glyphs.size(), 3u);
  const float digitHeight = small.glyphs[0].max.y - small.glyphs[0].min.y;
  const float stepHeight = small.glyphs[2].max.y - small.glyphs[2].min.y;
  EXPECT_LT(stepHeight, digitHeight);  // 步 at 20 is smaller than digits at 40
  const auto big = RichTextLayout::Build("a<size=80>b</size>", Settings(1000.0f), *atlas);
  EXPECT_NEAR(big.size.y, atlas->LineHeight(80.0f), 0.01f);  // the line is as tall as its largest size
}

TEST_F(TextLayoutTest, ColoursFollowTheMarkup) {
  auto s = Settings(1000.0f);
  s.colour = {0, 0, 0, 1};
  const auto l = RichTextLayout::Build("<color=#FF0000>1</color>2", s, *atlas);
  ASSERT_EQ(l.glyphs.size(), 2u);
  EXPECT_EQ(l.glyphs[0].colour, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(l.glyphs[1].colour, glm::vec4(0, 0, 0, 1));
}

// A bold text draws every glyph as <b> does, whatever text it is given later.
TEST_F(TextLayoutTest, ABoldTextIsBoldWithoutMarkup) {
  auto s = Settings(1000.0f);
  const auto marked = RichTextLayout::Build("<b>复活</b>", s, *atlas);
  s.bold = true;
  const auto bold = RichTextLayout::Build("复活", s, *atlas);
  ASSERT_EQ(bold.glyphs.size(), marked.glyphs.size());
  for (std::size_t i = 0; i < bold.glyphs.size(); ++i) {
    EXPECT_TRUE(bold.glyphs[i].bold);
    EXPECT_EQ(bold.glyphs[i].min, marked.glyphs[i].min);
  }
  s.bold = false;
  EXPECT_FALSE(RichTextLayout::Build("复活", s, *atlas).glyphs.front().bold);
}

struct AlignCase {
  TextAnchor anchor;
  float expectX;  // where the text block starts, as a fraction of the slack
  float expectY;  // where the block's bottom sits, as a fraction of the slack
};

TEST_F(TextLayoutTest, NineWayAlignmentPlacesTheBlock) {
  const AlignCase cases[] = {
      {TextAnchor::UpperLeft, 0.0f, 1.0f},   {TextAnchor::UpperCenter, 0.5f, 1.0f}, {TextAnchor::UpperRight, 1.0f, 1.0f},
      {TextAnchor::MiddleLeft, 0.0f, 0.5f},  {TextAnchor::MiddleCenter, 0.5f, 0.5f}, {TextAnchor::MiddleRight, 1.0f, 0.5f},
      {TextAnchor::LowerLeft, 0.0f, 0.0f},   {TextAnchor::LowerCenter, 0.5f, 0.0f}, {TextAnchor::LowerRight, 1.0f, 0.0f},
  };
  const glm::vec2 box{600.0f, 300.0f};
  for (const AlignCase& c : cases) {
    auto s = Settings(box.x, box.y);
    s.alignment = c.anchor;
    const auto l = RichTextLayout::Build("口", s, *atlas);
    ASSERT_EQ(l.glyphs.size(), 1u);
    const float advance = Advance(U'口', 40.0f);
    const float lineH = atlas->LineHeight(40.0f);
    // The glyph's centre against the centre of the slot the alignment gives.
    const float slotX = (box.x - advance) * c.expectX + advance * 0.5f;
    const float slotY = (box.y - lineH) * c.expectY + lineH * 0.5f;
    const glm::vec2 centre = (l.glyphs[0].min + l.glyphs[0].max) * 0.5f;
    EXPECT_NEAR(centre.x, slotX, advance * 0.3f) << static_cast<int>(c.anchor);
    EXPECT_NEAR(centre.y, slotY, lineH * 0.3f) << static_cast<int>(c.anchor);
  }
}

TEST_F(TextLayoutTest, BestFitPicksTheLargestSizeThatFits) {
  auto s = Settings(300.0f, 60.0f);
  s.bestFit = true;
  s.minSize = 10;
  s.maxSize = 80;
  s.wrap = false;
  const auto l = RichTextLayout::Build("连续合成率", s, *atlas);
  EXPECT_LE(l.size.x, 300.01f);
  EXPECT_LE(l.size.y, 60.01f);
  EXPECT_GT(l.fontSize, 10.0f);
  // One size more would not fit.
  auto bigger = s;
  bigger.bestFit = false;
  bigger.fontSize = l.fontSize + 1.0f;
  const glm::vec2 over = RichTextLayout::Measure("连续合成率", bigger, *atlas);
  EXPECT_TRUE(over.x > 300.01f || over.y > 60.01f);
}

TEST_F(TextLayoutTest, TruncateDropsLinesBelowTheBox) {
  auto s = Settings(1000.0f, atlas->LineHeight(40.0f) * 2.5f);
  s.truncate = true;
  EXPECT_EQ(RichTextLayout::Build("一\n二\n三\n四", s, *atlas).lineCount, 2);
  s.truncate = false;
  EXPECT_EQ(RichTextLayout::Build("一\n二\n三\n四", s, *atlas).lineCount, 4);
}

}  // namespace
}  // namespace eng
