#include "UiFixture.h"

#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiTweens.h"

namespace eng::test {
namespace {

class ImageTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    // A 64 × 32 picture under a path, as content registers them.
    ui->Textures().Put("Test/panel", Image(64, 32));
    ui->Textures().Put("Test/on", Image(8, 8));
  }
  std::vector<UiDrawItem> ItemsOf(GameObject& go) {
    ui->BuildDrawList(list);
    std::vector<UiDrawItem> out;
    for (const UiDrawItem& i : list.items()) {
      if (i.source == go.id()) out.push_back(i);
    }
    return out;
  }
  UiDrawList list;
};

TEST_F(ImageTest, FillAmountIsClampedAndDrawnAsAFilledItem) {
  GameObject& bar = ui::CreateImage(*world, Root(), "fillimg", {400.0f, 40.0f});
  auto* image = bar.GetComponent<UiImage>();
  image->type = UiImage::Type::Filled;
  image->fillMethod = FillMethod::Radial360;
  image->fillOrigin = 2;
  image->fillClockwise = false;
  const std::pair<float, float> cases[] = {{0.25f, 0.25f}, {-1.0f, 0.0f}, {7.0f, 1.0f}, {std::nanf(""), 0.0f}};
  for (auto [set, expect] : cases) {
    image->SetFillAmount(set);
    EXPECT_FLOAT_EQ(image->fillAmount(), expect);
  }
  image->SetFillAmount(0.0f);
  EXPECT_TRUE(ItemsOf(bar).empty());  // nothing left to draw
  image->SetFillAmount(0.6f);
  auto items = ItemsOf(bar);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].kind, UiDrawItem::Kind::Filled);
  EXPECT_FLOAT_EQ(items[0].fill.amount, 0.6f);
  EXPECT_EQ(items[0].fill.method, FillMethod::Radial360);
  EXPECT_EQ(items[0].fill.origin, 2);
  EXPECT_FALSE(items[0].fill.clockwise);
  EXPECT_EQ(items[0].min, glm::vec2(340.0f, 1150.0f));
  EXPECT_EQ(items[0].max, glm::vec2(740.0f, 1190.0f));
}

// Content registers its generators in the process's shared registry (with or without a renderer, before
// or after the UI exists); a sprite path given to the UI must resolve through it, also headless.
TEST_F(ImageTest, SpritePathsResolveThroughTheSharedRegistryWithoutARenderer) {
  auto made = std::make_shared<int>(0);  // the registry outlives the test
  TextureCache::Shared().AddGenerator("UiSharedTest/", [made](const std::string& path, Image* out) {
    ++*made;
    *out = Image(path == "UiSharedTest/wide" ? 40 : 10, 10);
    return true;
  });
  GameObject& icon = ui::CreateImage(*world, Root(), "icon", {100.0f, 100.0f}, "UiSharedTest/wide");
  auto* image = icon.GetComponent<UiImage>();
  ASSERT_NE(image->sprite, nullptr);
  EXPECT_EQ(image->sprite.get(), TextureCache::Shared().Get("UiSharedTest/wide").get());
  image->SetNativeSize();
  EXPECT_EQ(ui::EnsureRect(icon).sizeDelta, glm::vec2(40.0f, 10.0f));
  EXPECT_TRUE(image->SetSprite("UiSharedTest/other"));
  EXPECT_EQ(*made, 2);
  EXPECT_FALSE(image->SetSprite("NoSuchPrefix/x"));  // unknown paths still resolve to nothing
  EXPECT_EQ(image->sprite, nullptr);
}

// What an image is meant to show is known even where no picture is made (headless runs, their reports).
TEST_F(ImageTest, TheSpritePathIsKeptFoundOrNot) {
  GameObject& icon = ui::CreateImage(*world, Root(), "aiSprite", {100.0f, 100.0f});
  auto* image = icon.GetComponent<UiImage>();
  EXPECT_EQ(image->spritePath(), "");
  EXPECT_FALSE(image->SetSprite("NoSuchPrefix/AutoOn"));
  EXPECT_EQ(image->spritePath(), "NoSuchPrefix/AutoOn");
  EXPECT_TRUE(image->SetSprite("Test/on"));
  EXPECT_EQ(image->spritePath(), "Test/on");
}

