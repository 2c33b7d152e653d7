// What a progression manager asked of the rooms above it, written down: the videos it asked for (by event
// index), the sounds, haptics, themes and particles, and the steps of the menu and the session; and the
// answer to "was there no video?" that a test chooses.
#pragma once

#include "game/meta/MetaServices.h"

#include <string>
#include <vector>

namespace game::test {

class RecordingServices final : public MetaServices {
 public:
  std::vector<int> videos, themes, haptics;
  std::vector<std::string> calls;
  bool noVideo = false;

  void Click() override { calls.push_back("click"); }
  void Success() override { calls.push_back("success"); }
  void Haptic(int strength) override { haptics.push_back(strength); }
  void Theme(int scene) override { themes.push_back(scene); }
  void Particles() override { calls.push_back("particles"); }
  void FlyGold(eng::ObjectRef, eng::ObjectRef, eng::ObjectRef) override { calls.push_back("flyGold"); }
  void ShowGold() override { calls.push_back("showGold"); }
  void ShowProps() override { calls.push_back("showProps"); }
  void RewardedVideo(int index) override { videos.push_back(index); }
  bool NoVideo() const override { return noVideo; }
  void ClearLauncher() override { calls.push_back("clearLauncher"); }
  void MenuFading(bool on) override { calls.push_back(on ? "menuFading" : "noMenuFading"); }
  void StartEndless() override { calls.push_back("startEndless"); }
  void PreviewTurning(bool on, eng::ObjectRef) override { calls.push_back(on ? "turning" : "notTurning"); }

  int Count(const std::string& call) const {
    int n = 0;
    for (const std::string& c : calls) n += c == call ? 1 : 0;
    return n;
  }
};

}  // namespace game::test
