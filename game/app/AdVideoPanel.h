// The local test ad network's full-screen "video": a panel on the UI canvas that the network opens for every
// ad it shows (eng::AdPresenter). It plays a short looping clip (a cube climbing from 2 to 2048 while others
// bounce), a progress bar and the countdown; when the countdown is over a rewarded video says its reward is
// earned. The close button in the corner is always there: pressing it before the end closes without the
// reward, as skipping a real ad does. The panel covers the whole screen and takes every press, and it moves
// above every other panel when it opens.
//
// Headless runs drive it like a player: let the countdown run out, and click "AdCloseBtn" by name.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/services/AdPresenter.h"

#include <glm/vec2.hpp>

#include <string>
#include <vector>

namespace eng {
class LocalAdNetwork;
class Text;
class UiImage;
}  // namespace eng

namespace game {

class AdVideoPanel : public eng::Component, public eng::AdPresenter {
 public:
  static constexpr const char* kCloseButton = "AdCloseBtn";
  static constexpr float kFaceSeconds = 0.9f;  // the clip's climbing cube shows each value this long

  // The panel's parts, set by its layout.
  eng::ObjectRef screen;                   // the whole panel; inactive while no ad shows
  eng::Ref<eng::Text> countdownText;       // "15 秒后可领取奖励"
  eng::Ref<eng::Text> hintText;            // the line under the clip
  eng::Ref<eng::UiImage> progressFill;     // how much of the clip has played
  eng::ObjectRef rewardBadge;              // a rewarded video's reward earned
  eng::Ref<eng::UiImage> hero;             // the climbing cube
  std::vector<eng::ObjectRef> bouncers;    // cubes bouncing along the clip's floor
  std::string facePrefix = "Skin/Classic/";

  // The network whose close button this is.
  void SetNetwork(eng::LocalAdNetwork* network) { network_ = network; }
  void PressClose();

  // eng::AdPresenter.
  void Open(eng::AdKind kind, const std::string& placement) override;
  void ShowCountdown(int secondsLeft) override;
  void ShowCloseButton(bool rewardEarned) override;
  void Hide() override;

  bool isOpen() const;
  // The clip's motion, on real time (an ad plays on whatever the game's time scale).
  void Update() override;

 private:
  void SetHero(int value);

  eng::LocalAdNetwork* network_ = nullptr;
  eng::AdKind kind_ = eng::AdKind::kRewarded;
  double openedAt_ = 0.0;
  int totalSeconds_ = 0;
  int heroValue_ = 0;
  bool ended_ = false;
  std::vector<glm::vec2> rest_;  // the bouncers' resting places in the clip
};

}  // namespace game
