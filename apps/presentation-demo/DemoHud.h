// The 2D half of the presentation demo, built from engine/ui objects over the lane:
//   HUD      coin and best-score pills at the top corners, the score in the middle, a target progress bar,
//            a hint at the bottom;
//   result   the game-over panel ("游戏结束" on a ribbon, the score in rich text, the best score, a revive
//            countdown bar, an orange "复活" button with the video mark and a green "再来一局"), opened with
//            its animator's "open".
#pragma once

#include <string>

#include "engine/runtime/Handle.h"

namespace eng {
class Button;
class GameObject;
class Text;
class UiImage;
class World;
}  // namespace eng

namespace game {
class ContentLibrary;
}

namespace demo {

class DemoHud {
 public:
  // Heights the HUD covers at the top (pills, score, target bar) and at the bottom (the hint), in canvas
  // units: the camera frames the lane between them.
  static constexpr float kTopBand = 470.0f;
  static constexpr float kBottomBand = 144.0f;

  // Builds every object, the result panel hidden. Sprites come from the UI system's texture cache, so the
  // content textures must be registered there first.
  DemoHud(eng::World& world, game::ContentLibrary& content);

  void SetScore(int score);
  void SetBest(int best);
  void SetTargetProgress(float fraction, int target);  // the HUD bar, 0 … 1
  void SetCountdown(float fraction, int seconds);      // the revive bar in the result panel

  void OpenResult(int score);
  void CloseResult();
  bool resultOpen() const;

  eng::Button& reviveButton() const;
  eng::Button& restartButton() const;
  eng::Button& closeButton() const;

 private:
  eng::World& world_;
  game::ContentLibrary& content_;
  eng::Ref<eng::Text> score_, best_, target_, resultScore_, resultBest_, countdown_;
  eng::Ref<eng::UiImage> targetFill_, countdownFill_;
  eng::Ref<eng::Button> revive_, restart_, close_;
  eng::ObjectRef result_;
};

}  // namespace demo
