// The lucky wheel's panels, as an editor would hold them, wired to LuckyRoll's fields. The wheel panel
// (panel, its dim backdrop playing "open"): the wheel (rotObj, turned by LuckyRoll) with its eight
// segments, prize k's icon and name at SegmentOnWheel(k) degrees, the pointer over its top and the gold
// hub in its middle, the spin button OnClickRot with its two labels (adOrFree0 a video, adOrFree1 free),
// and the close button OnClose. The prize panel (tipPanel, "open"): the prize's icon on a sunburst, its
// text (infoText) and the GetIt button.
#pragma once

namespace eng {
class World;
}
namespace eng::ui {
class PanelBuilder;
}

namespace game {

class LuckyRoll;

class WheelPanelLayout {
 public:
  static constexpr float kWheelSize = 860.0f;
  static constexpr float kIconRadius = 195.0f, kTextRadius = 300.0f;

  static void Build(eng::World& world, eng::ui::PanelBuilder& canvas, LuckyRoll& wheel);
};

}  // namespace game
