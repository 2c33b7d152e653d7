// The progression managers' way up (MetaServices) in the real scene: the audio manager's sounds, the mode
// switch's haptics and menu fading, the colour theme and the particles of the effect manager, the ad
// facade's rewarded videos, the award flights, the controller's gold labels and launcher, the prop
// counters, the shop's turning preview. Each call finds its owner through the process's instances at the
// moment it is made, so a manager that outlives one of them simply gets nothing done.
#pragma once

#include "game/meta/MetaServices.h"

namespace game {

class MetaServicesLink final : public MetaServices {
 public:
  void Click() override;
  void Success() override;
  void Haptic(int strength) override;
  void Theme(int scene) override;
  void Particles() override;
  void FlyGold(eng::ObjectRef from, eng::ObjectRef to, eng::ObjectRef parent) override;
  void ShowGold() override;
  void ShowProps() override;
  void RewardedVideo(int index) override;
  bool NoVideo() const override;
  void ClearLauncher() override;
  void MenuFading(bool on) override;
  void StartEndless() override;
  void PreviewTurning(bool on, eng::ObjectRef model) override;
};

}  // namespace game
