/*
 * Creates one graphics context and renderer, shared through static members, and resets their
 * settings and size before each test. If creation fails, the reason is stored and SetUp skips the
 * test with it.
 */
#include "tests/render/gpu/GpuFixture.h"

namespace eng::test {

std::unique_ptr<GraphicsContext> GpuTest::context_;
std::unique_ptr<Renderer> GpuTest::renderer_;
std::string GpuTest::skipReason_;

void GpuTest::SetUpTestSuite() {
  if (context_ || !skipReason_.empty()) return;
  ContextOptions options;
  options.offscreen = true;
  options.width = kWidth;
  options.height = kHeight;
  std::string error;
  context_ = GraphicsContext::Create(options, &error);
  if (!context_) {
    skipReason_ = "no OpenGL ES 3 context: " + error;
    return;
  }
  renderer_ = Renderer::Create(*context_, RendererOptions{}, &error);
  if (!renderer_) {
    skipReason_ = "renderer could not start: " + error;
    context_.reset();
  }
}

void GpuTest::TearDownTestSuite() {
  // The renderer was created from the context, so it is released first.
  renderer_.reset();
  context_.reset();
  skipReason_.clear();
}

void GpuTest::SetUp() {
  if (!skipReason_.empty()) GTEST_SKIP() << skipReason_;
  renderer_->Settings() = RenderSettings();
  renderer_->Settings().msaaSamples = 1;  // exact colours at pixel centres
  context_->SetOffscreenSize(kWidth, kHeight);
}

glm::vec3 GpuTest::PixelAt(const Image& image, int x, int yFromBottom) {
  // Image rows count from the top, so with a height of 480, yFromBottom 0 reads row 479.
  const std::uint8_t* p = image.At(x, image.height - 1 - yFromBottom);
  return glm::vec3(p[0], p[1], p[2]) / 255.0f;
}

}  // namespace eng::test