TEST_F(ImageTest, FillTweensOverTime) {
  GameObject& bar = ui::CreateImage(*world, Root(), "btnFillc");
  auto* image = bar.GetComponent<UiImage>();
  image->type = UiImage::Type::Filled;
  image->SetFillAmount(1.0f);
  ui::FillTo(*image, 0.0f, 0.5f).SetEase(Ease::Linear);
  world->StepSeconds(0.25f);
  EXPECT_NEAR(image->fillAmount(), 0.5f, 0.05f);
  world->StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.0f);
}

TEST_F(ImageTest, OverrideSpriteWinsAndColourAndGroupAlphaMultiply) {
  GameObject& icon = ui::CreateImage(*world, Root(), "aiSprite", {100.0f, 100.0f}, "Test/panel");
  auto* image = icon.GetComponent<UiImage>();
  ASSERT_TRUE(image->sprite);
  EXPECT_EQ(ItemsOf(icon).at(0).texture, image->sprite.get());
  image->overrideSprite = ui->LoadSprite("Test/on");
  EXPECT_EQ(ItemsOf(icon).at(0).texture, image->overrideSprite.get());
  EXPECT_FALSE(image->SetSprite("Test/missing"));  // an unknown path clears the sprite, logged
  image->overrideSprite.reset();
  EXPECT_EQ(ItemsOf(icon).at(0).texture, nullptr);  // plain colour now

  image->color = {1.0f, 0.5f, 0.5f, 0.8f};
  icon.AddComponent<CanvasGroup>().alpha = 0.5f;
  canvas->GetComponent<CanvasGroup>()->alpha = 0.5f;
  EXPECT_NEAR(ItemsOf(icon).at(0).colour.a, 0.8f * 0.25f, 1e-5);
  canvas->GetComponent<CanvasGroup>()->alpha = 0.0f;
  EXPECT_TRUE(ItemsOf(icon).empty());  // fully faded: nothing drawn
}

TEST_F(ImageTest, SlicedKeepsCornersAndStretchesTheMiddle) {
  GameObject& panel = ui::CreateImage(*world, Root(), "panel", {400.0f, 200.0f}, "Test/panel");
  auto* image = panel.GetComponent<UiImage>();
  image->type = UiImage::Type::Sliced;
  image->border = {16.0f, 8.0f, 16.0f, 8.0f};  // left, bottom, right, top pixels of 64 × 32
  auto items = ItemsOf(panel);
  ASSERT_EQ(items.size(), 9u);
  // Bottom-left corner: 16 × 8 units at the rectangle's corner, showing the picture's bottom-left pixels.
  EXPECT_EQ(items[0].min, glm::vec2(340.0f, 1070.0f));
  EXPECT_EQ(items[0].max, glm::vec2(356.0f, 1078.0f));
  EXPECT_FLOAT_EQ(items[0].uvMin.x, 0.0f);
  EXPECT_FLOAT_EQ(items[0].uvMax.x, 0.25f);
  EXPECT_FLOAT_EQ(items[0].uvMin.y, 0.75f);  // top edge of the quad: 8 pixels above the bottom
  EXPECT_FLOAT_EQ(items[0].uvMax.y, 1.0f);
  // Centre: everything between the borders.
  EXPECT_EQ(items[4].min, glm::vec2(356.0f, 1078.0f));
  EXPECT_EQ(items[4].max, glm::vec2(724.0f, 1262.0f));
  image->fillCenter = false;
  EXPECT_EQ(ItemsOf(panel).size(), 8u);
  // A rectangle smaller than both borders shrinks them instead of folding over.
  panel.GetComponent<RectTransform>()->sizeDelta = {16.0f, 200.0f};
  for (const UiDrawItem& i : ItemsOf(panel)) EXPECT_LE(i.min.x, i.max.x);
}

