// A headless game on its main menu, driven as a player drives it: taps land on a button's screen centre
// through the input system, so a button that is hidden, faded or under a dialog is not pressed.
#pragma once

#include "GameFixture.h"

#include "engine/input/InputSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiSystem.h"
#include "game/app/MenuManager.h"
#include "game/app/ModeManager.h"

#include <gtest/gtest.h>

#include <string>

namespace game::test {

class MenuGame : public GameFixture {
 public:
  using GameFixture::GameFixture;

  ModeManager& mode() { return *gm().modeManager; }
  MenuManager& menu() { return *Find("MenuManager")->GetComponent<MenuManager>(); }

  // Whether `name` is laid out with its centre on the screen.
  bool OnScreen(const std::string& name) {
    const auto at = eng::UiSystem::Of(world()).LocateObject(name);
    const glm::vec2 screen(eng::Screen::Size());
    return at && at->x >= 0.0f && at->y >= 0.0f && at->x <= screen.x && at->y <= screen.y;
  }

  // A tap on the object named `name`: pressed in one frame, released in the next. False when it is not on
  // the screen.
  bool Tap(const std::string& name) {
    if (!OnScreen(name)) return false;
    const auto at = eng::UiSystem::Of(world()).LocateObject(name);
    auto& input = eng::InputSystem::Of(world());
    input.PushMouseButton(0, true, *at);
    StepFrames(1);
    input.PushMouseButton(0, false, *at);
    StepFrames(1);
    return true;
  }

  void TapKey(eng::Key key) {
    auto& input = eng::InputSystem::Of(world());
    input.PushKey(key, true);
    StepFrames(1);
    input.PushKey(key, false);
    StepFrames(1);
  }

  // From the menu into an endless game as a player goes: back to the main buttons if another group is up,
  // 经典模式, 无尽模式, until the first cube is ready.
  void EnterEndless() {
    const std::string group = menu().group();
    if (group == "level" || group == "net") {
      ASSERT_TRUE(Tap(group == "level" ? "BackLevelBtn" : "BackNetBtn"));
      StepSeconds(menu().speed + 0.05f);
    }
    if (menu().group() != "base") {
      ASSERT_TRUE(Tap("BaseBtn"));
      StepSeconds(menu().speed + 0.05f);
    }
    ASSERT_TRUE(Tap("EndlessBtn"));
    ASSERT_TRUE(WaitForLauncher(2.0f)) << "the first cube never became ready";
  }

  // Until the menu is back and takes taps again (at most `seconds`).
  bool WaitForMenu(float seconds = 2.0f) {
    return StepUntil([&] { return mode().screen() == "menu" && mode().menuAlpha() >= 0.9f; }, seconds);
  }
};

}  // namespace game::test
