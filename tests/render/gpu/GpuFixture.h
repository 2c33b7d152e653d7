// One offscreen context and renderer for every GPU test of this executable. Where no GLES 3 context can
// be made the tests skip with the reason instead of failing.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/GraphicsContext.h"
#include "engine/render/Renderer.h"

namespace eng::test {

class GpuTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 270;
  static constexpr int kHeight = 480;

  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;

  static glm::vec3 PixelAt(const Image& image, int x, int yFromBottom);  // 0 … 1 colour

  static std::unique_ptr<GraphicsContext> context_;
  static std::unique_ptr<Renderer> renderer_;
  static std::string skipReason_;
};

}  // namespace eng::test
