#include "engine/input/InputSystem.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <memory>

namespace eng {
namespace {

// A world drawing into an offscreen picture of 540 × 1170 (half the reference: a 0.5 canvas scale).
class UiDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ContextOptions options;
    options.offscreen = true;
    options.width = 540;
    options.height = 1170;
    context = GraphicsContext::Create(options, &error);
    if (!context) GTEST_SKIP() << "no offscreen GLES 3 context: " << error;
    renderer = Renderer::Create(*context, {}, &error);
    if (!renderer) GTEST_SKIP() << "no renderer: " << error;
    world = std::make_unique<World>();
    InputSystem::Of(*world);
    TweenSystem::Of(*world);
    ui = &UiSystem::Of(*world);
    ui->AttachRenderer(*renderer);
    world->AddSystem<RenderSystem>(*renderer);
    root = &ui::CreateCanvas(*world, "UIRoot");
  }
  void TearDown() override {
    world.reset();
    renderer.reset();
    context.reset();
  }
  // Pixel at screen coordinates (origin bottom left) of the last picture.
  const std::uint8_t* Pixel(const Image& img, int x, int y) { return img.At(x, img.height - 1 - y); }
  static int Luma(const std::uint8_t* p) { return (p[0] * 3 + p[1] * 6 + p[2]) / 10; }

  std::unique_ptr<GraphicsContext> context;
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<World> world;
  UiSystem* ui = nullptr;
  GameObject* root = nullptr;
};

TEST_F(UiDrawTest, DarkTextOnALightPanelGivesDarkPixelsInsideTheTextBox) {
  GameObject& panel = ui::CreatePanel(*world, &root->transform(), "panel", {900.0f, 500.0f}, {0.95f, 0.95f, 0.9f, 1});
  GameObject& label = ui::CreateText(*world, &panel.transform(), "label", "合成方块 2048", 96.0f, {860.0f, 200.0f});
  label.GetComponent<Text>()->color = {0.1f, 0.1f, 0.1f, 1.0f};
  world->Step();
  const Image img = renderer->ReadPixels();
  ASSERT_EQ(img.width, 540);
  const UiRect box = label.GetComponent<RectTransform>()->screenRect();
  int dark = 0, light = 0;
  for (int y = static_cast<int>(box.min.y); y < static_cast<int>(box.max.y); ++y) {
    for (int x = static_cast<int>(box.min.x); x < static_cast<int>(box.max.x); ++x) {
      const int l = Luma(Pixel(img, x, y));
      if (l < 80) ++dark;
      if (l > 200) ++light;
    }
  }
  EXPECT_GT(dark, 300);   // strokes of the glyphs
  EXPECT_GT(light, dark);  // on the light panel
  // Outside the panel the clear colour (not the panel's light colour) shows.
  const UiRect p = panel.GetComponent<RectTransform>()->screenRect();
  EXPECT_LT(p.max.y + 20, 1170);
  EXPECT_LT(Luma(Pixel(img, 270, static_cast<int>(p.max.y) + 20)), 200);
}

TEST_F(UiDrawTest, HorizontalFillColoursOnlyTheFilledPart) {
  GameObject& bar = ui::CreateImage(*world, &root->transform(), "bar", {800.0f, 100.0f});
  auto* image = bar.GetComponent<UiImage>();
  image->color = {1.0f, 0.0f, 0.0f, 1.0f};
  image->type = UiImage::Type::Filled;
  image->SetFillAmount(0.5f);
  world->Step();
  const Image img = renderer->ReadPixels();
  const UiRect r = bar.GetComponent<RectTransform>()->screenRect();
  const int y = static_cast<int>(r.Center().y);
  const std::uint8_t* left = Pixel(img, static_cast<int>(r.min.x + r.Size().x * 0.25f), y);
  const std::uint8_t* right = Pixel(img, static_cast<int>(r.min.x + r.Size().x * 0.75f), y);
  EXPECT_GT(left[0], 200);
  EXPECT_LT(left[1], 60);
  EXPECT_LT(right[0], 200);  // not filled: the background shows
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

TEST_F(UiDrawTest, RotatedImagesAreDrawnTurned) {
  GameObject& square = ui::CreateImage(*world, &root->transform(), "zhuanpan", {400.0f, 400.0f});
  square.GetComponent<UiImage>()->color = {1.0f, 0.0f, 0.0f, 1.0f};
  square.transform().SetLocalEulerAngles({0.0f, 0.0f, 45.0f});
  world->Step();
  const Image img = renderer->ReadPixels();
  // 200 pixels square at this scale, turned into a diamond reaching 141 pixels from the centre.
  const int cx = 270, cy = 585;
  EXPECT_GT(Pixel(img, cx + 120, cy)[0], 200);       // along the axis: inside the diamond
  EXPECT_LT(Pixel(img, cx + 90, cy + 90)[0], 100);   // a corner of the unturned square: outside
  EXPECT_GT(Pixel(img, cx, cy + 130)[0], 200);
}

}  // namespace
}  // namespace eng
