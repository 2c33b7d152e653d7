// A headless world with the input, tween and UI systems and one canvas, on a virtual screen.
#pragma once

#include "engine/input/InputSystem.h"
#include "engine/render/Screen.h"
#include "engine/runtime/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <memory>

namespace eng::test {

// Builds a fresh world for each test and keeps raw pointers into it, so a derived SetUp must call
// this one before using them, and none may be used after TearDown.
class UiFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize({1080, 2340});
    world = std::make_unique<World>();
    input = &InputSystem::Of(*world);
    TweenSystem::Of(*world);
    ui = &UiSystem::Of(*world);
    canvas = &ui::CreateCanvas(*world, "UIRoot");
  }
  void TearDown() override {
    world.reset();
    // The screen size is static state that outlives the world, so a test that resized it must not
    // pass its size on to the next.
    Screen::SetSize({1080, 2340});
  }

  // The object must have a RectTransform, since the result is dereferenced unchecked.
  RectTransform& Rect(GameObject& go) { return *go.GetComponent<RectTransform>(); }
  Transform* Root() { return &canvas->transform(); }

  std::unique_ptr<World> world;
  InputSystem* input = nullptr;
  UiSystem* ui = nullptr;
  GameObject* canvas = nullptr;
};

}  // namespace eng::test
