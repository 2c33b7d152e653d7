// The skin shop's panel, as an editor would hold it, wired to ShopManager's fields: a dim backdrop
// (shopBack) and the panel over it (shopPanel, parked below the screen until opened), whose card holds the
// gold on hand, the turning preview cube on its glow, the skin's name, the action button in its three
// states (btnObjs0 use, btnObjs1 in use, btnObjs2 buy), the +500 gold video button, and the six skin
// buttons (OnClickItem1 ... OnClickItem6: the skin's face, its price or the tick of the one in use, the
// outline of the one selected). The turning is RotateModel's, on the preview's pose.
#pragma once

namespace eng {
class World;
}
namespace eng::ui {
class PanelBuilder;
}

namespace game {

class ShopManager;

class ShopPanelLayout {
 public:
  // The preview's angles when the shop first opens: tipped and turned so three faces show.
  static constexpr float kPreviewPitch = 24.0f, kPreviewYaw = 36.0f;

  static void Build(eng::World& world, eng::ui::PanelBuilder& canvas, ShopManager& shop);
};

}  // namespace game