TEST_F(ImageTest, PreserveAspectCentresThePicture) {
  GameObject& pic = ui::CreateImage(*world, Root(), "pic", {400.0f, 400.0f}, "Test/panel");
  pic.GetComponent<UiImage>()->preserveAspect = true;
  auto items = ItemsOf(pic);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].min, glm::vec2(340.0f, 1070.0f));  // 400 × 200, centred
  EXPECT_EQ(items[0].max, glm::vec2(740.0f, 1270.0f));
}

TEST_F(ImageTest, RotatedImagesDrawInTheirOwnSpace) {
  GameObject& wheel = ui::CreateImage(*world, Root(), "zhuanpan", {200.0f, 200.0f});
  wheel.transform().SetLocalEulerAngles({0.0f, 0.0f, 30.0f});
  auto items = ItemsOf(wheel);
  ASSERT_EQ(items.size(), 1u);
  ASSERT_GE(items[0].space, 0);
  EXPECT_EQ(items[0].min, glm::vec2(-100.0f, -100.0f));  // local units
  const glm::mat4& m = list.spaces()[items[0].space];
  const glm::vec4 c = m * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
  EXPECT_NEAR(c.x, 540.0f, 1e-3);
  EXPECT_NEAR(c.y, 1170.0f, 1e-3);
}

}  // namespace
}  // namespace eng::test

namespace eng::test {
namespace {

class TextDrawTest : public UiFixture {};

TEST_F(TextDrawTest, MeshModifierAddsOutlineCopiesUnderTheGlyphs) {
  if (!ui->Atlas()) GTEST_SKIP() << "no CJK font";
  GameObject& label = ui::CreateText(*world, Root(), "stepText", "12<size=20>步</size>", 40.0f);
  Text* text = label.GetComponent<Text>();
  text->color = {1, 1, 1, 1};
  glm::vec4 outline{0, 0, 0, 1};
  text->meshModifier = [&outline](RichTextLayout& l) {
    std::vector<PlacedGlyph> out;
    for (glm::vec2 d : {glm::vec2(2, 2), glm::vec2(-2, -2)}) {
      for (PlacedGlyph g : l.glyphs) {
        g.min += d;
        g.max += d;
        g.colour = outline;
        out.push_back(g);
      }
    }
    out.insert(out.end(), l.glyphs.begin(), l.glyphs.end());
    l.glyphs = out;
  };
  UiDrawList list;
  ui->BuildDrawList(list);
  ASSERT_EQ(list.glyphs().size(), 9u);  // 3 glyphs, twice outlined
  ASSERT_EQ(list.items().size(), 2u);   // one run of outline colour, then the white glyphs on top
  EXPECT_EQ(list.items()[0].colour, outline);
  EXPECT_EQ(list.items()[1].colour, glm::vec4(1.0f));
  outline = {1, 0, 0, 1};
  ui->BuildDrawList(list);
  EXPECT_EQ(list.items()[0].colour, glm::vec4(0, 0, 0, 1));  // cached until told
  text->SetDirty();
  ui->BuildDrawList(list);
  EXPECT_EQ(list.items()[0].colour, outline);
}

TEST_F(TextDrawTest, VisibleTextsListWhatIsShown) {
  GameObject& a = ui::CreateText(*world, Root(), "outText", "自动关");
  GameObject& hidden = ui::CreateText(*world, Root(), "hidden", "隐藏");
  GameObject& empty = ui::CreateText(*world, Root(), "empty", "");
  GameObject& faded = ui::CreatePanel(*world, Root(), "faded");
  ui::CreateText(*world, &faded.transform(), "inFaded", "淡出");
  faded.GetComponent<CanvasGroup>()->alpha = 0.0f;
  hidden.SetActive(false);
  (void)empty;
  const auto texts = ui->VisibleTexts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(&texts[0]->gameObject(), &a);
  EXPECT_EQ(texts[0]->PlainText(), "自动关");
}

}  // namespace
}  // namespace eng::test
