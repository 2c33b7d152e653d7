// The launch-pool offer (PropManager's upgradePoolPanel): a dialog over a dim backdrop that opens with its
// animator's "open" (poolAnim), a ribbon "升级发射池", one of two contents (poolObjs: the middle pool after
// a 1024, the high pool after a 2048) that shows the cubes the launcher gives now and after the upgrade, the
// accept button with the video mark ("OkIGetUpGradePoolBtn") and the decline button that shows late
// ("late2NoThkbtn").
#pragma once

namespace eng::ui {
class PanelBuilder;
}

namespace game {

class PropManager;

class PoolOfferLayout {
 public:
  static void Build(eng::ui::PanelBuilder& canvas, PropManager& props);
};

}  // namespace game
