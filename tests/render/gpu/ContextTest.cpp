#include <gtest/gtest.h>

#include "engine/render/GraphicsContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/internal/SpriteBatch.h"

namespace eng {
namespace {

// A texture uploaded in one context is uploaded again into the next one (a phone app losing its context,
// or tests making several), instead of drawing with a stale name.
TEST(GraphicsContextLife, TexturesAndMeshesMoveToANewContext) {
  ContextOptions options;
  options.offscreen = true;
  options.width = 64;
  options.height = 64;
  Image picture(1, 1);
  picture.rgba = {255, 0, 0, 255};
  auto texture = std::make_shared<Texture>(picture, TextureOptions{false, false, true}, "red");
  for (int round = 0; round < 2; ++round) {
    std::string error;
    auto context = GraphicsContext::Create(options, &error);
    if (!context) GTEST_SKIP() << "no OpenGL ES 3 context: " << error;
    auto renderer = Renderer::Create(*context, RendererOptions{}, &error);
    ASSERT_TRUE(renderer) << error;
    renderer->Settings().msaaSamples = 1;
    const int id = renderer->AddOverlay([&](SpriteBatch& b, glm::ivec2 s) { b.DrawImage({0, 0}, glm::vec2(s), texture.get()); });
    renderer->BeginFrame();
    renderer->DrawOverlays();
    renderer->EndFrame();
    renderer->RemoveOverlay(id);
    const Image frame = renderer->ReadPixels();
    ASSERT_FALSE(frame.Empty());
    EXPECT_EQ(frame.At(32, 32)[0], 255) << "round " << round;
    EXPECT_EQ(frame.At(32, 32)[1], 0) << "round " << round;
  }
}

TEST(GraphicsContextLife, BadSizesAreRefused) {
  ContextOptions options;
  options.offscreen = true;
  options.width = 0;
  std::string error;
  EXPECT_EQ(GraphicsContext::Create(options, &error), nullptr);
  EXPECT_FALSE(error.empty());
  options.width = 100000;
  options.height = 10;
  EXPECT_EQ(GraphicsContext::Create(options, &error), nullptr);
}

}  // namespace
}  // namespace eng
