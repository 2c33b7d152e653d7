// The thick outline of UI text: an outline round the glyphs and a second one 0.12 x the font size lower,
// all in the effect colour, the glyphs drawn last; and the component taking and giving back the text's
// mesh modifier.
#include "GameFixture.h"

#include "engine/runtime/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/app/TextOutline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace game::test {
namespace {

eng::PlacedGlyph Glyph(float x, glm::vec4 colour) {
  eng::PlacedGlyph g;
  g.min = {x, 0.0f};
  g.max = {x + 20.0f, 30.0f};
  g.colour = colour;
  return g;
}

TEST(TextOutline, FortyPointTextIsOutlinedTwiceTheSecondTime4Point8Lower) {
  GameFixture g;
  auto& outline = g.world().CreateObject("title").AddComponent<TextOutline>();
  outline.effectColor = {0.2f, 0.1f, 0.4f, 1.0f};
  outline.effectDistance = {2.0f, -2.0f};
  const glm::vec4 white{1.0f, 1.0f, 1.0f, 0.5f};
  eng::RichTextLayout layout;
  layout.fontSize = 40.0f;
  layout.glyphs = {Glyph(0.0f, white), Glyph(25.0f, white)};
  const std::vector<eng::PlacedGlyph> original = layout.glyphs;

  outline.ModifyMesh(layout);
  // 2 offsets x 5 copies of each glyph.
  ASSERT_EQ(layout.glyphs.size(), 2u * 2u * 5u);
  const std::size_t n = original.size();
  // The glyphs themselves come last, as they were.
  for (std::size_t i = 0; i < n; ++i) {
    const eng::PlacedGlyph& last = layout.glyphs[layout.glyphs.size() - n + i];
    EXPECT_EQ(last.min, original[i].min);
    EXPECT_EQ(last.colour, original[i].colour);
  }
  // Every copy before them is in the effect colour (its alpha times the glyph's), at one of the offsets.
  std::vector<std::pair<float, float>> offsets;
  for (std::size_t i = 0; i + n < layout.glyphs.size(); ++i) {
    const eng::PlacedGlyph& c = layout.glyphs[i];
    EXPECT_EQ(c.colour, glm::vec4(0.2f, 0.1f, 0.4f, 0.5f)) << i;
    const glm::vec2 d = c.min - original[i % n].min;
    EXPECT_EQ(c.max - c.min, original[i % n].max - original[i % n].min) << "shifted, not resized";
    if (i % n == 0) offsets.emplace_back(d.x, d.y);
  }
  std::sort(offsets.begin(), offsets.end());
  // Round the text at (±2, ±2); the plain copy 4.8 lower; round that at (±2, -4.8 ± 2).
  std::vector<std::pair<float, float>> expected{{-2.0f, -2.0f}, {-2.0f, 2.0f}, {2.0f, -2.0f}, {2.0f, 2.0f},
                                                {0.0f, -4.8f},  {-2.0f, -6.8f}, {-2.0f, -2.8f}, {2.0f, -6.8f},
                                                {2.0f, -2.8f}};
  std::sort(expected.begin(), expected.end());
  ASSERT_EQ(offsets.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(offsets[i].first, expected[i].first, 1e-4f) << i;
    EXPECT_NEAR(offsets[i].second, expected[i].second, 1e-4f) << i;
  }
}

TEST(TextOutline, TakesTheTextsModifierWhileEnabled) {
  GameFixture g;
  eng::GameObject& canvas = *g.world().FindWithTag("UIRoot");
  eng::GameObject& label = eng::ui::CreateText(g.world(), &canvas.transform(), "label", "得分", 40.0f);
  eng::Text* text = label.GetComponent<eng::Text>();
  auto& outline = label.AddComponent<TextOutline>();
  EXPECT_EQ(outline.m_Text.Get(), text) << "found on first use";
  ASSERT_TRUE(text->meshModifier);
  eng::RichTextLayout layout;
  layout.fontSize = 40.0f;
  layout.glyphs = {Glyph(0.0f, glm::vec4(1.0f))};
  text->meshModifier(layout);
  EXPECT_EQ(layout.glyphs.size(), 10u);

  outline.SetEnabled(false);
  EXPECT_FALSE(text->meshModifier);
  outline.SetEnabled(true);
  EXPECT_TRUE(text->meshModifier);

  // An outline on another object than its text: the text outlives it and draws plain again.
  auto& remote = g.world().CreateObject("outline").AddComponent<TextOutline>();
  outline.SetEnabled(false);
  remote.m_Text = eng::Ref<eng::Text>(text);
  remote.SetEnabled(false);
  remote.SetEnabled(true);
  EXPECT_TRUE(text->meshModifier);
  g.world().Destroy(remote.gameObject());
  EXPECT_FALSE(text->meshModifier);
}

}  // namespace
}  // namespace game::test
