// The tip bubble: a one-line tip pointing at a HUD element (a target cell, the step counter) or at a cube in
// the lane, in one of four bubble variants by the horizontal zone of the screen it points into, so the
// bubble stays on screen. While it is open the launcher is locked (canShoot cleared every frame); its close
// button shows 0.5 s after it opens, and closing gives the launcher back and goes on with the level's tips
// (OtherT): the all-targets tip after the first-target tip, then the steps tip or the success a tip held
// back.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

#include <glm/vec2.hpp>

#include <array>
#include <string>

namespace eng {
class Text;
class Transform;
}  // namespace eng

namespace game {

class GameManager;
class LevelWork;

class HighLightTarget : public eng::Component {
 public:
  eng::ObjectRef panel;                     // the tip layer that holds the bubbles
  std::array<eng::ObjectRef, 4> tups;       // bubble variants for four horizontal zones of the screen
  std::array<eng::Ref<eng::Text>, 4> texts; // the text of each variant
  eng::ObjectRef closeBtn;                  // taken from GameManager::tipCloseBtn whenever a tip opens
  eng::Ref<LevelWork> level;                // holds the level's success back while a tip is open

  static constexpr const char* kShowClose = "ShowClose";
  static constexpr float kCloseDelay = 0.5f;
  static constexpr float kLowAnchor = 0.35f;  // of the screen height: below it the bubbles hang above

  // Whether a tip can open at all: the tip layer and its bubbles exist.
  bool CanShow() const;
  bool showing() const;
  // Opens the tip at `worldTrs`: seen through the play camera when `worldsp`, else a HUD element's place.
  void OutSetTip(eng::Transform& worldTrs, const std::string& tipStr, bool worldsp);
  // The bubble variant for an anchor at screen x: up to 0.15, 0.35 and 0.75 of the width give 0, 1 and 2;
  // further right 3.
  static int DealIndex(glm::vec2 point, float screenWidth);
  void HideAndShow(int index, const std::string& tip);
  void ShowClose();
  // The close button.
  void OnClose();
  // What follows a closed tip.
  void OtherT();

  void Update() override;
  void OnDisable() override;

  // The tip shown now ("" when none), for reports.
  const std::string& tip() const { return tip_; }
  // Whether the bubbles hang above the point (it is in the lower third of the screen) rather than below.
  bool above() const { return above_; }

 private:
  // Mirrors the bubbles and the close button to the other side of the point.
  void HangBubbles(bool above);

  std::string tip_;
  bool above_ = false;
};

}  // namespace game
