// The props' pieces of the in-game HUD, built through eng::ui::PanelBuilder:
//
//   propButtons   a column over the lane's lower left corner, beside the launcher: the clear card
//                 ("card248Btn"), the universal cube ("wanBtn") and the bomb ("bombBtn"), bottom up; each a
//                 white tile with the prop's picture, its stock "x{0}" in an orange badge, and the video mark
//                 that stands for an empty stock. Hidden in level mode, which has its own universal-cube button
//                 ("levelWanBtn", in the bomb's place), shown by the start of a level.
//   skillIcons    the active opening skill's icon, top left under the sound switches
//   fly anchors   where prop and skill icons fly from (the middle of the screen) and the layer they fly in
#pragma once

namespace eng::ui {
class PanelBuilder;
}

namespace game {

class GameManager;
class PropManager;

class PropHudLayout {
 public:
  static constexpr float kTile = 142.0f;

  // `hud` is the in-game HUD's root, `canvas` the UI canvas.
  static void Build(eng::ui::PanelBuilder& canvas, eng::ui::PanelBuilder& hud, GameManager& gm, PropManager& props);
};

}  // namespace game
